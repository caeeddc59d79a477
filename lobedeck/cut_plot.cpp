#include "lobedeck/cut_plot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "lobedeck/plot.h"

namespace lobedeck {

namespace {

using nec::CutKind;
using nec::PatternCut;
using platform::Point;

struct PlotTypeWord {
  std::string_view word;
  PlotType type;
};

constexpr std::array plotTypeWords{
    PlotTypeWord{"polar", PlotType::polar},
    PlotTypeWord{"lpolar", PlotType::logPolar},
    PlotTypeWord{"linear", PlotType::linear},
};

// The rings of the ARRL scale, dB below 0 dB, each labelled.
constexpr std::array arrlRings{0, -3, -6, -10, -20, -30};
// Angle labels of the polar plots stand this far from the centre, between
// the two outer rings; ring labels on the line half-way between straight
// down and the next angle label to the left, clear of both.
constexpr double angleLabelRadius = 184;
constexpr double ringLabelDirection = 195;

// The linear plot's frame: -180 to 180 degrees across, 0 to -40 dB down.
constexpr double frameLeft = 120;
constexpr double frameRight = 600;
constexpr double frameTop = 96;
constexpr double frameBottom = 416;
constexpr double lowestDecibels = -40;
constexpr int decibelStep = 10;
constexpr int dbLabelEnd = 14;  // the column where the dB labels end
constexpr int angleLabelRow = 28;

constexpr int angleStep = 30;  // degrees between labels and grid lines

// The point `radius` from the centre in the screen direction `degrees`,
// clockwise from straight up.
Point screenPoint(double degrees, double radius) {
  const double direction = degrees * std::numbers::pi / 180;
  return {plotCentre.x + std::sin(direction) * radius, plotCentre.y - std::cos(direction) * radius};
}

Point polarPoint(CutKind kind, double angle, double radius) {
  return screenPoint(kind == CutKind::azimuth ? 90 - angle : angle, radius);
}

double linearX(double angle) {
  return frameLeft + (angle + 180) * (frameRight - frameLeft) / 360;
}

double linearY(double decibels) {
  return frameTop +
         std::min(-decibels, -lowestDecibels) * (frameBottom - frameTop) / -lowestDecibels;
}

// Writes `text` centred on the pixel column x, in the text row `row`.
void writeLabel(platform::Console& console, int row, double x, const std::string& text) {
  const double halfWidth = static_cast<double>(text.size()) / 2;
  console.locate(row, static_cast<int>(std::nearbyint(x / cellWidth - halfWidth)) + 1);
  console.write(text);
}

// The row whose cells are centred nearest to the pixel row y.
int rowNearest(double y) {
  return static_cast<int>(std::nearbyint((y - cellHeight / 2.0) / cellHeight)) + 1;
}

void drawLogPolarFrame(Canvas canvas, CutKind kind) {
  for (const int ring : arrlRings) canvas.circle(plotCentre, arrlRadius(ring), gridColour);
  for (int angle = 0; angle < 360; angle += angleStep) {
    canvas.line(polarPoint(kind, angle, arrlRadius(arrlRings.back())),
                polarPoint(kind, angle, outerRadius), gridColour);
  }
  platform::Console& console = canvas.console();
  const auto label = [&](Point at, int value) {
    writeLabel(console, rowNearest(at.y), at.x, std::to_string(value));
  };
  for (const int ring : arrlRings) label(screenPoint(ringLabelDirection, arrlRadius(ring)), ring);
  for (int angle = angleStep - 180; angle <= 180; angle += angleStep) {
    label(polarPoint(kind, angle, angleLabelRadius), angle);
  }
}

void drawLinearFrame(Canvas canvas) {
  for (int angle = -180; angle <= 180; angle += angleStep) {
    canvas.line({linearX(angle), frameTop}, {linearX(angle), frameBottom}, gridColour);
  }
  for (int decibels = 0; decibels >= lowestDecibels; decibels -= decibelStep) {
    canvas.line({frameLeft, linearY(decibels)}, {frameRight, linearY(decibels)}, gridColour);
  }
  platform::Console& console = canvas.console();
  for (int angle = -180; angle <= 180; angle += angleStep) {
    writeLabel(console, angleLabelRow, linearX(angle), std::to_string(angle));
  }
  for (int decibels = 0; decibels >= lowestDecibels; decibels -= decibelStep) {
    const std::string text = std::to_string(decibels);
    console.locate(static_cast<int>(linearY(decibels)) / cellHeight + 1,
                   dbLabelEnd + 1 - static_cast<int>(text.size()));
    console.write(text);
  }
}

// The row of the table a trace draws: the vertical one, or the horizontal.
nec::Gain gainOf(nec::Trace trace) {
  return trace == nec::Trace::vertical ? nec::Gain::vertical : nec::Gain::horizontal;
}

int fieldRowOf(nec::Trace trace) {
  return trace == nec::Trace::vertical ? nec::verticalColumn : nec::horizontalColumn;
}

double valueAt(const CutScale& scale, const nec::PatternTable& table, nec::Trace trace, int index) {
  if (scale.type == PlotType::polar) return table.value(fieldRowOf(trace), index);
  return table.gain(gainOf(trace), index) - scale.reference;
}

}  // namespace

PlotType plotTypeOf(std::string_view word) {
  const auto found = std::find_if(plotTypeWords.begin(), plotTypeWords.end(),
                                  [&](const PlotTypeWord& entry) { return entry.word == word; });
  return found == plotTypeWords.end() ? PlotType::polar : found->type;
}

CutKind cutKindOf(std::string_view word) {
  return word == "HRP" ? CutKind::azimuth : CutKind::elevation;
}

CutScale scaleOf(PlotType type, const nec::PatternTable& table, const PatternCut& cut) {
  float largestField = 0;
  float largestGain = table.gain(nec::Gain::total, cut.points.front().index);
  for (const nec::CutPoint& point : cut.points) {
    for (const int row : {nec::verticalColumn, nec::horizontalColumn}) {
      largestField = std::max(largestField, table.value(row, point.index));
    }
    largestGain = std::max(largestGain, table.gain(nec::Gain::total, point.index));
  }
  const double pixelsPerField = largestField > 0 ? outerRadius / largestField : 0;
  return {type, cut.kind, pixelsPerField, largestGain};
}

double arrlRadius(double decibels) {
  return outerRadius * std::pow(0.89, -decibels / 2);
}

Point plotPoint(const CutScale& scale, double angle, double value) {
  switch (scale.type) {
    case PlotType::polar:
      return polarPoint(scale.kind, angle, value * scale.pixelsPerField);
    case PlotType::logPolar:
      return polarPoint(scale.kind, angle, arrlRadius(value));
    case PlotType::linear:
      return {linearX(angle), linearY(value)};
  }
  return plotCentre;
}

void drawCutFrame(Canvas canvas, const CutScale& scale) {
  canvas.console().setColour(gridColour);
  switch (scale.type) {
    case PlotType::polar:
      drawPlotFrame(canvas);
      return;
    case PlotType::logPolar:
      drawLogPolarFrame(canvas, scale.kind);
      return;
    case PlotType::linear:
      drawLinearFrame(canvas);
      return;
  }
}

void drawCutTrace(Canvas canvas, const CutScale& scale, const nec::PatternTable& table,
                  const PatternCut& cut, nec::Trace trace) {
  const int colour = traceColour(trace);
  const auto line = [&](double fromAngle, double fromValue, double toAngle, double toValue) {
    canvas.line(plotPoint(scale, fromAngle, fromValue), plotPoint(scale, toAngle, toValue), colour,
                Layer::trace);
  };
  const std::size_t count = cut.points.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (!nec::joinsNext(cut, i)) continue;
    const double from = cut.points[i].angle / 100.0;
    const double to = from + nec::gapAfter(cut, i) / 100.0;
    const double fromValue = valueAt(scale, table, trace, cut.points[i].index);
    const double toValue = valueAt(scale, table, trace, cut.points[(i + 1) % count].index);
    if (scale.type != PlotType::linear || to <= 180) {
      line(from, fromValue, to, toValue);
      continue;
    }
    // Across 180 degrees the linear plot leaves on the right and comes back
    // on the left.
    const double edgeValue = fromValue + (toValue - fromValue) * (180 - from) / (to - from);
    if (from < 180) line(from, fromValue, 180, edgeValue);
    line(-180, edgeValue, to - 360, toValue);
  }
}

}  // namespace lobedeck
