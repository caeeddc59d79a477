#pragma once
// The run of a stand-alone viewer program: the structure of the file named on
// the command line, shown until Esc ends the program, and shown again from
// the file each time it is saved; a program that shows its file in two ways
// switches between them with the key E. The programs differ by their
// StandAloneProgram only.

#include <span>
#include <string>
#include <string_view>

#include "nec/listing.h"
#include "nec/structure.h"
#include "platform/console.h"
#include "viewer3d/setup.h"

namespace viewer3d {

// Reads the structure of `file` (a file, or one frequency of a listing);
// given `frequencies`, a reader of listings notes there every frequency of
// the file in the same pass. Its failures end the program.
using StructureReader = nec::WireList (*)(const platform::TextSource& file,
                                          nec::FrequencyIndex* frequencies);

// What the window's title says of a view (Console::nameView), given its
// structure and that of the view that E shows next, or none where there is
// no other view or its structure cannot be read.
using ViewName = std::string (*)(const nec::WireList& shown, const nec::WireList* next);

// One way of showing the file: its setup, the reader of its structure and,
// where a program has more than one, its name.
struct FileView {
  const ViewerSetup& setup;
  StructureReader read;
  ViewName name = nullptr;
};

// What sets one stand-alone viewer program apart from the other.
struct StandAloneProgram {
  std::string_view usageLine;  // written when no file is named
  // The first opens; E (a character, in either case) shows the next, after
  // the last the first again.
  std::span<const FileView> views;
  // Whether its files are NEC listings, which may hold several frequencies.
  bool readsFrequencies = false;
};

// Reports in English. The view mode; the file name is the command tail
// without its leading blanks, its case kept (the file opener finds a unique
// match ignoring case); an empty one writes the program's usage line at the
// top left and goes on to the reader, which refuses it. Then the first view
// until Esc, which writes two line ends and ends the run with the "STOP"
// report. Every view reads the file at the start and at each reload; a view
// whose reading fails ends the program with that failure when it is to be
// shown. E shows the next view as a fresh start of it shows it after the
// keys so far; a reload keeps the view shown. Of a listing of several
// frequencies, the first one (or the first that reads) is shown, and F asks
// for another: the prompt where the segment-number prompt stands, then the
// views of that frequency as a fresh start of its own listing shows them
// after the same keys, or its failure report and after a key the frequency
// before. Returns the exit status: 0 after Esc, 1 after a failure report.
int runStandAloneViewer(platform::Console& console, std::string_view commandTail,
                        const StandAloneProgram& program);

}  // namespace viewer3d
