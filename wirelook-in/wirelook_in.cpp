#include "wirelook-in/wirelook_in.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "nec/geometry.h"
#include "platform/failure.h"
#include "platform/filenames.h"
#include "platform/report.h"
#include "platform/textfile.h"
#include "viewer3d/standalone.h"
#include "wirelook-in/cards.h"

namespace wirelook_in {

namespace {

constexpr std::string_view usageLine = "Usage: wirelook FILE, where FILE is NEC input file";
constexpr std::string_view flattenUsageLine =
    "Usage: wirelook-in --flatten FILE, where FILE is NEC input file";
constexpr std::string_view expandedOption = "--expanded";

// A deck is one structure, whichever way it is shown.
nec::WireList readWritten(const platform::TextSource& deck, nec::FrequencyIndex* /*frequencies*/) {
  return readCardFile(deck.name);
}

nec::WireList readExpanded(const platform::TextSource& deck, nec::FrequencyIndex* /*frequencies*/) {
  return nec::wireListOf(nec::readGeometry(deck.name));
}

std::string allSegments(const nec::WireList& segments) {
  return segments.count == 1 ? "1 segment" : "all " + std::to_string(segments.count) + " segments";
}

// Whether the segments are just the cards cut into their segments: each
// card's segments in turn, with its tag, from its first end to its second.
bool cutFromTheCards(const nec::WireList& cards, const nec::WireList& segments) {
  int next = 1;
  for (int card = 1; card <= cards.count; ++card) {
    const nec::WireSegment& wire = cards.at(card);
    if (wire.segmentCount <= 0) continue;
    const int last = next + wire.segmentCount - 1;
    if (last > segments.count) return false;
    const nec::WireSegment& first = segments.at(next);
    const nec::WireSegment& end = segments.at(last);
    if (first.tag != wire.tag || end.tag != wire.tag || first.x1 != wire.x1 ||
        first.y1 != wire.y1 || first.z1 != wire.z1 || end.x2 != wire.x2 || end.y2 != wire.y2 ||
        end.z2 != wire.z2) {
      return false;
    }
    next = last + 1;
  }
  return next - 1 == segments.count;
}

// "cards as written", and when the geometry cards build more than that,
// how many segments E shows.
std::string nameWrittenView(const nec::WireList& cards, const nec::WireList* segments) {
  std::string name = "cards as written";
  if (segments != nullptr && !cutFromTheCards(cards, *segments)) {
    name += " (E: " + allSegments(*segments) + ")";
  }
  return name;
}

std::string nameExpandedView(const nec::WireList& segments, const nec::WireList* cards) {
  return allSegments(segments) + (cards != nullptr ? " (E: cards as written)" : "");
}

constexpr viewer3d::FileView writtenView{viewerSetup, readWritten, nameWrittenView};
constexpr viewer3d::FileView expandedView{expandedSetup, readExpanded, nameExpandedView};

constexpr std::array writtenFirst{writtenView, expandedView};
constexpr std::array expandedFirst{expandedView, writtenView};

constexpr viewer3d::StandAloneProgram deckViewer{usageLine, writtenFirst};
constexpr viewer3d::StandAloneProgram expandedDeckViewer{usageLine, expandedFirst};

// The tail after the word `option` at its start, or nothing.
std::optional<std::string_view> afterOption(std::string_view commandTail, std::string_view option) {
  const std::string_view tail =
      commandTail.substr(std::min(commandTail.size(), commandTail.find_first_not_of(' ')));
  if (!tail.starts_with(option)) return std::nullopt;
  const std::string_view rest = tail.substr(option.size());
  if (!rest.empty() && rest.front() != ' ') return std::nullopt;
  return rest;
}

}  // namespace

int runWirelookIn(platform::Console& console, std::string_view commandTail) {
  if (const auto deck = afterOption(commandTail, expandedOption)) {
    return viewer3d::runStandAloneViewer(console, *deck, expandedDeckViewer);
  }
  return viewer3d::runStandAloneViewer(console, commandTail, deckViewer);
}

int flattenDeck(std::string_view commandTail, std::ostream& out, std::ostream& errors) {
  try {
    const platform::Routine routine{"flattenDeck"};
    const std::string fileName = platform::fileNameFrom(commandTail);
    if (fileName.empty()) errors << flattenUsageLine << '\n';
    nec::writeFlatDeck(fileName, nec::readGeometry(fileName), out);
    out.flush();
    if (!out) throw platform::Failure(platform::FailureKind::diskFull);
    return 0;
  } catch (const platform::Failure& failure) {
    errors << platform::failureReport(failure, platform::Language::english) << '\n' << std::flush;
    return 1;
  }
}

}  // namespace wirelook_in
