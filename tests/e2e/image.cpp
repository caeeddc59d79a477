/*
 * Reads two picture formats into Image, as row-major 0xRRGGBB values. readXwd parses the 25
 * big-endian header fields and checks the version, pixmap format, pixel size and colour masks. It
 * then finds the pixel data after the header and colour entries, assembles each pixel in the
 * file's byte order and extracts its channels with the masks. readPng has libpng's simplified API
 * convert any PNG to 8-bit RGB and packs the triples. Both throw std::runtime_error through
 * require, with the path at the head of the message.
 */
#include "tests/e2e/image.h"

#include <png.h>

#include <bit>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace e2e {

namespace {

// The header: 25 big-endian 32-bit fields, then the window name.
enum Field : std::size_t {
  // Each enumerator is a field index, read from byte offset index × 4.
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
  // Set to 25 because the header has five more fields after colourCount, which are never read.
  fieldCount = 25,
};

// The pixmapFormat value accepted, the byteOrder value that means least significant byte first,
// and the size of each colour entry after the header.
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
    // For bytes 11 22 33, least-first reading gives 0x332211 and most-first reading gives
    // 0x112233.
    const std::size_t byte = leastFirst ? count - 1 - i : i;
    value = value << 8 | bytes[byte];
  }
  return value;
}

// One channel of a pixel as 8 bits; the masks are checked to be 8 bits wide.
std::uint32_t channel(std::uint32_t pixel, std::uint32_t mask) {
  // A mask of 0xFF0000 has 16 trailing zeros, so the channel shifts down by 16. The mask must be
  // non-zero, which the 8-bit popcount check ensures.
  return (pixel & mask) >> std::countr_zero(mask);
}

void require(bool condition, const std::string& path, const char* what) {
  if (!condition) throw std::runtime_error(path + ": " + what);
}

}  // namespace

Image readXwd(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
  // The 25 fields need 100 bytes.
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
  // headerSize covers the fields and the window name; 12-byte colour entries follow, so headerSize
  // 108 with 256 colours starts the pixels at 3180.
  const std::size_t start = header[headerSize] + header[colourCount] * colourEntryBytes;
  // Lines may be padded beyond width × pixelBytes; rows are stepped by lineBytes, never by the
  // width.
  require(lineBytes >= pixelBytes * static_cast<std::size_t>(capture.width), path,
          "lines shorter than the width");
  require(bytes.size() >= start + lineBytes * static_cast<std::size_t>(capture.height), path,
          "image data cut short");
  // Any byteOrder value other than 0 is read most significant byte first.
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

Image readPng(const std::string& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  require(png_image_begin_read_from_file(&png, path.c_str()) != 0, path, png.message);
  // Set before PNG_IMAGE_SIZE, whose size depends on the format, and before the finish call, which
  // converts to it.
  png.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(png));
  // A row stride of 0 lets libpng use packed rows of width × 3 bytes, matching the buffer size.
  const bool read = png_image_finish_read(&png, nullptr, bytes.data(), 0, nullptr) != 0;
  // Freed before require, which may throw; message is a field of png, so it is still readable
  // afterwards.
  png_image_free(&png);
  require(read, path, png.message);
  Image image;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgb.reserve(bytes.size() / 3);
  // Packs each R, G, B triple into one 0xRRGGBB value; the bound stops short of a partial triple.
  for (std::size_t i = 0; i + 2 < bytes.size(); i += 3) {
    image.rgb.push_back(std::uint32_t{bytes[i]} << 16 | std::uint32_t{bytes[i + 1]} << 8 |
                        bytes[i + 2]);
  }
  return image;
}

}  // namespace e2e
