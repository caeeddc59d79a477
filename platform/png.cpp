#include "platform/png.h"

#include <png.h>

#include <cstdint>
#include <vector>

namespace platform {

namespace {

void append(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void flush(png_structp /*png*/) {}

}  // namespace

std::string pngOf(const Screen& screen) {
  std::string bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool made = false;
  if (info && setjmp(png_jmpbuf(png)) == 0) {
    const int width = screen.geometry.width;
    const int height = screen.geometry.height;
    png_set_write_fn(png, &bytes, append, flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const std::uint32_t rgb = paletteRgb[static_cast<std::size_t>(screen.pixel(x, y))];
        row[static_cast<std::size_t>(x) * 3] = static_cast<png_byte>(rgb >> 16);
        row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<png_byte>(rgb >> 8);
        row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<png_byte>(rgb);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    made = true;
  }
  png_destroy_write_struct(&png, &info);
  if (!made) bytes.clear();
  return bytes;
}

}  // namespace platform
