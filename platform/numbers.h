#pragma once
// Number text: numbers written in free form or under a picture, and numbers
// read from text and from fixed-column fields.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Free form of a single-precision number: a blank or "-", the value rounded
// to 7 significant digits without trailing zeros, no 0 before the point below
// 1, scientific form (1.25E+07) outside 0.01 <= |v| < 1E+07, one trailing blank.
std::string freeForm(float value);

// Free form of a 16-bit integer: sign position, digits, one trailing blank.
std::string freeFormInteger(std::int16_t value);

// Picture form: each "#" a digit position, "." the decimal point, any other
// character copied. Too many integer digits give "%" and the whole number.
std::string pictureForm(std::string_view picture, double value);

// The characters start .. start + width - 1 of a line (columns from 1); shorter
// when the line ends inside the range, empty when it ends before `start`.
std::string_view fixedField(std::string_view line, int start, int width);

// Number from text: blanks, tabs, CR and LF are ignored wherever they stand;
// the longest beginning that forms a decimal number (sign, digits, point,
// exponent with E or D) is taken in double precision; no number reads as 0.
double numericField(std::string_view text);

// Whether the text holds a number where it begins: with blanks ignored as
// above, an optional sign and a digit, or a point and a digit. Text that
// merely reads as 0 ("RUN TIME", "-nan") does not.
bool holdsNumber(std::string_view text);

// Whether the text spells "not a number" as a failed computation prints it:
// with blanks ignored as above, an optional sign and NaN in either case, and
// nothing else.
bool spellsNotANumber(std::string_view text);

// A number stored in single precision; beyond its range is "Overflow".
float toSingle(double value);

// A number stored in a 16-bit integer: rounded to the nearest whole number,
// a half to the even neighbour; outside -32768 .. 32767 is "Overflow".
std::int16_t toInteger(double value);

}  // namespace platform
