#pragma once
// The polar diagram of the plot screen: the grid with its two axis marks, and
// the curves drawn from the pattern table. Centre (320, 240), outer circle of
// 200 pixels; a field value v lies v * plotScale pixels from the centre.

#include <string_view>

#include "lobedeck/plot_canvas.h"
#include "nec/pattern.h"

namespace lobedeck {

// The polar diagrams' centre and outer circle, and the colour of every grid.
inline constexpr platform::Point plotCentre{320, 240};
inline constexpr double outerRadius = 200;
inline constexpr int gridColour = platform::colour::magenta;
// The text cells of the plot mode, in pixels.
inline constexpr int cellWidth = 8;
inline constexpr int cellHeight = 16;

// The colour a trace is drawn in, on the plot and over the structure view:
// light red, yellow and white, from 12 on by its row.
constexpr int traceColour(nec::Trace trace) {
  return platform::colour::lightRed + nec::rowOf(trace);
}

// What became of a curve: drawn, or refused because the table gives no
// usable block length N = (thetaMax - thetaStart) / thetaStep, or holds no
// cut through the peak of the kind asked for.
enum class TraceOutcome {
  drawn,
  zeroThetaStep,       // the first two lines have the same theta
  invalidBlockLength,  // N is not a positive finite number
  noPatternLines,      // no line of the table is a pattern line: there is no peak
  noElevationCut,      // the peak's plane holds no two neighbouring directions (one theta)
  noAzimuthCut,        // nor does the peak's cone (one phi, or phi 0 and 180)
};

// The prompt-row message for a refused curve; empty for a drawn one.
std::string_view traceMessage(TraceOutcome outcome);

// Ten circles and 36 radials in colour 5, the X and Y marks in colour 7.
void drawPlotFrame(Canvas canvas);

// The vertical trace draws the vertical pattern, any other the horizontal
// (conical) one, in the trace's colour. Draws only, writes no text.
TraceOutcome drawTrace(Canvas canvas, const nec::PatternTable& table, float plotScale,
                       nec::Trace trace);

}  // namespace lobedeck
