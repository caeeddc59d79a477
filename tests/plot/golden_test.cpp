#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/headless/headless.h"
#include "plot_support.h"

namespace {

// Pixels of the screen whose colour is not the picture's (all when the
// picture is not of the screen's size).
int pixelsDiffering(const platform::Screen& screen, const plottest::Picture& picture) {
  const int width = screen.geometry.width;
  const int height = screen.geometry.height;
  if (picture.width != width || picture.height != height) return width * height;
  int differing = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t rgb = platform::paletteRgb[static_cast<std::size_t>(screen.pixel(x, y))];
      const std::size_t at = static_cast<std::size_t>(y * width + x) * 3;
      const std::uint32_t want = std::uint32_t{picture.samples[at]} << 16 |
                                 std::uint32_t{picture.samples[at + 1]} << 8 |
                                 picture.samples[at + 2];
      differing += rgb != want;
    }
  }
  return differing;
}

// The plot of a real listing with both traces, compared pixel for pixel with
// the picture checked in when the display was built.
TEST(PlotGolden, TwoMetreYagiWithBothTraces) {
  const std::filesystem::path listing = std::filesystem::path(CORPUS_DIR) / "listings/2m_yagi.out";
  if (!std::filesystem::exists(listing)) GTEST_SKIP() << "no corpus at " << CORPUS_DIR;
  const std::filesystem::path golden =
      std::filesystem::path(FIXTURES_DIR) / "plot/2m_yagi_both.png";

  const plottest::ScratchDirectory scratch;
  auto table = std::make_unique<nec::PatternTable>();
  nec::readPattern(listing.string(), *table);
  const plottest::DisplayRun run = plottest::runDisplay(*table, "both", "");

  const std::optional<plottest::Picture> expected = plottest::readPng(golden, 3);
  const int differing = expected ? pixelsDiffering(run.screen, *expected) : 640 * 480;
  if (differing > 0) {
    const std::filesystem::path actual =
        std::filesystem::temp_directory_path() / "2m_yagi_both.actual.png";
    platform::headless::writePng(run.screen, actual.string());
    ADD_FAILURE() << differing << " pixels differ from " << golden << "; the screen is in "
                  << actual;
  }
}

}  // namespace
