/*
 * Tests how palette-indexed screen pixels become a window picture. pictureArea fits a centred 4:3
 * rectangle into a window, and openingWindow sizes the first window from the desktop. paintPicture
 * scales a Screen into 32-bit texels through paletteRgb, while litRows, bandsOf and
 * paintPictureRows let just the non-black rows be repainted. A band painted alone must match the
 * same rows of the whole picture, and patterned screens make any misplaced pixel show as a wrong
 * texel.
 */
#include "platform/sdl/picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace platform::sdl {
namespace {

TEST(PictureArea, KnownWindowSizes) {
  struct Case {
    int width;
    int height;
    PictureArea area;
  };
  // For 1000 x 600 the window is wider than 4:3, so the height sets the width to 600*4/3 = 800 and
  // x = (1000-800)/2 = 100. For 700 x 740 the width sets the height to 700*3/4 = 525 and y =
  // (740-525)/2 = 107, the half rounded down.
  constexpr std::array cases{
      Case{640, 480, {0, 0, 640, 480}},     // the initial window: no bars
      Case{1000, 600, {100, 0, 800, 600}},  // bars left and right
      Case{700, 740, {0, 107, 700, 525}},   // bars above and below
      Case{641, 480, {0, 0, 640, 480}},     // one spare column stays at the right
      Case{1920, 1080, {240, 0, 1440, 1080}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pictureArea(c.width, c.height), c.area) << c.width << " x " << c.height;
  }
}

TEST(PictureArea, IsTheLargestCentredFourToThreeRectangleThatFits) {
  // Steps of 3 and 7 cover many ratios on both sides of 4:3 without trying every size.
  for (int width = 4; width <= 400; width += 3) {
    for (int height = 3; height <= 400; height += 7) {
      const PictureArea a = pictureArea(width, height);
      SCOPED_TRACE(testing::Message() << width << " x " << height);
      EXPECT_LE(a.width, width);
      EXPECT_LE(a.height, height);
      EXPECT_TRUE(a.width == width || a.height == height);  // touches two sides
      // A difference below 4 allows one pixel of rounding on either side: 700 x 525 gives 0, and
      // 699 x 525 gives 3.
      EXPECT_LT(std::abs(a.width * 3 - a.height * 4), 4);   // 4:3 up to rounding
      EXPECT_EQ(a.x, (width - a.width) / 2);
      EXPECT_EQ(a.y, (height - a.height) / 2);
    }
  }
}

TEST(OpeningWindow, LargestWholeMultipleWithinNinetyPercentCentred) {
  struct Case {
    PictureArea desktop;
    PictureArea window;
  };
  // The expected window is the largest whole multiple of 640 x 480 within 90% of the desktop on
  // both sides, never below 1x, centred on the desktop including its offset. For 1920 x 1080, 90%
  // is 1728 x 972, so 2x (1280 x 960) fits, x = (1920-1280)/2 = 320 and y = (1080-960)/2 = 60. The
  // second screen gives x = 1920 + 640 = 2560 and y = 30 + 225 = 255.
  constexpr std::array cases{
      Case{{0, 0, 1920, 1080}, {320, 60, 1280, 960}},
      Case{{0, 0, 1920, 1040}, {640, 280, 640, 480}},  // 936 lines hold no 960
      Case{{0, 0, 1920, 1066}, {640, 293, 640, 480}},  // 90 % of 1066 is 959.4
      Case{{0, 0, 1920, 1067}, {320, 53, 1280, 960}},  // and of 1067 960.3
      Case{{0, 0, 1024, 768}, {192, 144, 640, 480}},
      Case{{0, 0, 3840, 2160}, {640, 120, 2560, 1920}},
      Case{{0, 0, 1423, 2400}, {71, 720, 1280, 960}},        // narrow: 90 % of 1423 is 1280.7
      Case{{1920, 30, 2560, 1410}, {2560, 255, 1280, 960}},  // a second screen, a panel
      Case{{0, 0, 640, 480}, {0, 0, 640, 480}},              // 1x also beyond 90 %
      Case{{0, 0, 600, 400}, {0, 0, 640, 480}},              // and beyond the desktop
  };
  for (const Case& c : cases) {
    EXPECT_EQ(openingWindow(c.desktop), c.window)
        << c.desktop.x << "," << c.desktop.y << " " << c.desktop.width << " x " << c.desktop.height;
  }
}

// A screen of the mode's size whose neighbouring pixels all differ.
Screen patternedScreen(ScreenMode mode) {
  Screen screen;
  screen.mode = mode;
  screen.geometry = geometryOf(mode);
  for (int y = 0; y < screen.geometry.height; ++y) {
    for (int x = 0; x < screen.geometry.width; ++x) {
      // The value x + 5y changes by 1 across and by 5 down, and x/3 adds an extra step every third
      // column, so modulo 16 no pixel matches its neighbours.
      screen.pixels.push_back(static_cast<std::uint8_t>((x + 5 * y + x / 3) % 16));
    }
  }
  return screen;
}

// The picture texel under the centre of screen pixel `i`'s rectangle.
int centre(int i, int screenLength, int pictureLength) {
  // Screen pixel i covers picture positions from i*P/S to (i+1)*P/S, and its midpoint is rounded
  // down. For S = 640 and P = 641, i = 0 gives 641/1280 = 0 and i = 639 gives 819839/1280 = 640,
  // the last texel.
  return (2 * i + 1) * pictureLength / (2 * screenLength);
}

TEST(PaintPicture, TheCentreOfEveryScreenPixelsRectangleShowsThatPixel) {
  struct Case {
    ScreenMode mode;
    int width;
    int height;
  };
  // Scales of one and just above one, where a drifting step would first
  // show, and the stretches of 350 and 400 lines.
  constexpr std::array cases{
      Case{ScreenMode::plot, 640, 480},  Case{ScreenMode::plot, 641, 480},
      Case{ScreenMode::plot, 642, 481},  Case{ScreenMode::plot, 1440, 1080},
      Case{ScreenMode::view, 640, 480},  Case{ScreenMode::view, 641, 480},
      Case{ScreenMode::view, 700, 525},  Case{ScreenMode::text, 800, 600},
      Case{ScreenMode::text, 1279, 959},
  };
  for (const Case& c : cases) {
    const Screen screen = patternedScreen(c.mode);
    const int pitch = c.width * 4 + 12;  // rows need not be packed
    std::vector<std::uint32_t> texels(static_cast<std::size_t>(pitch / 4) * c.height);
    paintPicture(screen, c.width, c.height, texels.data(), pitch);
    long wrong = 0;
    for (int y = 0; y < screen.geometry.height; ++y) {
      for (int x = 0; x < screen.geometry.width; ++x) {
        const std::size_t at =
            static_cast<std::size_t>(centre(y, screen.geometry.height, c.height)) * (pitch / 4) +
            centre(x, screen.geometry.width, c.width);
        // Only each rectangle's centre texel is checked, so edge texels, where rounding may fall
        // to either neighbour, are left unchecked; each mismatch adds one to wrong.
        wrong += texels[at] !=
                 paletteRgb[screen.pixels[static_cast<std::size_t>(y * screen.geometry.width + x)]];
      }
    }
    EXPECT_EQ(wrong, 0) << c.width << " x " << c.height << " picture of a " << screen.geometry.width
                        << " x " << screen.geometry.height << " screen";
  }
}

TEST(PaintPicture, DoublingRepeatsEveryPixelTwiceEachWay) {
  const Screen screen = patternedScreen(ScreenMode::plot);
  // At exactly twice the size, every texel must match, not only the centres: texel (x, y) shows
  // pixel (x/2, y/2).
  std::vector<std::uint32_t> texels(1280 * 960);
  paintPicture(screen, 1280, 960, texels.data(), 1280 * 4);
  long wrong = 0;
  for (int y = 0; y < 960; ++y) {
    for (int x = 0; x < 1280; ++x) {
      wrong += texels[static_cast<std::size_t>(y * 1280 + x)] !=
               paletteRgb[static_cast<std::size_t>(screen.pixel(x / 2, y / 2))];
    }
  }
  EXPECT_EQ(wrong, 0);
}

// A screen of the mode's size, black but for the rows given, which are
// patterned.
Screen screenLitAt(ScreenMode mode, const std::vector<int>& litScreenRows) {
  Screen screen = patternedScreen(mode);
  const auto width = static_cast<std::size_t>(screen.geometry.width);
  for (std::size_t y = 0; y < static_cast<std::size_t>(screen.geometry.height); ++y) {
    const bool lit = std::find(litScreenRows.begin(), litScreenRows.end(), static_cast<int>(y)) !=
                     litScreenRows.end();
    if (!lit) std::fill_n(screen.pixels.begin() + static_cast<std::ptrdiff_t>(y * width), width, 0);
  }
  return screen;
}

TEST(LitRows, AreThePictureRowsWithATexelThatIsNotBlack) {
  struct Case {
    ScreenMode mode;
    int height;
    std::vector<int> litScreenRows;
  };
  const std::vector<Case> cases{
      {ScreenMode::plot, 960, {0, 1, 7, 479}},  // doubled, the first and last rows
      {ScreenMode::plot, 481, {100, 101, 102}},
      {ScreenMode::view, 960, {0, 200, 349}},  // 350 lines stretched
      {ScreenMode::text, 600, {5, 399}},
      {ScreenMode::plot, 960, {}},  // all black
  };
  for (const Case& c : cases) {
    const Screen screen = screenLitAt(c.mode, c.litScreenRows);
    // The picture is 4:3, so 960 rows give 1280 columns and 481 give 641.
    const int width = c.height * 4 / 3;
    std::vector<std::uint32_t> texels(static_cast<std::size_t>(width) * c.height);
    paintPicture(screen, width, c.height, texels.data(), width * 4);
    std::vector<bool> expected;
    for (int y = 0; y < c.height; ++y) {
      const auto row = texels.begin() + static_cast<std::ptrdiff_t>(y) * width;
      // The expected rows come from the full paint: a picture row counts as lit when any of its
      // texels is nonzero, so litRows must agree with paintPicture's scaling. A lit screen row 1
      // of a doubled plot lights picture rows 2 and 3.
      expected.push_back(std::any_of(row, row + width, [](std::uint32_t t) { return t != 0; }));
    }
    EXPECT_EQ(litRows(screen, c.height), expected) << c.height << " rows";
  }
}

TEST(BandsOf, JoinNeighbouringRows) {
  struct Case {
    std::vector<bool> rows;
    std::vector<RowBand> bands;
  };
  // Each maximal run of true becomes a half-open band from first to end, so false, true, false,
  // false, true, true gives 1 to 2 and 4 to 6, and no true gives no band.
  const std::vector<Case> cases{
      {{}, {}},
      {{false, false}, {}},
      {{true, true, true}, {{0, 3}}},
      {{true, true, false, true}, {{0, 2}, {3, 4}}},
      {{false, true, false, false, true, true}, {{1, 2}, {4, 6}}},
  };
  for (const Case& c : cases) EXPECT_EQ(bandsOf(c.rows), c.bands);
}

TEST(PaintPictureRows, PaintsTheBandAsTheWholePictureHasItAndNothingElse) {
  const Screen screen = patternedScreen(ScreenMode::view);  // 350 lines to 960
  constexpr int width = 1280;
  constexpr int height = 960;
  std::vector<std::uint32_t> whole(static_cast<std::size_t>(width) * height);
  paintPicture(screen, width, height, whole.data(), width * 4);
  // A texel outside the band that still holds this value shows that paintPictureRows left it
  // alone.
  constexpr std::uint32_t untouched = 0x12345678;
  // Bands that begin on a picture row repeating the screen row above it.
  for (const RowBand band : {RowBand{0, 960}, RowBand{1, 2}, RowBand{3, 700}, RowBand{959, 960}}) {
    // Going from 350 lines to 960, each screen row repeats over two or three picture rows, so a
    // band starting partway through a repeat checks that its first row still takes the right
    // screen row.
    std::vector<std::uint32_t> texels(whole.size(), untouched);
    paintPictureRows(screen, width, height, band, texels.data(), width * 4);
    long wrong = 0;
    for (int y = 0; y < height; ++y) {
      const bool inBand = y >= band.first && y < band.end;
      for (int x = 0; x < width; ++x) {
        const std::size_t at = static_cast<std::size_t>(y) * width + x;
        wrong += texels[at] != (inBand ? whole[at] : untouched);
      }
    }
    EXPECT_EQ(wrong, 0) << "rows " << band.first << " to " << band.end;
  }
}

}  // namespace
}  // namespace platform::sdl
