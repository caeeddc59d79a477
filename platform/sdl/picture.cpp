#include "platform/sdl/picture.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::sdl {

namespace {

// The screen pixel under the centre of picture texel `i`, along one axis.
// Integer arithmetic: a fixed-point step would drift by a texel in places.
int sourceOf(int i, int pictureLength, int screenLength) {
  return static_cast<int>((2 * static_cast<long long>(i) + 1) * screenLength /
                          (2 * static_cast<long long>(pictureLength)));
}

}  // namespace

PictureArea pictureArea(int outputWidth, int outputHeight) {
  // Width-limited when the output is narrower than 4:3, else height-limited.
  const bool widthLimited = outputWidth * 3 <= outputHeight * 4;
  const int width = widthLimited ? outputWidth : outputHeight * 4 / 3;
  const int height = widthLimited ? outputWidth * 3 / 4 : outputHeight;
  return {(outputWidth - width) / 2, (outputHeight - height) / 2, width, height};
}

PictureArea openingWindow(PictureArea desktop) {
  constexpr int baseWidth = 640;
  constexpr int baseHeight = 480;
  // 90 % as nine tenths, in whole numbers.
  const int times = std::max(
      1, std::min(desktop.width * 9 / (10 * baseWidth), desktop.height * 9 / (10 * baseHeight)));
  const int width = times * baseWidth;
  const int height = times * baseHeight;
  // A desktop smaller than the window keeps the window's top left on it.
  return {desktop.x + std::max(0, (desktop.width - width) / 2),
          desktop.y + std::max(0, (desktop.height - height) / 2), width, height};
}

void paintPicture(const Screen& screen, int width, int height, void* texels, int pitch) {
  paintPictureRows(screen, width, height, {0, height}, texels, pitch);
}

void paintPictureRows(const Screen& screen, int width, int height, RowBand rows, void* texels,
                      int pitch) {
  const int screenWidth = screen.geometry.width;
  std::vector<int> columns(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x) columns[x] = sourceOf(x, width, screenWidth);
  const auto rowAt = [&](int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::byte*>(texels) + y * pitch);
  };
  int painted = -1;  // the screen row that the picture row above shows
  for (int y = rows.first; y < rows.end; ++y) {
    const int screenRow = sourceOf(y, height, screen.geometry.height);
    auto* row = rowAt(y);
    // A picture taller than the screen shows most screen rows more than once.
    if (screenRow == painted) {
      std::copy_n(rowAt(y - 1), width, row);
      continue;
    }
    const std::uint8_t* source = &screen.pixels[static_cast<std::size_t>(screenRow) * screenWidth];
    for (int x = 0; x < width; ++x) row[x] = paletteRgb[source[columns[x]]];
    painted = screenRow;
  }
}

std::vector<bool> litRows(const Screen& screen, int height) {
  const auto width = static_cast<std::ptrdiff_t>(screen.geometry.width);
  std::vector<bool> litScreenRows(static_cast<std::size_t>(screen.geometry.height));
  for (std::size_t y = 0; y < litScreenRows.size(); ++y) {
    const auto row = screen.pixels.begin() + static_cast<std::ptrdiff_t>(y) * width;
    litScreenRows[y] =
        std::any_of(row, row + width, [](std::uint8_t colour) { return paletteRgb[colour] != 0; });
  }
  std::vector<bool> lit(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    lit[static_cast<std::size_t>(y)] =
        litScreenRows[static_cast<std::size_t>(sourceOf(y, height, screen.geometry.height))];
  }
  return lit;
}

std::vector<RowBand> bandsOf(const std::vector<bool>& rows) {
  std::vector<RowBand> bands;
  for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
    if (!rows[static_cast<std::size_t>(y)]) continue;
    if (bands.empty() || bands.back().end != y) bands.push_back({y, y});
    bands.back().end = y + 1;
  }
  return bands;
}

}  // namespace platform::sdl
