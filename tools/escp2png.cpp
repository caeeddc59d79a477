// escp2png [--dpi N] STREAM PAGE.png: draws the page that an Epson ESC/P
// 8-pin printer would print from STREAM (tools/escp_page.h), for people
// without such a printer and as an independent check of lobedeck's hard
// copy. The picture is drawn at 216 dots per inch unless --dpi says
// otherwise, and that resolution is written into the PNG file.
//
// Exit status: 0 when every byte was understood, 1 when some were skipped or
// the stream was cut short (the page is still written), 2 when no page could
// be written.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/filewriter.h"
#include "platform/png.h"
#include "platform/signals.h"
#include "tools/escp_page.h"

namespace {

// Written whole or not at all, as the programs write their files; libpng's
// own reports stay off standard error.
bool writePicture(const escp::Picture& picture, int dpi, const std::string& path) {
  platform::PngPicture png;
  png.width = static_cast<std::uint32_t>(picture.size.width);
  png.height = static_cast<std::uint32_t>(picture.size.height);
  png.grey = true;
  png.dotsPerMetre = static_cast<std::uint32_t>(dpi / 0.0254 + 0.5);
  png.fillRow = [&](std::uint32_t y, std::span<std::uint8_t> row) {
    const auto first =
        picture.pixels.begin() + static_cast<std::ptrdiff_t>(std::size_t{y} * png.width);
    std::copy(first, first + png.width, row.begin());
  };
  const std::optional<std::string> bytes = platform::encodePng(png);
  return bytes && platform::writeFile(path, *bytes);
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
  // A page cut short by a signal or beyond a file-size limit leaves nothing.
  platform::endOnSignals();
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
