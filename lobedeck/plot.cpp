#include "lobedeck/plot.h"

#include <algorithm>
#include <cmath>

namespace lobedeck {

namespace {

using nec::patternCapacity;
using nec::PatternTable;
using platform::Point;

constexpr auto centreX = static_cast<float>(plotCentre.x);
constexpr auto centreY = static_cast<float>(plotCentre.y);
constexpr int markColour = platform::colour::lightGrey;
// Degrees to radians, as the diagram has always turned them: the grid and
// the curves each with their own rounding of pi / 180.
constexpr float gridRadians = 0.01745f;
constexpr float curveRadians = 0.017453f;
// The running maximum of the horizontal pattern's start point begins here.
constexpr float noValue = -999.999f;

struct Segment {
  Point from;
  Point to;
};

// The X right of the grid (on the axis of theta 90) and the Y below it.
constexpr Segment axisMarks[] = {
    {{540, 244}, {544, 236}},
    {{540, 236}, {544, 244}},
    {{320, 465}, {325, 455}},
    {{320, 455}, {323, 458}},
};

// A point of a curve: angle in radians from straight up, clockwise, and the
// field value as stored in the table.
struct PolarPoint {
  float angle = 0;
  float value = 0;
};

struct Curve {
  Canvas canvas;
  const PatternTable& table;
  float plotScale;
  int colour;
  float blockLength;  // N, a real number; rounded only where it forms an index

  float theta(int index) const { return table.value(nec::thetaColumn, index); }
  float vertical(int index) const { return table.value(nec::verticalColumn, index); }
  float phi(int index) const { return table.value(nec::phiColumn, index); }

  Point pixelOf(PolarPoint p) const {
    return {centreX + std::sin(p.angle) * p.value * plotScale,
            centreY - std::cos(p.angle) * p.value * plotScale};
  }
  void line(PolarPoint from, PolarPoint to) const {
    canvas.line(pixelOf(from), pixelOf(to), colour, Layer::trace);
  }
};

struct Peak {
  float blockStart = 0;  // index before the first line of the peak's block
  float theta = 0;
};

// The largest vertical value after index 1; the first of equal values wins.
// The counter restarts every N lines, so a block start is only found when N
// is whole.
Peak findPeak(const Curve& curve) {
  const float lastIndex = curve.table.nextIndex - curve.blockLength;
  float best = curve.vertical(1);
  float blockStart = 0;
  int counter = 1;
  Peak peak;
  for (int i = 2; i <= patternCapacity && static_cast<float>(i) <= lastIndex; ++i) {
    ++counter;
    if (static_cast<float>(counter) == curve.blockLength) {
      counter = 0;
      blockStart += curve.blockLength;
    }
    if (curve.vertical(i) > best) {
      best = curve.vertical(i);
      peak = {blockStart, curve.theta(i)};
    }
  }
  return peak;
}

// The block after the peak's block start, one line more: theta against the
// vertical value. It ends early at the table's last index.
void drawVerticalPattern(const Curve& curve) {
  const Peak peak = findPeak(curve);
  PolarPoint previous;
  for (int j = 1; static_cast<float>(j) <= curve.blockLength + 2; ++j) {
    const int index = nec::nearestIndex(peak.blockStart + static_cast<float>(j));
    if (index == nec::indexPastTable) break;
    const PolarPoint point{curve.theta(index) * curveRadians, curve.vertical(index)};
    if (j > 1) curve.line(previous, point);
    previous = point;
  }
}

// A conical cut: from each window of N + 1 lines, the last line at the
// elevation of the start point, drawn at its phi, then a line back to the
// start. Windows overlap by one line; a window without such a line repeats
// the point before it (the centre, for the first window).
void drawHorizontalPattern(const Curve& curve) {
  const float anchor = findPeak(curve).theta - 360;
  const auto pointAt = [&](int index) {
    return PolarPoint{(anchor - curve.phi(index)) * curveRadians, curve.vertical(index)};
  };

  float best = noValue;
  float chosenTheta = 0;
  PolarPoint first;  // the centre, when no index is examined
  for (int i = 1; i <= patternCapacity && static_cast<float>(i) <= curve.blockLength; ++i) {
    if (curve.vertical(i) > best) {
      best = curve.vertical(i);
      chosenTheta = curve.theta(i);
      first = pointAt(i);
    }
  }

  PolarPoint current = first;
  PolarPoint next;
  float windowStart = curve.blockLength + 1;
  const float lastStart = curve.table.nextIndex - curve.blockLength;
  // At most one window per index: with N below 1 the windows would crawl, or
  // stand still once N is lost in windowStart's precision.
  for (int window = 1; window <= patternCapacity; ++window) {
    const int lastIndex =
        std::min(nec::nearestIndex(windowStart + curve.blockLength), patternCapacity);
    for (int i = nec::nearestIndex(windowStart); i <= lastIndex; ++i) {
      if (curve.theta(i) == chosenTheta) next = pointAt(i);
    }
    curve.line(current, next);
    current = next;
    windowStart += curve.blockLength;
    if (!(windowStart < lastStart) || nec::nearestIndex(windowStart) == nec::indexPastTable) break;
  }
  curve.line(current, first);
}

}  // namespace

std::string_view traceMessage(TraceOutcome outcome) {
  switch (outcome) {
    case TraceOutcome::drawn:
      return {};
    case TraceOutcome::zeroThetaStep:
      return "Diagramma non tracciabile: passo di theta nullo";
    case TraceOutcome::invalidBlockLength:
      return "Diagramma non tracciabile: blocco di theta errato";
    case TraceOutcome::noPatternLines:
      return "Diagramma non tracciabile: nessuna riga di guadagno";
    case TraceOutcome::noElevationCut:
      return "Diagramma non tracciabile: nessun taglio verticale";
    case TraceOutcome::noAzimuthCut:
      return "Diagramma non tracciabile: nessun taglio azimutale";
  }
  return {};
}

void drawPlotFrame(Canvas canvas) {
  for (int i = 1; i <= 10; ++i) canvas.circle(plotCentre, outerRadius * i / 10, gridColour);
  for (int degrees = 0; degrees <= 350; degrees += 10) {
    const float b = static_cast<float>(degrees) * gridRadians;
    const float across = std::sin(b);
    const float up = std::cos(b);
    canvas.line({centreX - 20 * across, centreY - 20 * up},
                {centreX - 200 * across, centreY - 200 * up}, gridColour);
  }
  for (const Segment& mark : axisMarks) canvas.line(mark.from, mark.to, markColour);
}

TraceOutcome drawTrace(Canvas canvas, const PatternTable& table, float plotScale,
                       nec::Trace trace) {
  if (table.thetaStep == 0) return TraceOutcome::zeroThetaStep;
  const float blockLength = (table.thetaMax - table.thetaStart) / table.thetaStep;
  if (!(blockLength > 0 && std::isfinite(blockLength))) return TraceOutcome::invalidBlockLength;
  const Curve curve{canvas, table, plotScale, traceColour(trace), blockLength};
  if (trace == nec::Trace::vertical) {
    drawVerticalPattern(curve);
  } else {
    drawHorizontalPattern(curve);
  }
  return TraceOutcome::drawn;
}

}  // namespace lobedeck
