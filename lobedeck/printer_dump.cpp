#include "lobedeck/printer_dump.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace lobedeck {

namespace {

// Band k covers the screen columns 90 + 3k to 92 + 3k (k = 150 down to -39)
// and the screen rows 10 to 469, one printer column per row.
constexpr int firstBand = 150;
constexpr int lastBand = -39;
constexpr int bandColumns = 460;
constexpr int pinsUsed = 3;
constexpr int firstRow = 10;

constexpr std::array<int, 3> printedColours{platform::colour::magenta, platform::colour::yellow,
                                            platform::colour::white};

constexpr std::uint8_t esc = 27;
constexpr std::uint8_t carriageReturn = 13;
constexpr std::uint8_t lineFeed = 10;
// Line spacing of 6/216 inch, a line end; then 460 columns of single-density
// bit image, the count low byte first.
constexpr std::array<std::uint8_t, 9> bandHeader{
    esc, '3', 6, carriageReturn, lineFeed, esc, 'K', bandColumns % 256, bandColumns / 256};
constexpr std::array<std::uint8_t, 2> bandEnd{carriageReturn, lineFeed};

constexpr std::size_t bandSize = bandHeader.size() + bandColumns + bandEnd.size();

bool isPrinted(int colour) {
  return std::find(printedColours.begin(), printedColours.end(), colour) != printedColours.end();
}

// The header, a byte per column (bit 2^(j-1) for the band's j-th screen
// column, so its rightmost column drives the highest pin used) and the end.
void fillBand(const platform::Console& console, int k, std::array<std::uint8_t, bandSize>& band) {
  const int left = 90 + 3 * k;
  auto out = std::copy(bandHeader.begin(), bandHeader.end(), band.begin());
  for (int i = 0; i < bandColumns; ++i) {
    std::uint8_t column = 0;
    for (int j = 0; j < pinsUsed; ++j) {
      if (isPrinted(console.pixel(left + j, firstRow + i))) column |= std::uint8_t(1u << j);
    }
    *out++ = column;
  }
  std::copy(bandEnd.begin(), bandEnd.end(), out);
}

}  // namespace

bool dumpScreenToPrinter(platform::Console& console) {
  std::array<std::uint8_t, bandSize> band;
  console.startPrintJob();
  for (int k = firstBand; k >= lastBand; --k) {
    fillBand(console, k, band);
    if (!console.print(band)) return false;
  }
  console.endPrintJob();
  return true;
}

}  // namespace lobedeck
