#pragma once
// Pointer gestures turned into the keys a program offers for them, in the
// window and in the page alike: where a pixel of the window or the page lies
// on the picture, the keys of a drag and of the wheel.

#include <optional>
#include <vector>

#include "platform/keys.h"

namespace platform {

// A rectangle of window, page or desktop pixels.
struct PictureArea {
  int x;
  int y;
  int width;
  int height;
  friend constexpr bool operator==(PictureArea, PictureArea) = default;
};

// A point of the picture seen as 640 x 480, whatever the screen mode and the
// size of the window or the page; points in the bars lie outside 0-639 and
// 0-479.
struct PicturePoint {
  int x;
  int y;
  friend constexpr bool operator==(PicturePoint, PicturePoint) = default;
};

// The picture point of the pixel (x, y) of the window or the page, with the
// picture at `area`.
PicturePoint picturePoint(PictureArea area, int x, int y);

// The keys of a drag from `anchor` to `to`: one drag key for every whole
// step of movement, the horizontal ones first. `anchor` moves on by the
// steps taken, so what is left of a step counts towards the next one.
std::vector<Key> dragKeys(const PointerKeys& keys, PicturePoint& anchor, PicturePoint to);

// A drag with the left button while a program offers pointer keys: where
// its next step counts from. A drag begun where gestures did nothing starts
// at its first move with the button held.
class Drag {
 public:
  void press(PicturePoint at) { anchor_ = at; }
  // The button let go, or gestures doing nothing for the moment.
  void forget() { anchor_.reset(); }
  // The keys of a move to `to` with the button held.
  std::vector<Key> moveTo(const PointerKeys& keys, PicturePoint to);

 private:
  std::optional<PicturePoint> anchor_;
};

// The keys of `notches` notches of the wheel, positive away from the user.
std::vector<Key> wheelKeys(const PointerKeys& keys, int notches);

}  // namespace platform
