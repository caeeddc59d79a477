#pragma once
// The polar diagram of the plot screen: the grid with its two axis marks, and
// the curves drawn from the pattern table. Centre (320, 240), outer circle of
// 200 pixels; a field value v lies v * plotScale pixels from the centre.

#include <string_view>

#include "nec/pattern.h"
#include "platform/console.h"

namespace lobedeck {

// What became of a curve: drawn, or refused because the table gives no
// usable block length N = (thetaMax - thetaStart) / thetaStep.
enum class TraceOutcome {
  drawn,
  zeroThetaStep,       // the first two lines have the same theta
  invalidBlockLength,  // N is not a positive finite number
};

// The prompt-row message for a refused curve; empty for a drawn one.
std::string_view traceMessage(TraceOutcome outcome);

// Ten circles and 36 radials in colour 5, the X and Y marks in colour 7.
void drawPlotFrame(platform::Console& console);

// The vertical trace draws the vertical pattern, any other the horizontal
// (conical) one, in the trace's colour. Draws only, writes no text.
TraceOutcome drawTrace(platform::Console& console, const nec::PatternTable& table, float plotScale,
                       nec::Trace trace);

}  // namespace lobedeck
