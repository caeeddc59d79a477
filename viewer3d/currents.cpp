#include "viewer3d/currents.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/failure.h"
#include "platform/numbers.h"

namespace viewer3d {

namespace {

constexpr int legendColumn = 58;
constexpr int currentLineRow = 41;
constexpr int currentLineColumn = 10;

}  // namespace

int currentLevel(float currentAmps, float currentScale) {
  const float ratio = currentAmps * 10000 / currentScale;
  if (!(ratio >= 0)) return 0;
  if (ratio >= topCurrentLevel) return topCurrentLevel;
  return static_cast<int>(ratio);
}

void writeCurrentLegend(platform::Console& console, const LevelColours& colours,
                        float currentScale) {
  for (int level = 1; level <= topCurrentLevel; ++level) {
    console.setColour(colours[static_cast<std::size_t>(level)]);
    console.locate(20 - level, legendColumn);
    console.writeLine(
        platform::pictureForm("###.###", static_cast<float>(level) / 10 * currentScale));
  }
  console.setColour(platform::colour::white);
}

void writeCurrentLine(platform::Console& console, const nec::WireSegment& segment,
                      CurrentLineForm form) {
  console.setColour(platform::colour::white);
  console.locate(currentLineRow, currentLineColumn);
  if (std::isnan(segment.currentAmps)) {
    console.writeLine("current: not a number");
    return;
  }
  const char* middle = form == CurrentLineForm::opening ? " mA " : " milliamps at ";
  // The product in double precision keeps a current read as 1.2300E-02 at
  // 12.300000 mA rather than the single-precision 12.299999.
  const double milliamps = static_cast<double>(segment.currentAmps) * 1000;
  console.writeLine("current: " + platform::pictureForm("#.######", milliamps) + middle +
                    platform::pictureForm("####.#", segment.currentPhase) + " deg.");
}

float largestCurrent(const nec::WireList& wires) {
  float largest = 0;
  for (int position = 1; position <= wires.count; ++position) {
    // A current that is not a number never compares larger.
    largest = std::max(largest, wires.at(position).currentAmps);
  }
  return largest;
}

bool solutionFailed(const nec::WireList& wires) {
  return std::any_of(wires.segments.begin() + 1, wires.segments.begin() + 1 + wires.count,
                     [](const nec::WireSegment& s) { return std::isnan(s.currentAmps); });
}

std::vector<OverlayPass> overlayPasses(const nec::PatternTable& table) {
  if (table.thetaStep == 0) return {};
  const float span = table.thetaMax - table.thetaStart;
  const float step = span / table.thetaStep;  // R: the points of one cut of constant phi
  if (!(step > 0 && std::isfinite(step))) return {};
  const float stop = table.nextIndex - span;

  std::vector<OverlayPass> passes;
  OverlayPass pass;
  for (float k = 1;;) {
    const int first = nec::nearestIndex(k);
    if (first > nec::patternCapacity) break;  // nothing of this pass or later ones is in the table
    pass.assign(1, first);
    const float last = k + 2 + step + 1;
    for (float j = k + 1; j <= last; j = j + 1) {
      const int index = nec::nearestIndex(j);
      if (index > nec::patternCapacity) break;
      pass.push_back(index);
    }
    // A pass that repeats the one before adds nothing to the picture; with a
    // step below one index many do, and keeping one bounds the work.
    if (passes.empty() || pass != passes.back()) passes.push_back(pass);
    const float next = k + step;
    if (!(next <= stop)) break;
    if (next == k) return {};  // the passes would start here for ever
    k = next;
  }
  return passes;
}

SpacePoint patternPoint(const nec::PatternTable& table, int row, int index) {
  const float g = 150 * table.value(row, index);
  const float theta = table.value(nec::thetaColumn, index) * nec::degreesToRadians;
  const float phi = table.value(nec::phiColumn, index) * nec::degreesToRadians;
  return {g * std::sin(theta) * std::cos(phi), g * std::sin(theta) * std::sin(phi),
          g * std::cos(theta)};
}

void drawPatternOverlay(platform::Console& console, const ViewState& state,
                        const nec::PatternTable& table, nec::Trace trace, int colour) {
  const int row = nec::rowOf(trace);
  if (row < 0 || row >= static_cast<int>(table.values.size())) {
    throw platform::Failure(platform::FailureKind::subscriptOutOfRange, "drawPatternOverlay");
  }
  const ViewAngles angles = viewAngles(state.phi, state.theta);
  const std::vector<OverlayPass> passes = overlayPasses(table);

  // Each point is placed once, however many passes join it.
  int lastIndex = 0;
  for (const OverlayPass& pass : passes) lastIndex = std::max(lastIndex, pass.back());
  std::vector<platform::Point> places(static_cast<std::size_t>(lastIndex) + 1);
  for (int index = 1; index <= lastIndex; ++index) {
    const SpacePoint p = patternPoint(table, row, index);
    places[static_cast<std::size_t>(index)] = {40 * projectAcross(p, angles),
                                               40 * projectUp(p, angles)};
  }

  for (const OverlayPass& pass : passes) {
    for (std::size_t i = 1; i < pass.size(); ++i) {
      console.drawLine(places[static_cast<std::size_t>(pass[i - 1])],
                       places[static_cast<std::size_t>(pass[i])], colour);
    }
  }
}

}  // namespace viewer3d
