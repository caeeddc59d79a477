#pragma once
// Where a plot is drawn: the console, and, for a plot that is to be saved as
// a vector drawing, a record of every line and circle as it was drawn. The
// texts of the plot are those of the screen's text cells.

#include <vector>

#include "platform/console.h"

namespace lobedeck {

// What a line of the plot belongs to: the grid or a curve of the pattern.
enum class Layer { grid, trace };

struct PlotLine {
  platform::Point from;
  platform::Point to;
  int colour = 0;
  Layer layer = Layer::grid;
};

struct PlotCircle {
  platform::Point centre;
  double radius = 0;
  int colour = 0;
};

// Everything drawn, in screen pixels, in the order drawn.
struct PlotDrawing {
  std::vector<PlotLine> lines;
  std::vector<PlotCircle> circles;
};

// Draws on the console and keeps what it drew in `kept`, when given one. A
// console alone is a canvas that keeps nothing.
class Canvas {
 public:
  Canvas(platform::Console& console, PlotDrawing* kept = nullptr)  // NOLINT: a console is a canvas
      : console_(console), kept_(kept) {}

  platform::Console& console() const { return console_; }

  void line(platform::Point from, platform::Point to, int colour, Layer layer = Layer::grid) const;
  void circle(platform::Point centre, double radius, int colour) const;

 private:
  platform::Console& console_;
  PlotDrawing* kept_;
};

}  // namespace lobedeck
