#include "tools/escp_page.h"

#include <algorithm>

namespace escp {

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

Axis acrossOf(const Page& page, int dpi) {
  return axisOf(columnsPerInch, dpi, page.width);
}

Axis downOf(const Page& page, int dpi) {
  return axisOf(stepsPerInch, dpi, page.height);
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

}  // namespace

Page readStream(std::span<const std::uint8_t> stream) {
  Page page;
  page.height = headHeight;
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

PictureSize pictureSize(const Page& page, int dpi) {
  return {acrossOf(page, dpi).pixels, downOf(page, dpi).pixels};
}

bool drawable(PictureSize size) {
  return size.width <= largestPicture && size.height <= largestPicture &&
         size.width * size.height <= largestPicture;
}

Picture drawPage(const Page& page, int dpi) {
  const Axis across = acrossOf(page, dpi);
  const Axis down = downOf(page, dpi);
  Picture picture{{}, {across.pixels, down.pixels}};
  picture.pixels.assign(static_cast<std::size_t>(across.pixels * down.pixels), 255);
  for (const Dot& dot : page.dots) {
    const Span columns = pixelsCovering(across, dot.column, dot.column + 1);
    const Span rows = pixelsCovering(down, dot.row, dot.row + pinPitch);
    for (std::int64_t y = rows.begin; y < rows.end; ++y) {
      std::uint8_t* row = picture.pixels.data() + static_cast<std::size_t>(y * across.pixels);
      std::fill(row + static_cast<std::size_t>(columns.begin),
                row + static_cast<std::size_t>(columns.end), std::uint8_t{0});
    }
  }
  return picture;
}

}  // namespace escp
