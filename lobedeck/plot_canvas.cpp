/*
 * Each drawing call reaches the console at once and, when the canvas was given a record, is also
 * appended to that record in drawing order.
 */
#include "lobedeck/plot_canvas.h"

namespace lobedeck {

void Canvas::line(platform::Point from, platform::Point to, int colour, Layer layer) const {
  console_.drawLine(from, to, colour);
  if (kept_ != nullptr) kept_->lines.push_back({from, to, colour, layer});
}

void Canvas::circle(platform::Point centre, double radius, int colour) const {
  console_.drawCircle(centre, radius, colour);
  if (kept_ != nullptr) kept_->circles.push_back({centre, radius, colour});
}

}  // namespace lobedeck
