#pragma once
// Pointer gestures turned into the keys a program offers for them: where a
// window pixel lies on the picture, the keys of a drag and of the wheel.

#include <vector>

#include "platform/keys.h"
#include "platform/sdl/picture.h"

namespace platform::sdl {

// A point of the picture seen as 640 x 480, whatever the screen mode and the
// window's size; points in the bars lie outside 0-639 and 0-479.
struct PicturePoint {
  int x;
  int y;
  friend constexpr bool operator==(PicturePoint, PicturePoint) = default;
};

// The picture point of the window pixel (x, y), with the picture at `area`.
PicturePoint picturePoint(PictureArea area, int x, int y);

// The keys of a drag from `anchor` to `to`: one drag key for every whole
// step of movement, the horizontal ones first. `anchor` moves on by the
// steps taken, so what is left of a step counts towards the next one.
std::vector<Key> dragKeys(const PointerKeys& keys, PicturePoint& anchor, PicturePoint to);

// The keys of `notches` notches of the wheel, positive away from the user.
std::vector<Key> wheelKeys(const PointerKeys& keys, int notches);

}  // namespace platform::sdl
