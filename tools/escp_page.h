#pragma once
// The page that an Epson ESC/P 8-pin printer prints from a byte stream,
// drawn at one resolution in both directions: what escp2png writes as a PNG
// and the page shows beside lobedeck's printer file.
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
// The picture: distances on it are in proportion to distances on the paper,
// so it shows a plot as the printer prints it. At 216 dots per inch every
// feed step is one pixel row and a column 3 or 4 pixels wide. Dots are black
// on white.

#include <cstdint>
#include <span>
#include <vector>

namespace escp {

inline constexpr int defaultDpi = 216;
inline constexpr int smallestDpi = 20;
inline constexpr int largestDpi = 1200;
// Larger pictures are refused rather than drawn.
inline constexpr std::int64_t largestPicture = std::int64_t{1} << 28;

struct Dot {
  std::int64_t column;
  std::int64_t row;  // feed steps from the top of the page
};

struct Page {
  std::vector<Dot> dots;
  std::int64_t width = 1;   // columns
  std::int64_t height = 0;  // feed steps, from the top pin to below the last head position
  std::int64_t skippedBytes = 0;
  bool cutShort = false;
};

// The page the stream prints.
Page readStream(std::span<const std::uint8_t> stream);

struct PictureSize {
  std::int64_t width;
  std::int64_t height;
};

// The size of the page's picture at `dpi` dots per inch, at least one pixel
// each way.
PictureSize pictureSize(const Page& page, int dpi);

// Whether a picture of that size is drawn at all (see largestPicture).
bool drawable(PictureSize size);

// The picture: grey levels, row after row, 255 the paper and 0 a dot.
struct Picture {
  std::vector<std::uint8_t> pixels;
  PictureSize size;
};

Picture drawPage(const Page& page, int dpi);

}  // namespace escp
