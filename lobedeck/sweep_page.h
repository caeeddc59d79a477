#pragma once
// The sweep page of key 4, for a listing of several frequencies: the feed
// point's resistance, reactance and SWR against frequency on one screen of
// the plot mode, the chosen frequency marked and the smallest SWR named.
// P prints it as the plot is printed, Z asks for the reference impedance of
// the SWR, any other key leaves.

#include <string>
#include <vector>

#include "nec/listing.h"
#include "platform/console.h"

namespace lobedeck {

// What the page starts with: SWR against 50 ohms.
inline constexpr double defaultReferenceImpedance = 50;

// The standing-wave ratio of the impedance r + jx against the real
// reference z0: (1 + |G|) / (1 - |G|), G = (Z - z0) / (Z + z0); infinite
// where |G| is 1 or more (no positive resistance).
double standingWaveRatio(double resistance, double reactance, double referenceImpedance);

// "SWR MIN 1.36 AT 146.000 MHz": the smallest SWR of the frequencies with an
// impedance, and the first frequency where it stands.
std::string smallestSwrText(const nec::FrequencyIndex& frequencies, double referenceImpedance);

// Draws the page for frequency `chosen`, the SWR against
// `referenceImpedance`, with its prompt row; the plot mode is selected.
void drawSweepPage(platform::Console& console, const nec::FrequencyIndex& frequencies, int chosen,
                   double referenceImpedance);

// Runs the page until a key other than P, p, Z and z; Z changes
// `referenceImpedance` (a positive number; anything else leaves it and
// says so). Returns in the text mode.
void showSweepPage(platform::Console& console, const nec::FrequencyIndex& frequencies, int chosen,
                   double& referenceImpedance);

}  // namespace lobedeck
