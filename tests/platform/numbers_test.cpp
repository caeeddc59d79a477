/*
 * Checks the number writing and reading functions against fixed tables of cases: freeForm and
 * freeFormInteger write a value with a sign position and a trailing blank, pictureForm lays digits
 * under a picture, fixedField cuts columns from a text, numericField reads the longest number at
 * the start of a text, holdsNumber tells whether a text begins with one, and toInteger and
 * toSingle narrow a double or fail with an overflow. Each table test loops with EXPECT_EQ and
 * streams its input into the message, so one wrong case shows without hiding the rest. One test
 * compares numericField bit for bit with strtod on random texts from a fixed seed, so any mismatch
 * recurs on every run.
 */
#include "platform/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "tests/support/failure.h"

namespace platform {
namespace {

// Named so that the tables can list infinity and NaN as plain values; NaN appears only as an
// input, since EXPECT_EQ against NaN can never pass.
constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

struct FreeFormCase {
  float value;
  std::string_view text;
};

// A sign position (blank or minus) leads and one blank follows every text; negative zero writes as
// " 0 ". An exponent form begins at 1E+07 and below .01: 9999999 stays " 9999999 " but 10000000
// gives " 1E+07 ", and 0.01 gives " .01 " but 0.001 gives " 1E-03 ".
constexpr FreeFormCase freeFormCases[] = {
    {0.0f, " 0 "},
    {-0.0f, " 0 "},
    {-2.5f, "-2.5 "},
    {0.5f, " .5 "},
    {-0.05f, "-.05 "},
    {7.25f, " 7.25 "},
    {100.0f, " 100 "},
    {123.456f, " 123.456 "},
    {-999.999f, "-999.999 "},
    {1.0f / 3.0f, " .3333333 "},
    {2.0f / 3.0f, " .6666667 "},
    {1234567.0f, " 1234567 "},
    {9999999.0f, " 9999999 "},
    {10000000.0f, " 1E+07 "},
    {12500000.0f, " 1.25E+07 "},
    {-16777216.0f, "-1.677722E+07 "},
    {3.4e38f, " 3.4E+38 "},
    {0.01f, " .01 "},
    {0.0125f, " .0125 "},
    {0.001f, " 1E-03 "},
    {-0.0012345f, "-1.2345E-03 "},
    {1e-30f, " 1E-30 "},
    {std::numeric_limits<float>::infinity(), " Inf "},
    {-std::numeric_limits<float>::infinity(), "-Inf "},
    {std::numeric_limits<float>::quiet_NaN(), " NaN "},
};

TEST(FreeForm, WritesSignDigitsAndTrailingBlank) {
  for (const FreeFormCase& c : freeFormCases) {
    EXPECT_EQ(freeForm(c.value), c.text) << "value " << c.value;
  }
}

// The two ends of the 16-bit range show that the full width is written, with no cutting.
TEST(FreeForm, WritesIntegersWithSignPosition) {
  const struct {
    std::int16_t value;
    std::string_view text;
  } cases[] = {{0, " 0 "}, {7, " 7 "}, {-12, "-12 "}, {32767, " 32767 "}, {-32768, "-32768 "}};
  for (const auto& c : cases) EXPECT_EQ(freeFormInteger(c.value), c.text) << "value " << c.value;
}

struct PictureCase {
  std::string_view picture;
  double value;
  std::string_view text;
};

// A value too wide for its picture is written whole after a %, as 12345 under "####" gives
// "%12345"; 9999.6 rounds to 10000 first and so overflows too. The exact half 2.25 goes down to
// 2.2, while 2.35, stored slightly above the half, goes up to 2.4; -0.04 rounds to a zero written
// without a minus.
constexpr PictureCase pictureCases[] = {
    {"####", 12.4, "  12"},
    {"####", -5, "  -5"},
    {"####", 0, "   0"},
    {"####", 0.4, "   0"},
    {"####", 12345, "%12345"},
    {"####", -1234, "%-1234"},
    {"####", 9999.6, "%10000"},
    {" ###", 7, "   7"},
    {" ###", 999, " 999"},
    {" ###", 1000, " %1000"},
    {"#.######", 0.5, "0.500000"},
    {"#.######", -0.5, "-.500000"},
    {"#.######", 12.3, "%12.300000"},
    {"###.###", 0.909091, "  0.909"},
    {"###.###", -0.909091, " -0.909"},
    {"#####.###", 1.375, "    1.375"},
    {"#####.###", -1.375, "   -1.375"},
    {" ###.####", -12.5, " -12.5000"},
    {" ###.####", -2.5, "  -2.5000"},
    {"####.#", 0.04, "   0.0"},
    {"####.#", -0.04, "   0.0"},
    {"####.#", 2.25, "   2.2"},
    {"####.#", 2.35, "   2.4"},
    {"####.#", 1e20, "%100000000000000000000.0"},
    {".##", 0.5, ".50"},
    {"###.", 2, "  2."},
    {"(##)", 5, "( 5)"},
};

TEST(PictureForm, PlacesDigitsUnderThePicture) {
  for (const PictureCase& c : pictureCases) {
    EXPECT_EQ(pictureForm(c.picture, c.value), c.text)
        << "picture \"" << c.picture << "\" value " << c.value;
  }
}

// Columns count from 1. A width running past the end keeps what is there (start 7, width 5 gives
// "GH"), a start past the end gives "", and start 0 spends one column of the width before the
// text, so width 3 yields "AB".
TEST(FixedField, CutsColumnsCountedFromOne) {
  const struct {
    int start;
    int width;
    std::string_view field;
  } cases[] = {
      {1, 3, "ABC"}, {3, 2, "CD"}, {8, 1, "H"}, {7, 5, "GH"},
      {9, 2, ""},    {20, 3, ""},  {2, 0, ""},  {0, 3, "AB"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fixedField("ABCDEFGH", c.start, c.width), c.field)
        << "start " << c.start << " width " << c.width;
  }
  EXPECT_EQ(fixedField("", 1, 5), "");
}

struct NumericCase {
  std::string_view text;
  double value;
};

// Blanks inside a number are skipped (" - 4 . 2 5 " reads -4.25, "1.5 2" reads 1.52), D works as
// E, and an exponent without digits is dropped ("1e+" reads 1). Reading stops at the first
// character that cannot go on, NaN, inf and hex give 0, and overflow gives a signed infinity.
constexpr NumericCase numericCases[] = {
    {"1.5 2", 1.52},
    {"-3E2", -300},
    {"12abc", 12},
    {"abc", 0},
    {"", 0},
    {"NaN", 0},
    {"inf", 0},
    {"0x1A", 0},
    {".", 0},
    {"-", 0},
    {"--1", 0},
    {"1E", 1},
    {"1e+", 1},
    {" - 4 . 2 5 ", -4.25},
    {"\t7\r\n", 7},
    {"+5", 5},
    {".5", 0.5},
    {"5.", 5},
    {"1.2.3", 1.2},
    {"2D3", 2000},
    {"2d-3", 0.002},
    {"1.5E3.2", 1500},
    {"1,5", 1},
    {"12;3", 12},
    {"0.000000000000000000000000000000000000000000001e40", 1e-5},
    {"1E400", infinity},
    {"-1e400", -infinity},
    {"1e-400", 0},
    {"1e99999999999999999999", infinity},
    // At the ends of the double's range: the largest double, the first text
    // that rounds beyond it, the smallest subnormal and what rounds below it.
    {"1.7976931348623157e308", 1.7976931348623157e308},
    {"1.7976931348623159e308", infinity},
    {"4.9e-324", 4.9406564584124654e-324},
    {"2.4703282292062328e-324", 4.9406564584124654e-324},
    {"2.4703282292062327e-324", 0},
    // Where a number is read at once, and just beyond: 15 significant
    // digits and powers of ten up to 22 each way.
    {"123456789012345", 123456789012345.0},
    {"1234567890123456789", 1234567890123456789.0},
    {"9007199254740993", 9007199254740992.0},  // 2^53 + 1 rounds to the even neighbour
    {"0.000123456789012345", 0.000123456789012345},
    {"4.5e22", 4.5e22},
    {"4.5e23", 4.5e23},
    {"4.5e-22", 4.5e-22},
    {"4.5D-23", 4.5e-23},
    {"1000000000000000000000000", 1e24},
    {"0.00000000000000000000000000000000000000000000000000000000000000000000000001e-300", 0},
};

TEST(NumericField, TakesTheLongestNumberAtTheStart) {
  for (const NumericCase& c : numericCases) {
    EXPECT_EQ(numericField(c.text), c.value) << "text \"" << c.text << "\"";
  }
}

// An underflow to zero equals +0 under EXPECT_EQ, so only signbit can show that the minus is kept.
TEST(NumericField, KeepsTheSignOfAnUnderflow) {
  EXPECT_TRUE(std::signbit(numericField("-1e-400")));
  EXPECT_TRUE(std::signbit(numericField("-0.000")));
}

// Every decimal number reads as the C library's correctly rounding strtod
// reads it, bit for bit, whichever way it is read: random numbers of 1 to 20
// digits, the point anywhere or nowhere, exponents far beyond the exact
// powers of ten.
TEST(NumericField, ReadsEveryNumberAsStrtodDoes) {
  // The fixed seed makes every run draw the same texts, so a failure can be repeated.
  std::mt19937 random(25);
  std::uniform_int_distribution<int> length(1, 20);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> exponent(-60, 60);
  std::uniform_int_distribution<int> coin(0, 3);
  for (int i = 0; i < 100000; ++i) {
    std::string text = coin(random) == 0 ? "-" : "";
    const int digits = length(random);
    // A point drawn at digits or digits + 1 matches no d, so those draws leave the number without
    // a point.
    const int point = std::uniform_int_distribution<int>(0, digits + 1)(random);
    for (int d = 0; d < digits; ++d) {
      if (d == point) text += '.';
      // A quarter of the digits are forced to 0, to give leading and trailing zeros more often
      // than uniform digits would.
      text += static_cast<char>('0' + (coin(random) == 0 ? 0 : digit(random)));
    }
    if (coin(random) != 0) text += "e" + std::to_string(exponent(random));
    const double expected = std::strtod(text.c_str(), nullptr);
    const double read = numericField(text);
    // memcmp compares the bits, so a -0 against a +0 fails here, which == would let pass.
    ASSERT_EQ(std::memcmp(&read, &expected, sizeof read), 0)
        << text << " reads " << read << ", strtod " << expected;
  }
}

// After blanks, an optional sign and an optional point must be followed by a digit, with blanks
// allowed between them ("- 1 0"); "0x" holds because it starts with a digit, and "+-1" does not.
TEST(HoldsNumber, ASignOrPointThenADigitBegins) {
  struct Case {
    const char* text;
    bool holds;
  };
  for (const Case& c :
       {Case{"  12.5", true}, Case{"-3", true}, Case{"+ 7", true}, Case{" .5", true},
        Case{"-.25E+01", true}, Case{"- 1 0", true}, Case{"1.5 2", true}, Case{"0x", true},
        Case{"", false}, Case{"   ", false}, Case{"RUN TIME", false}, Case{"-nan", false},
        Case{"NaN", false}, Case{".", false}, Case{"-.", false}, Case{"+-1", false},
        Case{"E5", false}, Case{"No:", false}}) {
    EXPECT_EQ(holdsNumber(c.text), c.holds) << "text \"" << c.text << "\"";
  }
}

// Halves go to the even neighbour (12.5 gives 12, 13.5 gives 14), so -32768.5 gives -32768 and
// stays in range.
TEST(ToInteger, RoundsHalfToEven) {
  const struct {
    double value;
    std::int16_t whole;
  } cases[] = {
      {12.5, 12}, {13.5, 14},     {-2.5, -2},       {-3.5, -4},       {0.4, 0},
      {-0.6, -1}, {32767, 32767}, {32767.4, 32767}, {-32768, -32768}, {-32768.5, -32768},
  };
  for (const auto& c : cases) EXPECT_EQ(toInteger(c.value), c.whole) << "value " << c.value;
}

// 32767.5 rounds to the even 32768 and -32768.6 rounds to -32769, so both fall outside 16 bits
// just as infinities and NaN do.
TEST(ToInteger, OverflowsOutsideSixteenBits) {
  for (double value :
       {32767.5, 32768.0, -32769.0, -32768.6, 1e10, infinity, -infinity, notANumber}) {
    EXPECT_FAILURE(toInteger(value), FailureKind::overflow, "") << "value " << value;
  }
}

// A value too small for a float becomes 0 rather than failing, as 1e-60 shows; only values too
// large fail.
TEST(ToSingle, KeepsValuesInRange) {
  constexpr double largest = std::numeric_limits<float>::max();
  for (double value : {1.5, -2.25, 0.0, largest, -largest}) {
    EXPECT_EQ(toSingle(value), static_cast<float>(value)) << "value " << value;
  }
  EXPECT_EQ(toSingle(1e-60), 0.0f);
}

TEST(ToSingle, OverflowsBeyondSinglePrecision) {
  for (double value : {1e39, -1e39, infinity, -infinity, notANumber}) {
    EXPECT_FAILURE(toSingle(value), FailureKind::overflow, "") << "value " << value;
  }
}

}  // namespace
}  // namespace platform
