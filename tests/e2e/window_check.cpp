// Compares a capture of a program's window with the screen that the headless
// front end drew for the same keys: every screen pixel, sampled at the centre
// of its rectangle in the 4:3 picture, must show its colour exactly, and the
// bars around the picture must be black.
//
// window-check CAPTURE.xwd SCREEN.png
// Exit status 0 when they match, 1 when they differ, 2 when it cannot tell.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/sdl/picture.h"
#include "tests/support/image.h"

namespace {

using platform::PictureArea;
using support::Image;

// The header: 25 big-endian 32-bit fields, then the window name.
enum Field : std::size_t {
  headerSize,
  fileVersion,
  pixmapFormat,
  pixmapDepth,
  pixmapWidth,
  pixmapHeight,
  xOffset,
  byteOrder,
  bitmapUnit,
  bitmapBitOrder,
  bitmapPad,
  bitsPerPixel,
  bytesPerLine,
  visualClass,
  redMask,
  greenMask,
  blueMask,
  bitsPerRgb,
  colormapEntries,
  colourCount,
  fieldCount = 25,
};

constexpr std::uint32_t zPixmap = 2;
constexpr std::uint32_t lsbFirst = 0;
constexpr std::size_t colourEntryBytes = 12;

std::uint32_t bigEndian32(const std::vector<unsigned char>& bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
         std::uint32_t{bytes[at + 2]} << 8 | std::uint32_t{bytes[at + 3]};
}

// A pixel of `count` bytes in the image's byte order.
std::uint32_t pixelValue(const unsigned char* bytes, std::size_t count, bool leastFirst) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t byte = leastFirst ? count - 1 - i : i;
    value = value << 8 | bytes[byte];
  }
  return value;
}

// One channel of a pixel as 8 bits; the masks are checked to be 8 bits wide.
std::uint32_t channel(std::uint32_t pixel, std::uint32_t mask) {
  return (pixel & mask) >> std::countr_zero(mask);
}

void require(bool condition, const std::string& path, const char* what) {
  if (!condition) throw std::runtime_error(path + ": " + what);
}

// Reads an XWD file of 24 or 32 bits per pixel with 8-bit colour masks;
// throws std::runtime_error for anything else.
Image readXwd(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
  require(bytes.size() >= fieldCount * 4, path, "too short for an XWD header");
  std::uint32_t header[fieldCount];
  for (std::size_t i = 0; i < fieldCount; ++i) header[i] = bigEndian32(bytes, i * 4);
  require(header[fileVersion] == 7, path, "not an XWD file of version 7");
  require(header[pixmapFormat] == zPixmap, path, "not a ZPixmap image");
  require(header[bitsPerPixel] == 24 || header[bitsPerPixel] == 32, path,
          "not 24 or 32 bits per pixel");
  for (const Field mask : {redMask, greenMask, blueMask}) {
    require(std::popcount(header[mask]) == 8, path, "a colour mask is not 8 bits wide");
  }
  Image capture;
  capture.width = static_cast<int>(header[pixmapWidth]);
  capture.height = static_cast<int>(header[pixmapHeight]);
  const std::size_t pixelBytes = header[bitsPerPixel] / 8;
  const std::size_t lineBytes = header[bytesPerLine];
  const std::size_t start = header[headerSize] + header[colourCount] * colourEntryBytes;
  require(lineBytes >= pixelBytes * static_cast<std::size_t>(capture.width), path,
          "lines shorter than the width");
  require(bytes.size() >= start + lineBytes * static_cast<std::size_t>(capture.height), path,
          "image data cut short");
  const bool leastFirst = header[byteOrder] == lsbFirst;
  capture.rgb.reserve(static_cast<std::size_t>(capture.width) * capture.height);
  for (int y = 0; y < capture.height; ++y) {
    for (int x = 0; x < capture.width; ++x) {
      const unsigned char* p = &bytes[start + y * lineBytes + x * pixelBytes];
      const std::uint32_t pixel = pixelValue(p, pixelBytes, leastFirst);
      capture.rgb.push_back(channel(pixel, header[redMask]) << 16 |
                            channel(pixel, header[greenMask]) << 8 |
                            channel(pixel, header[blueMask]));
    }
  }
  return capture;
}

struct Differences {
  long count = 0;
  std::string first;
};

void note(Differences& d, const char* what, int x, int y, std::uint32_t seen,
          std::uint32_t wanted) {
  if (d.count++ > 0) return;
  char text[120];
  std::snprintf(text, sizeof text, "%s (%d, %d): window #%06X, wanted #%06X", what, x, y, seen,
                wanted);
  d.first = text;
}

// Capture pixel under the centre of screen pixel `i` of `count`, along one
// axis of the picture.
int centre(int start, int length, int i, int count) {
  return start + (2 * i + 1) * length / (2 * count);
}

void comparePicture(const Image& capture, const Image& screen, PictureArea area, Differences& d) {
  for (int y = 0; y < screen.height; ++y) {
    for (int x = 0; x < screen.width; ++x) {
      const int cx = centre(area.x, area.width, x, screen.width);
      const int cy = centre(area.y, area.height, y, screen.height);
      if (capture.at(cx, cy) != screen.at(x, y)) {
        note(d, "screen pixel", x, y, capture.at(cx, cy), screen.at(x, y));
      }
    }
  }
}

void compareBars(const Image& capture, PictureArea area, Differences& d) {
  for (int y = 0; y < capture.height; ++y) {
    for (int x = 0; x < capture.width; ++x) {
      const bool inside =
          x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
      if (!inside && capture.at(x, y) != 0) note(d, "bar pixel", x, y, capture.at(x, y), 0);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: window-check CAPTURE.xwd SCREEN.png\n");
    return 2;
  }
  try {
    const Image capture = readXwd(argv[1]);
    const std::optional<Image> drawn = support::readPng(argv[2]);
    if (!drawn) throw std::runtime_error(std::string(argv[2]) + ": not a PNG file");
    const Image& screen = *drawn;
    const PictureArea area = platform::sdl::pictureArea(capture.width, capture.height);
    // A picture smaller than the screen cannot show every pixel.
    if (area.width < screen.width || area.height < screen.height) {
      std::printf("a %d x %d capture is too small for a %d x %d screen\n", capture.width,
                  capture.height, screen.width, screen.height);
      return 1;
    }
    Differences d;
    comparePicture(capture, screen, area, d);
    compareBars(capture, area, d);
    if (d.count > 0) {
      std::printf("%ld pixels differ in a %d x %d capture; first: %s\n", d.count, capture.width,
                  capture.height, d.first.c_str());
      return 1;
    }
    std::printf("%d x %d screen matches the %d x %d capture\n", screen.width, screen.height,
                capture.width, capture.height);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "window-check: %s\n", e.what());
    return 2;
  }
}
