#include "nec/pattern.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/failure.h"
#include "platform/numbers.h"

namespace nec {

namespace {

using platform::Failure;
using platform::FailureKind;

// summarisePattern looks at this many indices, whatever the table holds.
constexpr int summaryIndices = 360;
static_assert(summaryIndices <= patternCapacity);

// A line of the pattern table proper: its angles and its gain are numbers.
// The run time, the trailer and text lines after the table hold none, and
// take no part in the peak gain.
bool isPatternLine(std::string_view line, const ListingLayout& layout) {
  const std::array fields{layout.theta, layout.phi, layout.gain};
  return std::all_of(fields.begin(), fields.end(),
                     [&](Field field) { return platform::holdsNumber(textOf(line, field)); });
}

// Where each gain of a pattern line stands.
constexpr std::array<std::pair<Gain, Field ListingLayout::*>, 3> gainFields{{
    {Gain::vertical, &ListingLayout::gain},
    {Gain::horizontal, &ListingLayout::horizontalGain},
    {Gain::total, &ListingLayout::totalGain},
}};

}  // namespace

void readPattern(const platform::TextSource& listing, PatternTable& table,
                 const ListingLayout& layout, FrequencyIndex* frequencies) {
  const platform::Routine routine{"readPattern"};
  ListingReader file(listing, layout);
  table.nextIndex = 1;
  table.patternLines = 0;

  std::string line = readToFirstLandmark(file, &ListingLayout::frequencyLine);
  const ListingLayout& columns = file.layout();
  table.frequencyText = textOf(line, columns.frequencyText);
  line = file.readLine();
  table.wavelengthText = textOf(line, columns.wavelengthText);

  readToLandmark(file, columns.inputParameterHeading);
  for (int i = 0; i < columns.impedanceLine; ++i) line = file.readLine();
  table.resistanceText = textOf(line, columns.resistanceText);
  table.reactanceText = textOf(line, columns.reactanceText);

  readToLandmark(file, columns.patternHeading);
  table.peakGain = -999.999f;
  // Every line up to the end, empty ones too, takes an index.
  while (!file.atEnd()) {
    line = file.readLine();
    parsePatternLine(line, static_cast<int>(table.nextIndex), table, columns);
    table.nextIndex += 1;
  }
  if (frequencies != nullptr) *frequencies = file.frequencies();
}

int nearestIndex(float position) {
  constexpr auto past = static_cast<float>(indexPastTable);
  return static_cast<int>(std::nearbyint(position < past ? position : past));
}

void parsePatternLine(std::string_view line, int index, PatternTable& table,
                      const ListingLayout& layout) {
  if (line.empty()) return;
  const platform::Routine routine{"parsePatternLine"};
  const auto number = [&](Field field) { return numberOf(line, field, layout.numbers); };
  const bool patternLine = isPatternLine(line, layout);
  if (patternLine) {
    const float gain = number(layout.gain);
    if (gain > table.peakGain) table.peakGain = gain;
  }
  if (index < 1 || index > patternCapacity) throw Failure(FailureKind::subscriptOutOfRange);
  table.values[thetaColumn][index] = number(layout.theta);
  table.values[verticalColumn][index] = number(layout.vertical);
  table.values[horizontalColumn][index] = number(layout.horizontal);
  table.values[phiColumn][index] = number(layout.phi);
  table.thetaStart = table.values[thetaColumn][1];
  if (patternLine && index == table.patternLines + 1) {
    for (const auto& [gain, field] : gainFields) {
      table.gains[static_cast<int>(gain)][index] = number(layout.*field);
    }
    table.patternLines = index;
  }
}

float summarisePattern(PatternTable& table) {
  const platform::Routine routine{"summarisePattern"};
  const auto& theta = table.values[thetaColumn];
  const auto& vertical = table.values[verticalColumn];
  const auto& horizontal = table.values[horizontalColumn];
  table.fieldPeak = 0;
  table.thetaMax = 0;
  table.thetaStep = theta[2] - theta[1];
  for (int i = 1; i <= summaryIndices; ++i) {
    if (theta[i] > table.thetaMax) table.thetaMax = theta[i];
    if (vertical[i] > table.fieldPeak) table.fieldPeak = vertical[i];
    if (horizontal[i] > table.fieldPeak) table.fieldPeak = horizontal[i];
  }
  if (table.fieldPeak == 0) throw Failure(FailureKind::divisionByZero);
  // A peak near the bottom of the single range leaves no finite scale.
  const float plotScale = 200.0f / table.fieldPeak;
  if (!std::isfinite(plotScale)) throw Failure(FailureKind::overflow);
  return plotScale;
}

}  // namespace nec
