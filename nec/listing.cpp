/*
 * Reads NEC listings that may hold several frequencies as if each frequency stood alone.
 * ListingReader hands out the opening part and frequency 1 only, switching layout on a banner
 * signature, while noting every line it reads to record where each frequency heading starts and
 * the frequency and impedance after it. frequencies() reads the rest into a FrequencyIndex.
 * listingOf joins the opening part with one frequency's section, and readFrequency reads frequency
 * 1 first, then the wanted one, trying others when frequency 1 fails.
 */
#include "nec/listing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/failure.h"
#include "platform/numbers.h"

namespace nec {

namespace {

using platform::Failure;
using platform::FailureKind;

// Whether `line` is a section heading ("- - - - COMMENTS - - - -" in the
// classic layout, "------- COMMENTS -------" in nec2c's): both layouts frame
// every heading in dashes, and no line of their banners begins with one.
bool isSectionHeading(std::string_view line) {
  const auto first = line.find_first_not_of(" \t");
  return first != std::string_view::npos && line[first] == '-';
}

std::string withoutBlanksAround(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  // A non-blank character exists here, so find_last_not_of cannot give npos: "  7.5 MHz " gives
  // "7.5 MHz".
  return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// The number a field of a line holds where it begins, or none: a field
// without one, NaN, or beyond the double range.
std::optional<double> numberIn(std::string_view line, Field field) {
  const std::string_view text = textOf(line, field);
  // numericField reads a field without a number as 0; here such a field is no value instead.
  if (!platform::holdsNumber(text)) return std::nullopt;
  const double value = platform::numericField(text);
  return std::isfinite(value) ? std::optional(value) : std::nullopt;
}

}  // namespace

platform::TextSource listingOf(const FrequencyIndex& index, int number) {
  const platform::TextSource whole =
      index.memory ? platform::TextSource::inMemory(index.fileName, *index.memory)
                   : platform::TextSource(index.fileName);
  // With one frequency or none, the whole listing already is that frequency's listing.
  if (index.count() < 2) return whole;
  const std::uint64_t end =
      number < index.count() ? index.at(number + 1).start : platform::ByteRange{}.end;
  if (number == 1) return whole.cut({{0, end}});
  // With headings at bytes 1000, 5000 and 9000, number 2 gives bytes 0 to 1000 and then 5000 to
  // 9000.
  return whole.cut({{0, index.at(1).start}, {index.at(number).start, end}});
}

std::string frequencyTitle(const FrequencyIndex& index, int number) {
  if (index.count() < 2) return {};
  const std::optional<double> megahertz = index.at(number).megahertz;
  char text[96];
  if (megahertz) {
    // For example "14.200 MHz (2 of 3)"; without a readable frequency, "frequency 2 of 3".
    std::snprintf(text, sizeof text, "%.3f MHz (%d of %d)", *megahertz, number, index.count());
  } else {
    std::snprintf(text, sizeof text, "frequency %d of %d", number, index.count());
  }
  return text;
}

void ListingReader::ResultsScan::see(std::string_view line, const ListingLayout& layout) {
  switch (step) {
    case Step::frequencyLine:
      if (!matches(layout.frequencyLine, line)) return;
      found.frequency = withoutBlanksAround(textOf(line, layout.frequencyValue));
      found.megahertz = numberIn(line, layout.frequencyValue);
      step = Step::wavelengthLine;
      return;
    case Step::wavelengthLine:
      step = Step::inputHeading;
      return;
    case Step::inputHeading:
      if (!matches(layout.inputParameterHeading, line)) return;
      linesToImpedance = layout.impedanceLine;
      step = Step::impedanceLine;
      return;
    case Step::impedanceLine:
      // With impedanceLine 4 the count falls to 3, 2 and 1 on the next three lines and reaches 0
      // on the fourth line after the heading, the one read.
      if (--linesToImpedance > 0) return;
      found.resistance = numberIn(line, layout.resistanceText);
      found.reactance = numberIn(line, layout.reactanceText);
      step = Step::done;
      return;
    case Step::done:
      return;
  }
}

ListingReader::ListingReader(const platform::TextSource& source, const ListingLayout& layout)
    : file_(source), source_(source), layout_(&layout) {}

std::string ListingReader::take() {
  // The offset is taken before the read, so a heading's recorded start is that of its own line.
  const std::uint64_t offset = file_.offset();
  std::string line = file_.readLine();
  // The first section heading ends the banner; after it the layout stays fixed.
  inBanner_ = inBanner_ && !isSectionHeading(line);
  if (inBanner_) layout_ = &layoutAnnouncedBy(line, *layout_);
  note(line, offset);
  return line;
}

// A frequency's results are scanned from where the opening part left the
// scan, as in the listing of that frequency alone.
void ListingReader::note(std::string_view line, std::uint64_t offset) {
  if (matches(layout_->frequencyHeading, line)) {
    if (headings_ == 0) {
      opening_ = scan_;
    } else {
      // headings_ counts the earlier headings, so the throw comes at heading frequencyCapacity +
      // 1.
      if (headings_ >= frequencyCapacity) throw Failure(FailureKind::subscriptOutOfRange);
      frequencies_.push_back(std::move(scan_.found));
      scan_ = opening_;
    }
    ++headings_;
    // From the second heading on, readLine sees the end, so readers get only the opening part and
    // frequency 1.
    ended_ = ended_ || headings_ == 2;
    scan_.found.start = offset;
  }
  scan_.see(line, *layout_);
}

bool ListingReader::atEnd() {
  // A line held ahead has already been noted; if it was the second heading, it is never handed
  // out.
  if (ended_ || ahead_) return ended_;
  if (file_.atEnd()) return true;
  ahead_ = take();
  return ended_;
}

std::string ListingReader::readLine() {
  if (atEnd()) throw Failure(FailureKind::inputPastEnd);
  std::string line = std::move(*ahead_);
  ahead_.reset();
  return line;
}

FrequencyIndex ListingReader::frequencies() {
  while (!file_.atEnd()) take();
  FrequencyIndex index{source_.name, std::move(frequencies_), source_.memory};
  // The frequency still being scanned when the file ends is the last one.
  index.frequencies.push_back(std::move(scan_.found));
  return index;
}

std::string readToLandmark(ListingReader& listing, const Landmark& landmark) {
  std::string line;
  do {
    // When the landmark never comes, readLine throws "Input past end of file".
    line = listing.readLine();
  } while (!matches(landmark, line));
  return line;
}

std::string readToFirstLandmark(ListingReader& listing, Landmark ListingLayout::*which) {
  std::string line;
  do {
    line = listing.readLine();
  } while (!matches(listing.layout().*which, line));
  return line;
}

FrequencyIndex indexFrequencies(const platform::TextSource& listing) {
  const platform::Routine routine{"indexFrequencies"};
  ListingReader reader(listing, classicLayout);
  return reader.frequencies();
}

namespace {

// After frequency 1 of `listing` failed with `first`: the wanted one, or
// for frequency 1 the first of the others that reads.
int readAfterFailure(const platform::TextSource& listing, int wanted, FrequencyIndex& index,
                     const FrequencyReading& read, const Failure& first) {
  FrequencyIndex found;
  try {
    found = indexFrequencies(listing);
  } catch (const Failure&) {
    // A failure to index is not reported; the caller sees the failure of frequency 1.
    throw first;
  }
  if (found.count() < 2) throw first;
  const int number = std::min(wanted, found.count());
  if (number > 1) {
    // For a wanted number above 1, a failure reading that frequency propagates.
    read(listingOf(found, number), nullptr);
    index = std::move(found);
    return number;
  }
  // When frequency 1 was wanted, the first later frequency that reads takes its place, and its
  // number is returned.
  for (int candidate = 2; candidate <= found.count(); ++candidate) {
    try {
      read(listingOf(found, candidate), nullptr);
    } catch (const Failure&) {
      continue;
    }
    index = std::move(found);
    return candidate;
  }
  throw first;
}

}  // namespace

int readFrequency(const platform::TextSource& listing, int wanted, FrequencyIndex& index,
                  const FrequencyReading& read) {
  FrequencyIndex found;
  try {
    read(listing, &found);
  } catch (const Failure& failure) {
    return readAfterFailure(listing, wanted, index, read, failure);
  }
  // Wanting 5 of 3 frequencies gives 3; wanting 0 gives 1.
  const int number = std::max(1, std::min(wanted, found.count()));
  // `index` is replaced only after every read has succeeded.
  if (number > 1) read(listingOf(found, number), nullptr);
  index = std::move(found);
  return number;
}

}  // namespace nec
