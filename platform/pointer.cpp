#include "platform/pointer.h"

#include <cstdlib>

namespace platform {

namespace {

constexpr int pictureWidth = 640;
constexpr int pictureHeight = 480;

// Rounded down, also below zero, so that every step is equally wide.
int floorDivide(long long numerator, long long denominator) {
  const long long quotient = numerator / denominator;
  return static_cast<int>(quotient - (numerator % denominator < 0 ? 1 : 0));
}

// `count` copies of the key for the sign of `count`.
void append(std::vector<Key>& keys, int count, Key negative, Key positive) {
  keys.insert(keys.end(), static_cast<std::size_t>(std::abs(count)),
              count < 0 ? negative : positive);
}

}  // namespace

PicturePoint picturePoint(PictureArea area, int x, int y) {
  if (area.width <= 0 || area.height <= 0) return {0, 0};
  return {floorDivide(static_cast<long long>(x - area.x) * pictureWidth, area.width),
          floorDivide(static_cast<long long>(y - area.y) * pictureHeight, area.height)};
}

std::vector<Key> dragKeys(const PointerKeys& keys, PicturePoint& anchor, PicturePoint to) {
  std::vector<Key> out;
  if (keys.dragStep <= 0) return out;
  // Whole steps towards `to`, rounded towards the anchor.
  const int across = (to.x - anchor.x) / keys.dragStep;
  const int down = (to.y - anchor.y) / keys.dragStep;
  append(out, across, keys.dragLeft, keys.dragRight);
  append(out, down, keys.dragUp, keys.dragDown);
  anchor.x += across * keys.dragStep;
  anchor.y += down * keys.dragStep;
  return out;
}

std::vector<Key> Drag::moveTo(const PointerKeys& keys, PicturePoint to) {
  if (!anchor_) {
    anchor_ = to;
    return {};
  }
  return dragKeys(keys, *anchor_, to);
}

std::vector<Key> wheelKeys(const PointerKeys& keys, int notches) {
  std::vector<Key> out;
  append(out, notches, keys.wheelToward, keys.wheelAway);
  return out;
}

}  // namespace platform
