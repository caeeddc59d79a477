// escp2png STREAM PAGE.png: draws the page that an Epson ESC/P 8-pin printer
// would print from STREAM, for people without such a printer and as an
// independent check of lobedeck's hard copy.
//
// Understood: ESC "3" n (line spacing n/216 inch), ESC "K" nL nH and its
// nL + 256 nH bytes of single-density bit image, CR and LF. Every other byte
// is skipped and counted.
//
// The picture: one pixel column per bit-image column (1/60 inch) and one
// pixel row per 1/216 inch of paper feed, so line feeds land exactly. The 8
// pins lie 1/72 inch (3 rows) apart; bit 2^b drives the pin 3 * (7 - b) rows
// below the head's top pin, the lowest bit the lowest pin. The page starts
// with the top pin on row 0 and ends with the pins of the last head position.
// Dots are black on white; the picture is taller than the paper in
// proportion, since its rows are finer than its columns.
//
// Exit status: 0 when every byte was understood, 1 when some were skipped or
// the stream was cut short (the page is still written), 2 when no page could
// be written.

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr std::uint8_t esc = 27;
constexpr std::uint8_t carriageReturn = 13;
constexpr std::uint8_t lineFeed = 10;
constexpr int pins = 8;
constexpr int pinPitch = 3;                            // rows between pins
constexpr int headHeight = (pins - 1) * pinPitch + 1;  // rows the pins reach
constexpr int defaultLineSpacing = 36;                 // 1/6 inch
// Larger pages are refused rather than drawn.
constexpr std::int64_t largestPage = std::int64_t{1} << 26;

struct Dot {
  std::int64_t column;
  std::int64_t row;
};

struct Page {
  std::vector<Dot> dots;
  std::int64_t width = 1;
  std::int64_t height = headHeight;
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

bool writePage(const Page& page, const std::string& path) {
  std::vector<png_byte> pixels(static_cast<std::size_t>(page.width * page.height), 255);
  for (const Dot& dot : page.dots) {
    pixels[static_cast<std::size_t>(dot.row * page.width + dot.column)] = 0;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.format = PNG_FORMAT_GRAY;
  image.width = static_cast<png_uint_32>(page.width);
  image.height = static_cast<png_uint_32>(page.height);
  const bool written =
      png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: escp2png STREAM PAGE.png\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "escp2png: cannot read " << argv[1] << '\n';
    return 2;
  }
  const std::vector<std::uint8_t> stream(std::istreambuf_iterator<char>(in), {});
  const Page page = readStream(stream);
  if (page.width > largestPage || page.height > largestPage ||
      page.width * page.height > largestPage) {
    std::cerr << "escp2png: the page of " << page.width << " x " << page.height
              << " dots is too large to draw\n";
    return 2;
  }
  if (!writePage(page, argv[2])) {
    std::cerr << "escp2png: cannot write " << argv[2] << '\n';
    return 2;
  }
  if (page.skippedBytes > 0) {
    std::cerr << "escp2png: " << page.skippedBytes << " bytes not understood were skipped\n";
  }
  if (page.cutShort) std::cerr << "escp2png: the stream ends inside a command\n";
  return page.skippedBytes > 0 || page.cutShort ? 1 : 0;
}
