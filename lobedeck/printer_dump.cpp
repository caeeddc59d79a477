#include "lobedeck/printer_dump.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "lobedeck/peak_block.h"
#include "lobedeck/plot.h"

namespace lobedeck {

namespace {

// Band k covers the screen columns 90 + 3k to 92 + 3k (k = 150 down to -39)
// and the screen rows 10 to 469, one printer column per row.
constexpr int firstBand = 150;
constexpr int lastBand = -39;
constexpr int bandColumns = 460;
constexpr int pinsUsed = 3;
constexpr int firstRow = 10;
// Six line feeds of 1/216 inch twice: a band moves the paper 12/216 inch.
constexpr std::uint8_t bandSpacing = 6;

// The peak block's corner, printed upright after the bands: eight screen
// rows a pass, a pin each, 1/72 inch apart, the top row on the top pin.
constexpr int pins = 8;
constexpr int cornerLeft = (peakBlockColumn - 1) * cellWidth;
constexpr int cornerColumns = peakBlockWidth * cellWidth;
constexpr int cornerPasses = peakBlockRows * cellHeight / pins;
// Twice 12/216 inch: the height of the eight pins.
constexpr std::uint8_t passSpacing = 12;

constexpr std::array<int, 3> printedColours{platform::colour::magenta, platform::colour::yellow,
                                            platform::colour::white};

constexpr std::uint8_t esc = 27;
constexpr std::uint8_t carriageReturn = 13;
constexpr std::uint8_t lineFeed = 10;

bool isPrinted(int colour) {
  return std::find(printedColours.begin(), printedColours.end(), colour) != printedColours.end();
}

// Line spacing of `spacing`/216 inch and a line end; then the columns of
// single-density bit image, the count low byte first, and a line end.
bool printBand(platform::Console& console, std::uint8_t spacing,
               const std::vector<std::uint8_t>& columns) {
  const auto count = static_cast<std::uint8_t>(columns.size() % 256);
  const auto countHigh = static_cast<std::uint8_t>(columns.size() / 256);
  std::vector<std::uint8_t> band{esc, '3', spacing, carriageReturn, lineFeed,
                                 esc, 'K', count,   countHigh};
  band.insert(band.end(), columns.begin(), columns.end());
  band.insert(band.end(), {carriageReturn, lineFeed});
  return console.print(band);
}

// A byte per column (bit 2^(j-1) for the band's j-th screen column, so its
// rightmost column drives the highest pin used).
std::vector<std::uint8_t> bandColumnsOf(const platform::Console& console, int k) {
  const int left = 90 + 3 * k;
  std::vector<std::uint8_t> columns(bandColumns);
  for (int i = 0; i < bandColumns; ++i) {
    for (int j = 0; j < pinsUsed; ++j) {
      if (isPrinted(console.pixel(left + j, firstRow + i))) columns[i] |= std::uint8_t(1u << j);
    }
  }
  return columns;
}

// A byte per screen column of the corner, the pass's top row on the top
// pin (bit 2^7).
std::vector<std::uint8_t> passColumnsOf(const platform::Console& console, int pass) {
  std::vector<std::uint8_t> columns(cornerColumns);
  for (int i = 0; i < cornerColumns; ++i) {
    for (int pin = 0; pin < pins; ++pin) {
      if (isPrinted(console.pixel(cornerLeft + i, pass * pins + pin))) {
        columns[i] |= std::uint8_t(0x80u >> pin);
      }
    }
  }
  return columns;
}

bool printScreenBands(platform::Console& console) {
  for (int k = firstBand; k >= lastBand; --k) {
    if (!printBand(console, bandSpacing, bandColumnsOf(console, k))) return false;
  }
  return true;
}

bool printCorner(platform::Console& console) {
  for (int pass = 0; pass < cornerPasses; ++pass) {
    if (!printBand(console, passSpacing, passColumnsOf(console, pass))) return false;
  }
  return true;
}

}  // namespace

bool dumpScreenToPrinter(platform::Console& console) {
  console.startPrintJob();
  if (!printScreenBands(console)) return false;
  console.endPrintJob();
  return true;
}

bool dumpPlotToPrinter(platform::Console& console) {
  console.startPrintJob();
  if (!printScreenBands(console) || !printCorner(console)) return false;
  console.endPrintJob();
  return true;
}

}  // namespace lobedeck
