#include "tests/support/image.h"

#include <png.h>

#include "platform/png.h"
#include "tests/support/paths.h"

namespace support {

std::optional<Image> readPng(const std::filesystem::path& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&png, path.c_str()) == 0) return std::nullopt;
  png.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(png));
  const bool read = png_image_finish_read(&png, nullptr, bytes.data(), 0, nullptr) != 0;
  png_image_free(&png);
  if (!read) return std::nullopt;
  Image image{static_cast<int>(png.width), static_cast<int>(png.height), {}};
  image.rgb.reserve(bytes.size() / 3);
  for (std::size_t i = 0; i + 2 < bytes.size(); i += 3) {
    image.rgb.push_back(std::uint32_t{bytes[i]} << 16 | std::uint32_t{bytes[i + 1]} << 8 |
                        bytes[i + 2]);
  }
  return image;
}

Image imageOf(const platform::Screen& screen) {
  Image image{screen.geometry.width, screen.geometry.height, {}};
  image.rgb.reserve(screen.pixels.size());
  for (const std::uint8_t colour : screen.pixels) image.rgb.push_back(platform::paletteRgb[colour]);
  return image;
}

std::string goldenDifference(const platform::Screen& screen, std::string_view name) {
  const std::filesystem::path golden = fixturesFolder() / "goldens" / (std::string(name) + ".png");
  const Image actual = imageOf(screen);
  const std::optional<Image> expected = readPng(golden);
  std::string difference;
  if (!expected) {
    difference = "no golden picture " + golden.string();
  } else if (expected->width != actual.width || expected->height != actual.height) {
    difference = "the golden picture is " + std::to_string(expected->width) + " x " +
                 std::to_string(expected->height) + ", the screen " + std::to_string(actual.width) +
                 " x " + std::to_string(actual.height);
  } else {
    std::size_t differing = 0;
    for (std::size_t i = 0; i < actual.rgb.size(); ++i)
      differing += actual.rgb[i] != expected->rgb[i];
    if (differing > 0) {
      difference = std::to_string(differing) + " pixels differ from " + golden.string();
    }
  }
  if (difference.empty()) return difference;
  const std::filesystem::path drawn =
      std::filesystem::path(ACTUAL_PICTURES_DIR) / (std::string(name) + "-ACTUAL.png");
  const bool written = platform::writePng(screen, drawn.string());
  return difference + (written ? "; the screen is in " : "; the screen could not be written to ") +
         drawn.string();
}

}  // namespace support
