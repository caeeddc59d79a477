#pragma once
// The plots of a cut through the antenna's peak, in the three plot types of
// config.dat: polar (the field as read, the largest field of the cut on the
// outer circle), lpolar (the ARRL log-periodic scale: each 2 dB below the
// cut's largest total gain takes the radius times 0.89) and linear (dB below
// that gain, 0 to -40, against the angle). A curve joins neighbouring points
// of the cut only.
//
// Around the polar plots an elevation cut has theta 0 straight up and grows
// clockwise, the peak's side of the plane on the right; an azimuth cut has
// phi 0 to the right and grows counter-clockwise, as the x-y plane is seen
// from above. The linear plot runs from -180 to 180 degrees of the cut.

#include <string_view>

#include "lobedeck/plot_canvas.h"
#include "nec/pattern.h"
#include "nec/pattern_cut.h"

namespace lobedeck {

enum class PlotType { polar, logPolar, linear };

// The plot type a word of config.dat names; any other word is polar, the
// plot it has always been.
PlotType plotTypeOf(std::string_view word);

// The cut a pattern-kind word of config.dat names: "HRP" the azimuth cut,
// any other the elevation cut.
nec::CutKind cutKindOf(std::string_view word);

// How the values of one cut become points of the plot.
struct CutScale {
  PlotType type = PlotType::polar;
  nec::CutKind kind = nec::CutKind::elevation;
  double pixelsPerField = 0;  // polar: the cut's largest field lies on the outer circle
  float reference = 0;        // dBi of 0 dB: the cut's largest total gain
};

CutScale scaleOf(PlotType type, const nec::PatternTable& table, const nec::PatternCut& cut);

// The radius of the ARRL scale for a gain `decibels` relative to 0 dB.
double arrlRadius(double decibels);

// The pixel of a value at `angle` (degrees around the cut): a field for the
// polar plot, dB relative to the reference for the others; the linear plot
// holds values below -40 dB on its lowest line.
platform::Point plotPoint(const CutScale& scale, double angle, double value);

// The grid of the plot type with its labels, in colour 5; the labels are
// texts of the screen.
void drawCutFrame(Canvas canvas, const CutScale& scale);

// The curve of `trace` over the cut, in the trace's colour: the vertical
// field or gain, or the horizontal one for any other trace.
void drawCutTrace(Canvas canvas, const CutScale& scale, const nec::PatternTable& table,
                  const nec::PatternCut& cut, nec::Trace trace);

}  // namespace lobedeck
