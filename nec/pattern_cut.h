#pragma once
// The antenna's real peak, the largest total gain of the pattern proper, and
// the two cuts through it that a designer reads: the elevation cut (VRP), the
// vertical plane through the peak's phi, and the azimuth cut (HRP), the cone
// of the peak's theta over every phi. What a cut tells: its front-to-back
// ratio and its -3 dB beamwidth, each only when the cut holds what it takes.

#include <cstddef>
#include <optional>
#include <vector>

#include "nec/pattern.h"

namespace nec {

// Angles around a cut are whole hundredths of a degree, as the listing prints
// them, from -18000 (not included) to 18000: one number per direction.
inline constexpr int fullTurn = 36000;
inline constexpr int halfTurn = 18000;

// An angle in degrees as hundredths around the cut.
int hundredthsAround(float degrees);

struct PatternPeak {
  int index = 0;   // of its line
  float gain = 0;  // total gain, dBi
  float theta = 0;
  float phi = 0;
};

// The pattern line of the largest total gain, the first of equal ones; none
// when the table holds no pattern line.
std::optional<PatternPeak> peakOf(const PatternTable& table);

enum class CutKind {
  elevation,  // VRP: theta on the peak's side of the plane, minus theta on the far side
  azimuth,    // HRP: phi
};

struct CutPoint {
  int angle = 0;  // hundredths of a degree around the cut
  int index = 0;  // the pattern line
};

struct PatternCut {
  CutKind kind = CutKind::elevation;
  float through = 0;             // the peak's phi (elevation) or theta (azimuth), degrees
  std::vector<CutPoint> points;  // by angle, each direction once, from its first line
  int step = 0;                  // the smallest angle between two neighbouring points
  std::size_t peak = 0;          // the point in the peak's direction
};

// The cut of `kind` through the peak, made of the pattern lines in the peak's
// plane or on its cone; none when they hold no two directions less than half
// a turn apart (a listing of one phi, or of phi 0 and 180 alone, has no
// azimuth cut, one of one theta no elevation cut).
std::optional<PatternCut> cutThrough(const PatternTable& table, const PatternPeak& peak,
                                     CutKind kind);

// Whether point i and the one after it (the first, after the last) are
// neighbours on the cut, no further apart than the cut's step allows; the
// curves of the cut are drawn between neighbours only.
bool joinsNext(const PatternCut& cut, std::size_t i);

// The angle from point i to the one after it, in hundredths.
int gapAfter(const PatternCut& cut, std::size_t i);

struct CutFigures {
  std::optional<float> frontToBack;  // dB: the peak less the point opposite it
  std::optional<float> beamwidth;    // degrees between the -3 dB points
};

// The figures of a cut by total gain, from the peak's direction (where a
// cut holds two equal largest gains, the peak is the listing's first). The
// beamwidth is measured from the peak along neighbouring points to where the
// gain falls 3 dB below it on each side, linearly between the two points
// around each crossing; a side that ends, or a cut that never falls that
// far, gives none.
CutFigures figuresOf(const PatternTable& table, const PatternCut& cut);

}  // namespace nec
