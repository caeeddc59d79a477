#pragma once
// The column layout of a NEC output listing: every landmark text, column
// range and skip count that the pattern and structure readers use, as data.
// The readers hold no column of their own; a second listing layout is a
// second instance of ListingLayout, not a second copy of the readers.

#include <array>
#include <string>
#include <string_view>

namespace nec {

// A fixed-column field of a line: the characters start .. start + width - 1,
// columns counted from 1 (platform::fixedField).
struct Field {
  int start = 0;
  int width = 0;
};

// A line the readers look for by comparing a field with a text, exactly and
// with case.
struct Landmark {
  Field field;
  std::string_view text;
  // false: the field must hold exactly the text, so a line that ends inside
  // the field does not match, nor does one whose field is longer than the
  // text. true: the text may stand anywhere within the field, and a line
  // shorter than the field is searched as far as it goes.
  bool anywhereInField = false;
};

bool matches(const Landmark& landmark, std::string_view line);

// How the characters of a field become a number. Both ignore blanks inside
// the number and read a field without one as 0.
enum class NumberRule {
  // The longest leading number; whatever follows it is passed over.
  leadingNumber,
  // The same, but a field whose characters form more than one word holds no
  // number. A layout that prints every value blank-separated in its own
  // column needs it where a label and its value share a value's column
  // ("TOTAL RUN TIME: 50 msec" under the gain): that is text, not a value.
  singleWord,
};

// The characters of a field of a line (shorter when the line ends inside
// it), and the number they hold under `rule`: as read, and stored in single
// precision (beyond the single range is "Overflow").
std::string_view textOf(std::string_view line, Field field);
double valueOf(std::string_view line, Field field, NumberRule rule);
float numberOf(std::string_view line, Field field, NumberRule rule);

struct ListingLayout {
  std::string_view name;
  // A line before a reader's first landmark that contains this text marks a
  // listing in this layout (layoutAnnouncedBy); empty for the layout that a
  // listing has unless told otherwise.
  std::string_view signature;
  // How every numeric field of the listing is read.
  NumberRule numbers = NumberRule::leadingNumber;

  // The framed heading that opens the sections of each frequency, just
  // above its frequency line: a listing of several frequencies has one for
  // each.
  Landmark frequencyHeading;
  // The pattern reader: the frequency line, its text and the wavelength text of the
  // line after it; the frequency's value and unit within the line.
  Landmark frequencyLine;
  Field frequencyText;
  Field frequencyValue;
  Field wavelengthText;
  // The antenna-input-parameter heading; the impedance stands on the
  // `impedanceLine`-th line after it.
  Landmark inputParameterHeading;
  int impedanceLine = 0;
  Field resistanceText;
  Field reactanceText;
  // The pattern heading and the columns of a pattern line.
  Landmark patternHeading;
  Field theta;           // row thetaColumn
  Field phi;             // row phiColumn
  Field gain;            // the vertical gain, dBi; its largest value is peakGain
  Field horizontalGain;  // dBi
  Field totalGain;       // dBi
  Field vertical;        // row verticalColumn
  Field horizontal;      // row horizontalColumn

  // The structure reader: the segmentation section and the columns of a segment line.
  Landmark segmentationHeading;
  int linesAfterSegmentationHeading = 0;
  Field centreX;
  Field centreY;
  Field centreZ;
  Field segmentLength;
  Field alpha;  // orientation angles, degrees
  Field beta;
  Field radius;
  Field tag;
  // The echo of the excitation card, skipped to before the currents.
  Landmark excitationEcho;
  // The current section and the columns of a current line.
  Landmark currentHeading;
  int linesAfterCurrentHeading = 0;
  Field currentMagnitude;
  Field currentPhase;
};

// The column layout of the Fortran NEC-2 listing.
inline constexpr ListingLayout classicLayout{
    .name = "classic NEC-2",
    .signature = {},

    .frequencyHeading = {{34, 33}, "- - - - - - FREQUENCY - - - - - -"},
    .frequencyLine = {{37, 9}, "FREQUENCY"},
    .frequencyText = {37, 28},
    .frequencyValue = {47, 18},  // after "FREQUENCY="
    .wavelengthText = {37, 32},
    .inputParameterHeading = {{49, 20}, "ANTENNA INPUT PARAME"},
    .impedanceLine = 4,
    .resistanceText = {62, 11},
    .reactanceText = {73, 12},
    .patternHeading = {{1, 9}, "DEGREES", true},
    .theta = {1, 9},
    .phi = {10, 8},
    .gain = {18, 11},
    .horizontalGain = {29, 8},
    .totalGain = {37, 8},
    .vertical = {75, 15},
    .horizontal = {100, 14},

    // 34 characters from column 34 hold the 33 of the text only when the
    // line ends right after it, at column 66.
    .segmentationHeading = {{34, 34}, "- - - - SEGMENTATION DATA - - - -"},
    .linesAfterSegmentationHeading = 8,
    .centreX = {8, 9},
    .centreY = {18, 9},
    .centreZ = {28, 9},
    .segmentLength = {38, 9},
    .alpha = {48, 10},
    .beta = {58, 10},
    .radius = {69, 9},
    .tag = {95, 6},
    .excitationEcho = {{27, 2}, "EX"},
    // Characters after column 62 do not matter.
    .currentHeading = {{30, 33}, "- - - CURRENTS AND LOCATION - - -"},
    .linesAfterCurrentHeading = 6,
    .currentMagnitude = {74, 11},
    .currentPhase = {86, 8},
};

// The layout of the listings of nec2c, the C translation of NEC-2 that Linux
// distributions ship: other headings and columns, fewer heading lines, and
// every value in a printf field of its own, blank-separated from the next.
inline constexpr ListingLayout nec2cLayout{
    .name = "nec2c",
    .signature = "NUMERICAL ELECTROMAGNETICS CODE (nec2c)",
    // Its trailer lines put a card number or the run time under the gain.
    .numbers = NumberRule::singleWord,

    .frequencyHeading = {{32, 28}, "--------- FREQUENCY --------"},
    .frequencyLine = {{33, 9}, "FREQUENCY"},
    .frequencyText = {33, 28},
    .frequencyValue = {44, 17},  // after "FREQUENCY :"
    .wavelengthText = {33, 32},
    .inputParameterHeading = {{35, 20}, "ANTENNA INPUT PARAME"},
    .impedanceLine = 3,
    // The resistance is printed in columns 61 to 71: from column 62 a
    // negative one would lose its sign.
    .resistanceText = {61, 11},
    .reactanceText = {73, 12},
    .patternHeading = {{1, 9}, "DEGREES", true},
    .theta = {1, 8},
    .phi = {9, 10},
    .gain = {19, 10},
    .horizontalGain = {29, 9},
    .totalGain = {38, 9},
    .vertical = {76, 12},
    .horizontal = {98, 12},

    // As in the classic layout, the line must end right after the text.
    .segmentationHeading = {{32, 40}, "---------- SEGMENTATION DATA ----------"},
    .linesAfterSegmentationHeading = 5,
    .centreX = {8, 9},
    .centreY = {18, 9},
    .centreZ = {28, 9},
    .segmentLength = {38, 9},
    .alpha = {48, 10},
    .beta = {58, 10},
    .radius = {69, 9},
    .tag = {95, 6},
    .excitationEcho = {{21, 2}, "EX"},
    .currentHeading = {{28, 39}, "-------- CURRENTS AND LOCATION --------"},
    .linesAfterCurrentHeading = 4,
    .currentMagnitude = {76, 12},
    .currentPhase = {88, 9},
};

// Every layout the readers know, the default first. A reader starts in the
// layout it is given and, while it looks for its first landmark, changes to
// the layout whose signature a line carries.
inline constexpr std::array<const ListingLayout*, 2> knownLayouts{&classicLayout, &nec2cLayout};

// The known layout whose (non-empty) signature `line` contains, or `current`
// when the line carries none.
const ListingLayout& layoutAnnouncedBy(std::string_view line, const ListingLayout& current);

}  // namespace nec
