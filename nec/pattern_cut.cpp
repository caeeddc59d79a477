#include "nec/pattern_cut.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace nec {

namespace {

// Hundredths of any size onto (-halfTurn, halfTurn].
int wrapped(long hundredths) {
  long angle = hundredths % fullTurn;
  if (angle <= -halfTurn) angle += fullTurn;
  if (angle > halfTurn) angle -= fullTurn;
  return static_cast<int>(angle);
}

float totalGain(const PatternTable& table, const PatternCut& cut, std::size_t i) {
  return table.gain(Gain::total, cut.points[i].index);
}

// Where the line at `index` lies around the cut, when it lies on it.
std::optional<int> angleOnCut(const PatternTable& table, int index, CutKind kind,
                              const PatternPeak& peak) {
  const int theta = hundredthsAround(table.value(thetaColumn, index));
  const int phi = hundredthsAround(table.value(phiColumn, index));
  if (kind == CutKind::azimuth) {
    if (theta == hundredthsAround(peak.theta)) return phi;
    return std::nullopt;
  }
  const int nearSide = hundredthsAround(peak.phi);
  if (phi == nearSide) return theta;
  if (phi == wrapped(long{nearSide} + halfTurn)) return wrapped(-long{theta});
  return std::nullopt;
}

// How far from point `from` the total gain first falls below `level`,
// walking to the following points (`direction` +1) or the preceding ones
// (-1), in hundredths; none when the walk meets a break in the cut or comes
// round to `from`.
std::optional<double> distanceToHalfPower(const PatternTable& table, const PatternCut& cut,
                                          std::size_t from, int direction, float level) {
  const std::size_t count = cut.points.size();
  std::size_t at = from;
  double travelled = 0;
  for (std::size_t step = 0; step < count; ++step) {
    const std::size_t next = (at + count + static_cast<std::size_t>(direction)) % count;
    const std::size_t link = direction > 0 ? at : next;
    if (!joinsNext(cut, link) || next == from) return std::nullopt;
    const double gap = gapAfter(cut, link);
    const float here = totalGain(table, cut, at);
    const float there = totalGain(table, cut, next);
    if (there < level) return travelled + gap * (here - level) / (here - there);
    travelled += gap;
    at = next;
  }
  return std::nullopt;
}

}  // namespace

int hundredthsAround(float degrees) {
  // Reduced first, so that no value of the table is too large to round.
  return wrapped(std::lround(std::fmod(static_cast<double>(degrees), 360.0) * 100));
}

std::optional<PatternPeak> peakOf(const PatternTable& table) {
  std::optional<PatternPeak> peak;
  for (int i = 1; i <= table.patternLines; ++i) {
    const float gain = table.gain(Gain::total, i);
    if (!peak || gain > peak->gain) {
      peak = PatternPeak{i, gain, table.value(thetaColumn, i), table.value(phiColumn, i)};
    }
  }
  return peak;
}

std::optional<PatternCut> cutThrough(const PatternTable& table, const PatternPeak& peak,
                                     CutKind kind) {
  std::map<int, int> lineAt;  // angle -> the first line in that direction
  for (int i = 1; i <= table.patternLines; ++i) {
    if (const std::optional<int> angle = angleOnCut(table, i, kind, peak))
      lineAt.emplace(*angle, i);
  }
  if (lineAt.size() < 2) return std::nullopt;
  PatternCut cut{kind, kind == CutKind::azimuth ? peak.theta : peak.phi, {}, fullTurn};
  const std::optional<int> peakAngle = angleOnCut(table, peak.index, kind, peak);
  for (const auto& [angle, index] : lineAt) {
    if (angle == peakAngle) cut.peak = cut.points.size();
    cut.points.push_back({angle, index});
  }
  for (std::size_t i = 0; i < cut.points.size(); ++i)
    cut.step = std::min(cut.step, gapAfter(cut, i));
  // Two opposite directions alone (one theta on the plane, phi 0 and 180 on
  // the cone) are no curve, only a line across the plot.
  if (cut.step >= halfTurn) return std::nullopt;
  return cut;
}

int gapAfter(const PatternCut& cut, std::size_t i) {
  const std::size_t next = i + 1;
  if (next < cut.points.size()) return cut.points[next].angle - cut.points[i].angle;
  return cut.points.front().angle + fullTurn - cut.points[i].angle;
}

bool joinsNext(const PatternCut& cut, std::size_t i) {
  return 2 * gapAfter(cut, i) <= 3 * cut.step;
}

CutFigures figuresOf(const PatternTable& table, const PatternCut& cut) {
  const std::size_t top = cut.peak;
  const float peak = totalGain(table, cut, top);
  CutFigures figures;
  const int opposite = wrapped(long{cut.points[top].angle} + halfTurn);
  const auto back = std::find_if(cut.points.begin(), cut.points.end(),
                                 [&](const CutPoint& point) { return point.angle == opposite; });
  if (back != cut.points.end()) figures.frontToBack = peak - table.gain(Gain::total, back->index);

  const float halfPower = peak - 3;
  const auto ahead = distanceToHalfPower(table, cut, top, +1, halfPower);
  const auto behind = distanceToHalfPower(table, cut, top, -1, halfPower);
  if (ahead && behind) figures.beamwidth = static_cast<float>((*ahead + *behind) / 100);
  return figures;
}

}  // namespace nec
