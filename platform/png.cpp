/*
 * Encodes pictures as PNG bytes in memory. encodePng sets libpng up with an error handler that
 * long-jumps back into encodeInto and a write function that appends each chunk to a string, then
 * has the picture's fillRow fill one reused row buffer for each scan line. pngOf supplies a
 * fillRow that turns the screen's palette indices into red, green and blue bytes, and writePng
 * passes the finished bytes to writeFile.
 */
#include "platform/png.h"

#include <png.h>

#include <vector>

#include "platform/filewriter.h"

namespace platform {

namespace {

// libpng hands its errors here and goes back by a long jump; its warnings
// are passed over.
[[noreturn]] void jumpBack(png_structp png, png_const_charp) {
  // Goes back to the setjmp in encodeInto, which then returns false and so fails the whole
  // encoding.
  png_longjmp(png, 1);
}

void passOver(png_structp, png_const_charp) {}

// Output callback: the io pointer is the string that encodePng registered, so each chunk that
// libpng writes is appended to it.
void append(png_structp png, png_bytep data, png_size_t length) {
  bool failed = false;
  try {
    static_cast<std::string*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), length);
  } catch (...) {
    // The exception is only noted here, so that no throw passes through libpng's frames; it
    // becomes a libpng error afterwards.
    failed = true;
  }
  // Out of the handler before the jump.
  if (failed) png_error(png, "no memory for the picture");
}

void flush(png_structp) {}

// Everything with a destructor lives outside: a long jump may leave at any
// call to libpng.
bool encodeInto(png_structp png, png_infop info, const PngPicture& picture,
                std::vector<std::uint8_t>& row) {
  // A long jump from jumpBack lands here with a non-zero value and ends the encoding with false.
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_set_IHDR(png, info, picture.width, picture.height, 8,
               picture.grey ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (picture.dotsPerMetre != 0) {
    png_set_pHYs(png, info, picture.dotsPerMetre, picture.dotsPerMetre, PNG_RESOLUTION_METER);
  }
  png_write_info(png, info);
  for (std::uint32_t y = 0; y < picture.height; ++y) {
    picture.fillRow(y, row);
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

std::optional<std::string> encodePng(const PngPicture& picture) {
  std::string bytes;
  // One row buffer serves every line: width bytes for grey, three a pixel otherwise (640 x 3 =
  // 1920), with the width widened to size_t before the multiplication.
  std::vector<std::uint8_t> row(std::size_t{picture.width} * (picture.grey ? 1 : 3));
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, jumpBack, passOver);
  if (png == nullptr) return std::nullopt;
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &bytes, append, flush);
  // Without an info struct encodeInto is never called, but both structs are still destroyed on the
  // next line.
  const bool made = info != nullptr && encodeInto(png, info, picture, row);
  png_destroy_write_struct(&png, &info);
  if (!made) return std::nullopt;
  return bytes;
}

std::optional<std::string> pngOf(const Screen& screen) {
  PngPicture picture;
  picture.width = static_cast<std::uint32_t>(screen.geometry.width);
  picture.height = static_cast<std::uint32_t>(screen.geometry.height);
  // Writes three bytes a pixel, so grey stays false; 0xAA5500 gives the bytes 0xAA, 0x55, 0x00.
  picture.fillRow = [&](std::uint32_t y, std::span<std::uint8_t> row) {
    for (std::size_t x = 0; x < picture.width; ++x) {
      const std::uint32_t rgb = paletteRgb[static_cast<std::size_t>(
          screen.pixel(static_cast<int>(x), static_cast<int>(y)))];
      row[x * 3] = static_cast<std::uint8_t>(rgb >> 16);
      row[x * 3 + 1] = static_cast<std::uint8_t>(rgb >> 8);
      row[x * 3 + 2] = static_cast<std::uint8_t>(rgb);
    }
  };
  return encodePng(picture);
}

bool writePng(const Screen& screen, const std::string& path) {
  const std::optional<std::string> png = pngOf(screen);
  // False both when the encoding failed and when the file could not be written.
  return png && writeFile(path, *png);
}

}  // namespace platform
