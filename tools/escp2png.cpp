// escp2png [--dpi N] STREAM PAGE.png: draws the page that an Epson ESC/P
// 8-pin printer would print from STREAM (tools/escp_page.h), for people
// without such a printer and as an independent check of lobedeck's hard
// copy. The picture is drawn at 216 dots per inch unless --dpi says
// otherwise, and that resolution is written into the PNG file.
//
// Exit status: 0 when every byte was understood, 1 when some were skipped or
// the stream was cut short (the page is still written), 2 when no page could
// be written.

#include <png.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/escp_page.h"

namespace {

// libpng reports its errors by a long jump back here; nothing between the
// jump and its target has a destructor to run.
bool writePng(std::FILE* file, const escp::Picture& picture, int dpi) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  const auto width = static_cast<png_uint_32>(picture.size.width);
  const auto height = static_cast<png_uint_32>(picture.size.height);
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  const auto dotsPerMetre = static_cast<png_uint_32>(dpi / 0.0254 + 0.5);
  png_set_pHYs(png, info, dotsPerMetre, dotsPerMetre, PNG_RESOLUTION_METER);
  png_write_info(png, info);
  for (png_uint_32 y = 0; y < height; ++y) {
    png_write_row(png, picture.pixels.data() + std::size_t{y} * width);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool writePicture(const escp::Picture& picture, int dpi, const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = writePng(file, picture, dpi);
  return std::fclose(file) == 0 && written;
}

struct Options {
  int dpi = escp::defaultDpi;
  std::string stream;
  std::string picture;
};

std::optional<int> dpiOf(std::string_view text) {
  int dpi = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), dpi);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (dpi < escp::smallestDpi || dpi > escp::largestDpi) return std::nullopt;
  return dpi;
}

std::optional<Options> optionsOf(const std::vector<std::string_view>& arguments) {
  Options options;
  std::size_t at = 0;
  if (arguments.size() == 4 && arguments[0] == "--dpi") {
    const std::optional<int> dpi = dpiOf(arguments[1]);
    if (!dpi) return std::nullopt;
    options.dpi = *dpi;
    at = 2;
  }
  if (arguments.size() != at + 2) return std::nullopt;
  options.stream = arguments[at];
  options.picture = arguments[at + 1];
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = optionsOf({argv + 1, argv + argc});
  if (!options) {
    std::cerr << "usage: escp2png [--dpi N] STREAM PAGE.png, N dots per inch from "
              << escp::smallestDpi << " to " << escp::largestDpi << " (" << escp::defaultDpi
              << " without --dpi)\n";
    return 2;
  }
  std::ifstream in(options->stream, std::ios::binary);
  if (!in) {
    std::cerr << "escp2png: cannot read " << options->stream << '\n';
    return 2;
  }
  const std::vector<std::uint8_t> stream(std::istreambuf_iterator<char>(in), {});
  const escp::Page page = escp::readStream(stream);
  const escp::PictureSize size = escp::pictureSize(page, options->dpi);
  if (!escp::drawable(size)) {
    std::cerr << "escp2png: the page of " << size.width << " x " << size.height
              << " pixels is too large to draw\n";
    return 2;
  }
  if (!writePicture(escp::drawPage(page, options->dpi), options->dpi, options->picture)) {
    std::cerr << "escp2png: cannot write " << options->picture << '\n';
    return 2;
  }
  if (page.skippedBytes > 0) {
    std::cerr << "escp2png: " << page.skippedBytes << " bytes not understood were skipped\n";
  }
  if (page.cutShort) std::cerr << "escp2png: the stream ends inside a command\n";
  return page.skippedBytes > 0 || page.cutShort ? 1 : 0;
}
