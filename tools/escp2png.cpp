// escp2png [--dpi N] STREAM PAGE.png: draws the page that an Epson ESC/P
// 8-pin printer would print from STREAM, for people without such a printer
// and as an independent check of lobedeck's hard copy.
//
// Understood: ESC "3" n (line spacing n/216 inch), ESC "K" nL nH and its
// nL + 256 nH bytes of single-density bit image, CR and LF. Every other byte
// is skipped and counted.
//
// The paper: bit-image columns 1/60 inch wide, paper feed in steps of 1/216
// inch. The 8 pins lie 1/72 inch (3 steps) apart; bit 2^b drives the pin
// 3 * (7 - b) steps below the head's top pin, the lowest bit the lowest pin.
// A dot covers its column and one pin pitch down from its pin, so the pins of
// one column touch as they do on paper. The page starts with the top pin at
// the top edge and ends below the pins of the last head position.
//
// The picture: the paper at one resolution in both directions, 216 dots per
// inch unless --dpi says otherwise, and that resolution is written into the
// PNG file. Distances on the picture are in proportion to distances on the
// paper, so it shows a plot as the printer prints it. At 216 dots per inch
// every feed step is one pixel row and a column 3 or 4 pixels wide. Dots are
// black on white.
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
#include "platform/headless/png.h"
#include "platform/signals.h"

namespace {

constexpr std::uint8_t esc = 27;
constexpr std::uint8_t carriageReturn = 13;
constexpr std::uint8_t lineFeed = 10;
constexpr int pins = 8;
constexpr int columnsPerInch = 60;
constexpr int stepsPerInch = 216;
constexpr int pinPitch = 3;                  // feed steps between pins
constexpr int headHeight = pins * pinPitch;  // steps the pins' dots cover
constexpr int defaultLineSpacing = 36;       // 1/6 inch
constexpr int defaultDpi = 216;
constexpr int smallestDpi = 20;
constexpr int largestDpi = 1200;
// Larger pictures are refused rather than drawn.
constexpr std::int64_t largestPicture = std::int64_t{1} << 28;

struct Dot {
  std::int64_t column;
  std::int64_t row;  // feed steps from the top of the page
};

struct Page {
  std::vector<Dot> dots;
  std::int64_t width = 1;            // columns
  std::int64_t height = headHeight;  // feed steps
  std::int64_t skippedBytes = 0;
  bool cutShort = false;
};

// The printer's state while it reads the stream.
struct Head {
  std::int64_t column = 0;
  std::int64_t row = 0;  // the top pin
  int lineSpacing = defaultLineSpacing;
};

void printColumn(std::uint8_t pinBits, Head& head, Page& page) {
  for (int bit = 0; bit < pins; ++bit) {
    if (pinBits & (1u << bit)) {
      page.dots.push_back({head.column, head.row + pinPitch * (pins - 1 - bit)});
    }
  }
  ++head.column;
  page.width = std::max(page.width, head.column);
}

Page readStream(const std::vector<std::uint8_t>& stream) {
  Page page;
  Head head;
  std::size_t at = 0;
  const auto remaining = [&] { return stream.size() - at; };
  while (at < stream.size()) {
    const std::uint8_t byte = stream[at++];
    if (byte == carriageReturn) {
      head.column = 0;
    } else if (byte == lineFeed) {
      head.row += head.lineSpacing;
      page.height = std::max(page.height, head.row + headHeight);
    } else if (byte != esc) {
      ++page.skippedBytes;
    } else if (remaining() == 0) {
      page.cutShort = true;
    } else if (stream[at] == '3') {
      if (remaining() < 2) {
        page.cutShort = true;
        break;
      }
      head.lineSpacing = stream[at + 1];
      at += 2;
    } else if (stream[at] == 'K') {
      if (remaining() < 3) {
        page.cutShort = true;
        break;
      }
      const std::size_t count = stream[at + 1] + 256u * stream[at + 2];
      at += 3;
      const std::size_t present = std::min(count, remaining());
      for (std::size_t i = 0; i < present; ++i) printColumn(stream[at + i], head, page);
      at += present;
      page.cutShort = page.cutShort || present < count;
    } else {
      page.skippedBytes += 2;  // ESC and a command not understood; its parameters follow as bytes
      ++at;
    }
  }
  return page;
}

// One direction of the picture: lengths on paper, counted in units of
// 1/unitsPerInch inch, drawn at dpi pixels per inch.
struct Axis {
  int unitsPerInch;
  int dpi;
  std::int64_t pixels;  // the picture's size, at least one pixel
};

// The pixel edge nearest to a length: a pixel belongs to what covers its
// centre.
std::int64_t pixelEdge(const Axis& axis, std::int64_t length) {
  return (2 * length * axis.dpi + axis.unitsPerInch) / (2 * axis.unitsPerInch);
}

Axis axisOf(int unitsPerInch, int dpi, std::int64_t length) {
  Axis axis{unitsPerInch, dpi, 1};
  axis.pixels = std::max<std::int64_t>(1, pixelEdge(axis, length));
  return axis;
}

struct Span {
  std::int64_t begin, end;
};

// The pixels whose centres lie on the paper from `from` to `to`; a dot
// narrower than a pixel still shows, as the pixel it begins in.
Span pixelsCovering(const Axis& axis, std::int64_t from, std::int64_t to) {
  const Span nearest{pixelEdge(axis, from), pixelEdge(axis, to)};
  if (nearest.begin < nearest.end) return nearest;
  const std::int64_t begin = std::min(from * axis.dpi / axis.unitsPerInch, axis.pixels - 1);
  return {begin, begin + 1};
}

struct Picture {
  std::vector<std::uint8_t> pixels;  // grey, row after row
  std::uint32_t width, height;
};

Picture drawPage(const Page& page, const Axis& across, const Axis& down) {
  Picture picture{
      {}, static_cast<std::uint32_t>(across.pixels), static_cast<std::uint32_t>(down.pixels)};
  picture.pixels.assign(static_cast<std::size_t>(across.pixels * down.pixels), 255);
  for (const Dot& dot : page.dots) {
    const Span columns = pixelsCovering(across, dot.column, dot.column + 1);
    const Span rows = pixelsCovering(down, dot.row, dot.row + pinPitch);
    for (std::int64_t y = rows.begin; y < rows.end; ++y) {
      const auto row = picture.pixels.begin() + y * across.pixels;
      std::fill(row + columns.begin, row + columns.end, std::uint8_t{0});
    }
  }
  return picture;
}

// Written whole or not at all, as the programs write their files; libpng's
// own reports stay off standard error.
bool writePicture(const Picture& picture, int dpi, const std::string& path) {
  platform::headless::PngPicture png;
  png.width = picture.width;
  png.height = picture.height;
  png.grey = true;
  png.dotsPerMetre = static_cast<std::uint32_t>(dpi / 0.0254 + 0.5);
  png.fillRow = [&](std::uint32_t y, std::span<std::uint8_t> row) {
    const auto first = picture.pixels.begin() + static_cast<std::ptrdiff_t>(std::size_t{y} * picture.width);
    std::copy(first, first + picture.width, row.begin());
  };
  const std::optional<std::string> bytes = platform::headless::encodePng(png);
  return bytes && platform::writeFile(path, *bytes);
}

struct Options {
  int dpi = defaultDpi;
  std::string stream;
  std::string picture;
};

std::optional<int> dpiOf(std::string_view text) {
  int dpi = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), dpi);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (dpi < smallestDpi || dpi > largestDpi) return std::nullopt;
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
    std::cerr << "usage: escp2png [--dpi N] STREAM PAGE.png, N dots per inch from " << smallestDpi
              << " to " << largestDpi << " (" << defaultDpi << " without --dpi)\n";
    return 2;
  }
  std::ifstream in(options->stream, std::ios::binary);
  if (!in) {
    std::cerr << "escp2png: cannot read " << options->stream << '\n';
    return 2;
  }
  const std::vector<std::uint8_t> stream(std::istreambuf_iterator<char>(in), {});
  const Page page = readStream(stream);
  const Axis across = axisOf(columnsPerInch, options->dpi, page.width);
  const Axis down = axisOf(stepsPerInch, options->dpi, page.height);
  if (across.pixels > largestPicture || down.pixels > largestPicture ||
      across.pixels * down.pixels > largestPicture) {
    std::cerr << "escp2png: the page of " << across.pixels << " x " << down.pixels
              << " pixels is too large to draw\n";
    return 2;
  }
  if (!writePicture(drawPage(page, across, down), options->dpi, options->picture)) {
    std::cerr << "escp2png: cannot write " << options->picture << '\n';
    return 2;
  }
  if (page.skippedBytes > 0) {
    std::cerr << "escp2png: " << page.skippedBytes << " bytes not understood were skipped\n";
  }
  if (page.cutShort) std::cerr << "escp2png: the stream ends inside a command\n";
  return page.skippedBytes > 0 || page.cutShort ? 1 : 0;
}
