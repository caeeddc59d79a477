#include "lobedeck/sweep_page.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string_view>

#include "lobedeck/plot.h"
#include "lobedeck/plot_display.h"
#include "lobedeck/printer_dump.h"
#include "platform/numbers.h"

namespace lobedeck {

namespace {

using platform::Console;
namespace colour = platform::colour;

// The frame of the curves in screen pixels: five divisions of 64 pixels,
// each division line through the middle of a text row (4, 8, ..., 24), where
// the numbers of the two scales stand left and right of it.
constexpr int boxLeft = 104;
constexpr int boxRight = 488;
constexpr int boxTop = 56;
constexpr int boxBottom = 376;
constexpr int divisions = 5;
constexpr int firstDivisionRow = 4;
constexpr int rowsPerDivision = 4;
constexpr int columns = 80;

constexpr int headingRow = 2;
constexpr int ohmScaleEnd = 12;  // the column where the numbers of the ohm scale end
constexpr int swrScaleColumn = 63;
constexpr int tickRow = 25;
constexpr int axisRow = 26;
constexpr int chosenRow = 27;
constexpr int smallestSwrRow = 28;
constexpr int leftOutRow = 29;

// The colours of the polar plot besides its grid's (gridColour): its axis
// marks, its three curves and its texts.
constexpr int markColour = colour::lightGrey;
constexpr int textColour = colour::white;
constexpr int resistanceColour = colour::white;
constexpr int reactanceColour = colour::lightRed;
constexpr int swrColour = colour::yellow;

constexpr PlotPrompt pagePrompt{29, "Z reference impedance , P to print , <ESC> to exit"};
constexpr std::string_view badImpedance = "Impedenza non valida";

// The SWR scale ends at 11 at most: the dip is what matters, and larger
// values leave the frame at its top.
constexpr std::array swrSteps{0.1, 0.2, 0.5, 1.0, 2.0};
constexpr std::array ohmSteps{1.0, 2.0, 2.5, 5.0};  // times a power of ten
constexpr std::array tickSteps{1.0, 2.0, 5.0};
constexpr int mostFrequencyDivisions = 6;
// Values are drawn within this, so that an infinite SWR or a huge impedance
// stays a line that the frame clips.
constexpr double drawnLimit = 1e9;

// A frequency with its whole impedance, and its SWR.
struct SweepPoint {
  double megahertz;
  double resistance;
  double reactance;
  double swr;
};

// Whether the frequency has a place on the curves.
bool isPlotted(const nec::ListedFrequency& listed) {
  return listed.megahertz && listed.resistance && listed.reactance;
}

std::optional<SweepPoint> pointOf(const nec::ListedFrequency& listed, double referenceImpedance) {
  if (!isPlotted(listed)) return std::nullopt;
  return SweepPoint{*listed.megahertz, *listed.resistance, *listed.reactance,
                    standingWaveRatio(*listed.resistance, *listed.reactance, referenceImpedance)};
}

// In the order of frequency, so that each curve runs from left to right.
std::vector<SweepPoint> pointsOf(const nec::FrequencyIndex& frequencies,
                                 double referenceImpedance) {
  std::vector<SweepPoint> points;
  for (const nec::ListedFrequency& listed : frequencies.frequencies) {
    if (const auto point = pointOf(listed, referenceImpedance)) points.push_back(*point);
  }
  std::stable_sort(points.begin(), points.end(), [](const SweepPoint& a, const SweepPoint& b) {
    return a.megahertz < b.megahertz;
  });
  return points;
}

// Five divisions of `step` from `low`.
struct Scale {
  double low;
  double step;
  double high() const { return low + divisions * step; }
};

// The smallest step of 1, 2, 2.5 or 5 times a power of ten whose five
// divisions from a whole multiple of it cover lowest to highest.
Scale ohmScale(double lowest, double highest) {
  if (!(highest > lowest)) {
    const double half = std::max(1.0, std::abs(lowest) / 10);
    lowest -= half;
    highest += half;
  }
  double decade = std::pow(10.0, std::floor(std::log10((highest - lowest) / divisions)));
  for (int tried = 0; tried < 3; ++tried, decade *= 10) {
    for (const double factor : ohmSteps) {
      const double step = factor * decade;
      const double low = std::floor(lowest / step) * step;
      if (low + divisions * step >= highest) return {low, step};
    }
  }
  return {lowest, (highest - lowest) / divisions};
}

Scale swrScale(double largest) {
  const auto* step = std::find_if(swrSteps.begin(), swrSteps.end(),
                                  [&](double s) { return 1 + divisions * s >= largest; });
  return {1, step == swrSteps.end() ? swrSteps.back() : *step};
}

// The frequencies across the frame.
struct Span {
  double low;
  double high;
  double xOf(double megahertz) const {
    return boxLeft + (megahertz - low) / (high - low) * (boxRight - boxLeft);
  }
};

Span spanOf(const nec::FrequencyIndex& frequencies) {
  double low = std::numeric_limits<double>::infinity();
  double high = -low;
  for (const nec::ListedFrequency& listed : frequencies.frequencies) {
    if (!listed.megahertz) continue;
    low = std::min(low, *listed.megahertz);
    high = std::max(high, *listed.megahertz);
  }
  if (!(low <= high)) return {0, 1};
  if (high > low) return {low, high};
  const double half = low == 0 ? 0.5 : std::abs(low) / 200;
  return {low - half, high + half};
}

// The smallest step of 1, 2 or 5 times a power of ten with at most six
// divisions across the span.
double tickStep(const Span& span) {
  const double width = span.high - span.low;
  double decade = std::pow(10.0, std::floor(std::log10(width / mostFrequencyDivisions)));
  for (int tried = 0; tried < 3; ++tried, decade *= 10) {
    for (const double factor : tickSteps) {
      if (width / (factor * decade) <= mostFrequencyDivisions) return factor * decade;
    }
  }
  return width / mostFrequencyDivisions;
}

// The decimals that write every multiple of `step` exactly.
int decimalsOf(double step) {
  constexpr int most = 6;
  for (int decimals = 0; decimals < most; ++decimals) {
    const double scaled = step * std::pow(10.0, decimals);
    if (std::abs(scaled - std::round(scaled)) <= 1e-6 * scaled) return decimals;
  }
  return most;
}

std::string fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string megahertzText(double megahertz) {
  return fixed(megahertz, 3) + " MHz";
}

std::string swrText(double swr) {
  return swr < 1000 ? fixed(swr, 2) : ">999";
}

// Writes within the row, from `column` (at least 1).
void writeAt(Console& console, int row, int column, std::string_view text, int colour) {
  column = std::max(column, 1);
  console.setColour(colour);
  console.locate(row, column);
  console.write(text.substr(0, static_cast<std::size_t>(columns - column + 1)));
}

// Centred on the pixel column x, kept on the screen.
void writeCentredAt(Console& console, int row, double x, std::string_view text, int colour) {
  const int width = static_cast<int>(text.size());
  const int centre = static_cast<int>(x) / cellWidth + 1;
  writeAt(console, row, std::clamp(centre - width / 2, 1, columns - width + 1), text, colour);
}

int divisionY(int division) {
  return boxTop + division * (boxBottom - boxTop) / divisions;
}

void writeHeading(Console& console, double referenceImpedance) {
  writeAt(console, headingRow, 2, "R", resistanceColour);
  writeAt(console, headingRow, 4, "X", reactanceColour);
  writeAt(console, headingRow, 6, "OHMS", textColour);
  writeCentredAt(console, headingRow, (boxLeft + boxRight) / 2.0, "IMPEDANCE AND SWR", textColour);
  char reference[64];
  const int length =
      std::snprintf(reference, sizeof reference, "SWR  REF. %g OHMS", referenceImpedance);
  // At the right edge, however long the impedance is written.
  writeAt(console, headingRow, std::min(swrScaleColumn, columns + 1 - length), reference,
          swrColour);
}

// The numbers of both scales beside the division lines, the largest at the
// top.
void writeScales(Console& console, const Scale& ohms, const Scale& swr) {
  const int ohmDecimals = decimalsOf(ohms.step);
  const int swrDecimals = decimalsOf(swr.step);
  for (int division = 0; division <= divisions; ++division) {
    const int row = firstDivisionRow + division * rowsPerDivision;
    const std::string ohm = fixed(ohms.high() - division * ohms.step, ohmDecimals);
    writeAt(console, row, ohmScaleEnd + 1 - static_cast<int>(ohm.size()), ohm, textColour);
    writeAt(console, row, swrScaleColumn, fixed(swr.high() - division * swr.step, swrDecimals),
            swrColour);
  }
}

void drawFrame(Console& console, const Span& span) {
  for (int division = 0; division <= divisions; ++division) {
    const double y = divisionY(division);
    console.drawLine({boxLeft, y}, {boxRight, y}, gridColour);
  }
  console.drawLine({boxLeft, boxTop}, {boxLeft, boxBottom}, gridColour);
  console.drawLine({boxRight, boxTop}, {boxRight, boxBottom}, gridColour);
  const double step = tickStep(span);
  const int decimals = decimalsOf(step);
  const double first = std::ceil(span.low / step - 1e-9);
  for (double k = first; k * step <= span.high + step * 1e-9; ++k) {
    const double tick = k * step;
    const double x = span.xOf(tick);
    console.drawLine({x, boxTop}, {x, boxBottom}, gridColour);
    writeCentredAt(console, tickRow, x, fixed(tick, decimals), textColour);
  }
  writeCentredAt(console, axisRow, (boxLeft + boxRight) / 2.0, "MHz", textColour);
}

double drawn(double value) {
  return std::clamp(value, -drawnLimit, drawnLimit);
}

// One curve in the world window of its scale, clipped to the frame.
void drawCurve(Console& console, const std::vector<SweepPoint>& points, const Span& span,
               const Scale& scale, double SweepPoint::*value, int colour) {
  console.setViewport(boxLeft, boxTop, boxRight, boxBottom);
  console.setWorldWindow(span.low, scale.low, span.high, scale.high());
  const auto at = [&](const SweepPoint& p) {
    return platform::Point{p.megahertz, drawn(p.*value)};
  };
  for (std::size_t i = 1; i < points.size(); ++i) {
    console.drawLine(at(points[i - 1]), at(points[i]), colour);
  }
  if (points.size() == 1) console.drawPoint(at(points.front()), colour);
  console.resetWorldWindow();
  console.resetViewport();
}

std::string chosenText(const nec::FrequencyIndex& frequencies, int chosen,
                       double referenceImpedance) {
  const nec::ListedFrequency& listed = frequencies.at(chosen);
  std::string text = "FREQUENCY " + std::to_string(chosen) + " OF " +
                     std::to_string(frequencies.count()) + ": " +
                     (listed.megahertz ? megahertzText(*listed.megahertz) : listed.frequency);
  const auto point = pointOf(listed, referenceImpedance);
  if (!point) return text + "   NO IMPEDANCE";
  return text + "   R " + fixed(point->resistance, 2) + "   X " + fixed(point->reactance, 2) +
         "   SWR " + swrText(point->swr);
}

// The frequencies left out of the curves, by their frequency or, without
// one, their number; cut with "..." where the row ends.
std::string leftOutText(const nec::FrequencyIndex& frequencies) {
  std::string text;
  for (int k = 1; k <= frequencies.count(); ++k) {
    const nec::ListedFrequency& listed = frequencies.at(k);
    if (isPlotted(listed)) continue;
    text += " " + (listed.megahertz ? fixed(*listed.megahertz, 3) : "#" + std::to_string(k));
  }
  if (text.empty()) return {};
  text = "LEFT OUT, NO IMPEDANCE:" + text + " MHz";
  if (text.size() > columns) text = text.substr(0, columns - 3) + "...";
  return text;
}

// A positive number typed at the prompt row becomes the reference
// impedance; otherwise the message that says it did not.
std::string_view askReferenceImpedance(Console& console, double& referenceImpedance) {
  console.locate(plotPromptRow, 1);
  console.write(std::string(columns - 1, ' '));
  console.locate(plotPromptRow, 1);
  const std::string reply = console.promptLine("Enter reference impedance");
  const double value = platform::holdsNumber(reply) ? platform::numericField(reply) : 0;
  if (!(value > 0 && std::isfinite(value))) return badImpedance;
  referenceImpedance = value;
  return {};
}

}  // namespace

double standingWaveRatio(double resistance, double reactance, double referenceImpedance) {
  const double reflected =
      (resistance - referenceImpedance) * (resistance - referenceImpedance) + reactance * reactance;
  const double sent =
      (resistance + referenceImpedance) * (resistance + referenceImpedance) + reactance * reactance;
  const double magnitude = std::sqrt(reflected / sent);
  return magnitude < 1 ? (1 + magnitude) / (1 - magnitude)
                       : std::numeric_limits<double>::infinity();
}

std::string smallestSwrText(const nec::FrequencyIndex& frequencies, double referenceImpedance) {
  std::optional<SweepPoint> best;
  for (const nec::ListedFrequency& listed : frequencies.frequencies) {
    const auto point = pointOf(listed, referenceImpedance);
    if (point && std::isfinite(point->swr) && (!best || point->swr < best->swr)) best = point;
  }
  if (!best) return "SWR MIN NONE";
  return "SWR MIN " + swrText(best->swr) + " AT " + megahertzText(best->megahertz);
}

void drawSweepPage(Console& console, const nec::FrequencyIndex& frequencies, int chosen,
                   double referenceImpedance) {
  console.setMode(platform::ScreenMode::plot);
  const std::vector<SweepPoint> points = pointsOf(frequencies, referenceImpedance);
  double lowest = std::numeric_limits<double>::infinity();
  double highest = -lowest;
  double largestSwr = 1;
  for (const SweepPoint& p : points) {
    lowest = std::min({lowest, drawn(p.resistance), drawn(p.reactance)});
    highest = std::max({highest, drawn(p.resistance), drawn(p.reactance)});
    if (std::isfinite(p.swr)) largestSwr = std::max(largestSwr, p.swr);
  }
  const Scale ohms = points.empty() ? Scale{0, 20} : ohmScale(lowest, highest);
  const Scale swr = swrScale(largestSwr);
  const Span span = spanOf(frequencies);

  // Texts first, as on the polar plot: a line that crosses one is seen.
  writeHeading(console, referenceImpedance);
  writeScales(console, ohms, swr);
  writeAt(console, chosenRow, 1, chosenText(frequencies, chosen, referenceImpedance), textColour);
  writeAt(console, smallestSwrRow, 1, smallestSwrText(frequencies, referenceImpedance), textColour);
  writeAt(console, leftOutRow, 1, leftOutText(frequencies), textColour);
  drawFrame(console, span);
  if (const auto megahertz = frequencies.at(chosen).megahertz) {
    const double x = span.xOf(*megahertz);
    console.drawLine({x, boxTop}, {x, boxBottom}, markColour);
  }
  drawCurve(console, points, span, ohms, &SweepPoint::reactance, reactanceColour);
  drawCurve(console, points, span, ohms, &SweepPoint::resistance, resistanceColour);
  drawCurve(console, points, span, swr, &SweepPoint::swr, swrColour);
  writePlotPrompt(console, pagePrompt);
}

void showSweepPage(Console& console, const nec::FrequencyIndex& frequencies, int chosen,
                   double& referenceImpedance) {
  const platform::Routine routine{"showSweepPage"};
  std::string_view message;
  for (;;) {
    drawSweepPage(console, frequencies, chosen, referenceImpedance);
    if (!message.empty()) writePromptMessage(console, pagePrompt, message);
    const platform::Key key = waitPlotKey(console, pagePrompt, dumpScreenToPrinter);
    if (!key.isCharacter('Z') && !key.isCharacter('z')) break;
    message = askReferenceImpedance(console, referenceImpedance);
  }
  console.setMode(platform::ScreenMode::text);
}

}  // namespace lobedeck
