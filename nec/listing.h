#pragma once
// A NEC output listing as the readers take it: line by line in the layout
// its banner announces, one frequency at a time. A listing computed over
// several frequencies (an FR card of several steps) prints its opening part
// (comments, structure, segmentation, the cards) once, then the sections of
// each frequency, each opened by the framed heading "FREQUENCY". The readers
// see the first frequency of such a listing exactly as they see the listing
// of that frequency alone, and any other frequency through its cut
// (listingOf): the opening part and that frequency's sections.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nec/layout.h"
#include "platform/textfile.h"

namespace nec {

// The frequencies a listing may hold.
inline constexpr int frequencyCapacity = 10000;

// One frequency of a listing: where its sections start, and what the
// result block and the sweep page name it by, as the pattern reader would
// take them from the listing of that frequency alone.
struct ListedFrequency {
  std::uint64_t start = 0;  // offset of its framed heading in the file
  std::string frequency;    // as the listing prints it ("2.8500E+01 MHz"); empty without its line
  std::optional<double> megahertz;
  // The feed point's impedance in ohms; none when the frequency has no
  // input-parameter block or the listing prints no number there (NaN).
  std::optional<double> resistance;
  std::optional<double> reactance;
};

// The frequencies of the listing `fileName`, in the order of the listing:
// one for a listing without the framed heading or with one.
struct FrequencyIndex {
  std::string fileName;
  std::vector<ListedFrequency> frequencies;
  std::optional<platform::TextBytes> memory;  // the listing's bytes, when it is read from memory

  int count() const { return static_cast<int>(frequencies.size()); }
  const ListedFrequency& at(int number) const {
    return frequencies[static_cast<std::size_t>(number - 1)];
  }
};

// The listing of frequency `number` (1 to count) alone: the opening part,
// up to the first frequency's framed heading, and that frequency's sections
// up to the next framed heading (the last frequency keeps the closing
// lines). For a listing of one frequency, the whole file.
platform::TextSource listingOf(const FrequencyIndex& index, int number);

// "28.500 MHz (3 of 5)": the frequency shown, for a window's title; empty for
// a listing of one frequency.
std::string frequencyTitle(const FrequencyIndex& index, int number);

// The lines of a listing for its readers. The layout is the one given until
// a line of the banner (before the first framed section heading) announces
// another. The listing ends at the end of the file, or at the framed
// heading of a second frequency: a reader takes the first frequency of a
// listing of several as the listing of that frequency alone. Every line read
// is noted for the frequency index.
class ListingReader {
 public:
  // Opens the file: "File not found", "Bad file name or number".
  ListingReader(const platform::TextSource& source, const ListingLayout& layout);

  const ListingLayout& layout() const { return *layout_; }
  bool atEnd();
  // The next line; at the end, "Input past end of file".
  std::string readLine();

  // Reads on to the end of the file and gives every frequency it holds; more
  // than frequencyCapacity is "Subscript out of range".
  FrequencyIndex frequencies();

 private:
  // How far the reading of one frequency's results has come, in the steps of
  // the pattern reader: its frequency line, the line after it, the
  // input-parameter heading and the impedance line.
  struct ResultsScan {
    enum class Step { frequencyLine, wavelengthLine, inputHeading, impedanceLine, done };
    Step step = Step::frequencyLine;
    int linesToImpedance = 0;
    ListedFrequency found;

    void see(std::string_view line, const ListingLayout& layout);
  };

  // Reads the next line of the file, follows the banner and notes the line.
  std::string take();
  void note(std::string_view line, std::uint64_t offset);

  platform::TextFileReader file_;
  platform::TextSource source_;
  const ListingLayout* layout_;
  bool inBanner_ = true;
  std::optional<std::string> ahead_;  // a line read to see whether the listing ends there
  bool ended_ = false;                // at the framed heading of the second frequency

  std::vector<ListedFrequency> frequencies_;  // those before the present one
  int headings_ = 0;
  ResultsScan scan_;     // of the present frequency
  ResultsScan opening_;  // as the opening part left it, where every frequency's scan starts
};

// Reads lines until one matches `landmark` and returns it; the end before it
// is "Input past end of file".
std::string readToLandmark(ListingReader& listing, const Landmark& landmark);

// The same for the landmark `which` of the layout in force, which the banner
// may change while the search goes on: a reader's first landmark.
std::string readToFirstLandmark(ListingReader& listing, Landmark ListingLayout::*which);

// Every frequency of the listing, in a pass of its own.
FrequencyIndex indexFrequencies(const platform::TextSource& listing);

// Reads a frequency of the listing (a file name, or bytes) with `read`, which reads what
// it is given (and, given an index, goes on to fill it in the same pass) and
// throws its failures. Frequency `wanted`, or the last when the listing
// holds fewer; frequency 1 is read from the whole file, every frequency
// noted in `index` on the way. When frequency 1 is wanted and does not read
// while the listing holds others, the first of them that reads is taken: a
// sweep opens although its first frequency is broken. Returns the number of
// the frequency read; when none reads, the wanted one's failure.
using FrequencyReading =
    std::function<void(const platform::TextSource& listing, FrequencyIndex* index)>;
int readFrequency(const platform::TextSource& listing, int wanted, FrequencyIndex& index,
                  const FrequencyReading& read);

}  // namespace nec
