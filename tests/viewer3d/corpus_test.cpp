// The structure view on a real listing: its first frame pixel for pixel
// against a picture checked by eye, and the text rows around it.

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "viewer_testing.h"

namespace viewer3d {
namespace {

using namespace testing;

const std::string corpus = CORPUS_DIR;

// The pixels of an 8-bit RGB PNG file as 0xRRGGBB, row by row.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
};

std::optional<Picture> readPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return std::nullopt;
  Picture picture{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  for (std::size_t i = 0; i + 2 < bytes.size(); i += 3) {
    picture.pixels.push_back(std::uint32_t{bytes[i]} << 16 | std::uint32_t{bytes[i + 1]} << 8 |
                             bytes[i + 2]);
  }
  return picture;
}

TEST(StructureViewCorpus, FirstFrameOfTheDipoleListing) {
  const std::string listing = corpus + "/listings/20m_dipole_NT_50ohm.out";
  if (!std::filesystem::exists(listing)) GTEST_SKIP() << "no corpus at " << corpus;
  auto pattern = std::make_unique<nec::PatternTable>();
  nec::readPattern(listing, *pattern);
  nec::summarisePattern(*pattern);

  Session session({});
  session.console().setLanguage(platform::Language::italian);
  EXPECT_THROW(showStructureView(session.console(), listing, *pattern, 2), platform::SessionEnded);
  const platform::Screen& screen = session.screen();

  const std::optional<Picture> golden =
      readPng(FIXTURES_DIR "/viewer3d/20m_dipole_first_frame.png");
  ASSERT_TRUE(golden);
  ASSERT_EQ(golden->width, screen.geometry.width);
  ASSERT_EQ(golden->height, screen.geometry.height);
  int differing = 0;
  for (int y = 0; y < golden->height; ++y) {
    for (int x = 0; x < golden->width; ++x) {
      const std::uint32_t rgb = platform::paletteRgb[static_cast<std::size_t>(screen.pixel(x, y))];
      differing += rgb != golden->pixels[static_cast<std::size_t>(y * golden->width + x)];
    }
  }
  EXPECT_EQ(differing, 0);

  // The result block over the picture's left edge, the panel and the data
  // of segment 1 with its current.
  EXPECT_EQ(screen.rowText(2),
            "IMPEDANCE= 3.88998E+01 +j -3.20689E+00                             AXIS LENGTH:");
  EXPECT_EQ(screen.rowText(3), "WAVELENGTH= 2.1414E+01 METERS");
  EXPECT_EQ(screen.rowText(4),
            "FREQUENCY= 1.4000E+01 MHZ                                             55.000");
  EXPECT_EQ(screen.rowText(5), "NORM. GAIN=  2.13  dBi");
  EXPECT_EQ(textAt(screen, 14, 68, 8), "  70  30");
  EXPECT_EQ(screen.rowText(39),
            "SEG#  TAG    X1       Y1       Z1       X2       Y2       Z2      RAD");
  EXPECT_EQ(screen.rowText(40),
            "   1   1   0.0000  -5.1320   0.0000   0.0000  -4.6432   0.0000   0.0010");
  EXPECT_EQ(screen.rowText(41), "         current: 1.693700 mA  -28.1 deg.");
}

}  // namespace
}  // namespace viewer3d
