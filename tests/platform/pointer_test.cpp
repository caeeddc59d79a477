#include "platform/pointer.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/support/hint_log.h"

namespace platform {
namespace {

TEST(PicturePoint, WindowPixelsOnThePictureSeenAs640By480) {
  struct Case {
    PictureArea area;
    int x, y;
    PicturePoint point;
  };
  constexpr std::array cases{
      Case{{0, 0, 640, 480}, 0, 0, {0, 0}},
      Case{{0, 0, 640, 480}, 639, 479, {639, 479}},
      Case{{0, 0, 1280, 960}, 1, 1, {0, 0}},  // doubled: two window pixels each
      Case{{0, 0, 1280, 960}, 2, 3, {1, 1}},
      Case{{0, 0, 1280, 960}, 1279, 959, {639, 479}},
      Case{{240, 0, 1440, 1080}, 240, 0, {0, 0}},  // full screen, bars at the sides
      Case{{240, 0, 1440, 1080}, 1679, 1079, {639, 479}},
      Case{{240, 0, 1440, 1080}, 239, 0, {-1, 0}},  // in the bar: outside, rounded down
      Case{{240, 0, 1440, 1080}, 0, -1, {-107, -1}},
      Case{{0, 0, 0, 0}, 5, 5, {0, 0}},  // nothing painted yet
  };
  for (const Case& c : cases) {
    EXPECT_EQ(picturePoint(c.area, c.x, c.y), c.point) << c.x << ", " << c.y;
  }
}

const PointerKeys& keys = support::letterPointerKeys;

std::string lettersOf(const std::vector<Key>& sent) {
  std::string letters;
  for (const Key key : sent) letters += key.lastCharacter();
  return letters;
}

TEST(DragKeys, OneKeyPerWholeStepAndTheRestCarriedOn) {
  struct Case {
    PicturePoint from, to;
    std::string keys;
    PicturePoint anchor;  // afterwards
  };
  const Case cases[] = {
      {{100, 100}, {109, 91}, "", {100, 100}},      // less than a step either way
      {{100, 100}, {110, 100}, "r", {110, 100}},    // one step right
      {{100, 100}, {75, 100}, "ll", {80, 100}},     // two left, 5 left over
      {{100, 100}, {100, 131}, "ddd", {100, 130}},  // down
      {{100, 100}, {100, 80}, "uu", {100, 80}},     // up
      {{100, 100}, {133, 79}, "rrruu", {130, 80}},  // across first, then up
      {{5, 5}, {-16, -6}, "llu", {-15, -5}},        // into the bars
  };
  for (const Case& c : cases) {
    PicturePoint anchor = c.from;
    EXPECT_EQ(lettersOf(dragKeys(keys, anchor, c.to)), c.keys);
    EXPECT_EQ(anchor, c.anchor);
  }
}

// A drag in small moves sends what one move over the whole way sends.
TEST(DragKeys, SmallMovesAddUpToTheWholeWay) {
  PicturePoint anchor{300, 200};
  std::string sent;
  for (int x = 301; x <= 347; ++x)
    sent += lettersOf(dragKeys(keys, anchor, {x, 200 - (x - 300) / 2}));
  EXPECT_EQ(sent, "rrurru");
  EXPECT_EQ(anchor, (PicturePoint{340, 180}));
}

TEST(WheelKeys, OneKeyPerNotch) {
  struct Case {
    int notches;
    std::string keys;
  };
  for (const Case& c : {Case{1, "a"}, Case{3, "aaa"}, Case{-1, "t"}, Case{-2, "tt"}, Case{0, ""}}) {
    EXPECT_EQ(lettersOf(wheelKeys(keys, c.notches)), c.keys) << c.notches;
  }
}

}  // namespace
}  // namespace platform
