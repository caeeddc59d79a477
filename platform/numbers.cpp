#include "platform/numbers.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <string>

#include "platform/failure.h"

namespace platform {

namespace {

// A magnitude rounded to 7 significant digits: its digits without trailing
// zeros, and the power of ten of the first one (1250 is "125", 3).
struct Significant {
  std::string digits;
  int power;
};

Significant roundSignificant(double magnitude) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6e", magnitude);  // d.dddddde+xx
  const std::string_view view(text);
  const std::size_t e = view.find('e');
  std::string digits = text[0] + std::string(view.substr(2, e - 2));
  digits.erase(digits.find_last_not_of('0') + 1);
  return {digits, std::atoi(text + e + 1)};
}

// 1.25E+07: one digit, the others behind a point, a signed two-digit exponent.
std::string scientific(const Significant& s) {
  std::string text = s.digits.substr(0, 1);
  if (s.digits.size() > 1) text += "." + s.digits.substr(1);
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "E%c%02d", s.power < 0 ? '-' : '+', std::abs(s.power));
  return text + exponent;
}

// 1250, 12.5, .0125: no 0 before the point, no point for a whole number.
std::string positional(const Significant& s) {
  if (s.power < 0) return "." + std::string(static_cast<std::size_t>(-s.power - 1), '0') + s.digits;
  const auto wholeDigits = static_cast<std::size_t>(s.power + 1);
  std::string whole = s.digits.substr(0, wholeDigits);
  whole.resize(wholeDigits, '0');
  if (s.digits.size() <= wholeDigits) return whole;
  return whole + "." + s.digits.substr(wholeDigits);
}

// Free form writes 0.01 <= |v| < 1E+07 with a point, anything else with an exponent.
constexpr int lowestPositionalPower = -2;
constexpr int highestPositionalPower = 6;

// Where the number goes in a picture: the first run of "#" holding at most
// one ".", with the digit positions before and after the point.
struct PictureField {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t wholePositions = 0;
  int decimals = 0;
  bool hasPoint = false;
};

PictureField findField(std::string_view picture) {
  PictureField field;
  field.begin = std::min(picture.find_first_of("#."), picture.size());
  for (field.end = field.begin; field.end < picture.size(); ++field.end) {
    const char c = picture[field.end];
    if (c == '.' && !field.hasPoint) {
      field.hasPoint = true;
    } else if (c != '#') {
      break;
    } else if (field.hasPoint) {
      ++field.decimals;
    } else {
      ++field.wholePositions;
    }
  }
  return field;
}

// The magnitude rounded to `decimals` places, with a point when the picture has one.
std::string fixedPlaces(double magnitude, int decimals, bool point) {
  const char* format = point ? "%#.*f" : "%.*f";
  const int length = std::snprintf(nullptr, 0, format, decimals, magnitude);
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, decimals, magnitude);
  text.pop_back();
  return text;
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

std::size_t countDigits(std::string_view text, std::size_t from) {
  std::size_t i = from;
  while (i < text.size() && isDigit(text[i])) ++i;
  return i - from;
}

// A decimal number as written: sign, digits with an optional point, and the
// exponent's sign and digits (empty when there is none).
struct NumberText {
  bool negative = false;
  std::string_view mantissa;
  std::string_view exponent;
};

// The longest beginning of `text` that forms a number; an empty mantissa when none does.
NumberText scanNumber(std::string_view text) {
  NumberText number;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number.negative = text[i++] == '-';
  const std::size_t start = i;
  std::size_t digits = countDigits(text, i);
  i += digits;
  if (i < text.size() && text[i] == '.') {
    const std::size_t decimals = countDigits(text, i + 1);
    digits += decimals;
    i += 1 + decimals;
  }
  if (digits == 0) return {};
  number.mantissa = text.substr(start, i - start);
  if (i < text.size() && std::string_view("EeDd").find(text[i]) != std::string_view::npos) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    const std::size_t exponentDigits = countDigits(text, j);
    if (exponentDigits > 0) number.exponent = text.substr(i + 1, j + exponentDigits - i - 1);
  }
  return number;
}

// The value strtod gives a number written in a form that it reads whole and
// that no locale changes (the programs keep the C locale's point): no "+"
// before the mantissa, "e" for the exponent letter. strtod rounds correctly
// and gives an infinity for a value too large, zero for one too small, each
// with the number's sign.
double valueByStrtod(const NumberText& number) {
  std::string normal = (number.negative ? "-" : "") + std::string(number.mantissa);
  if (!number.exponent.empty()) normal += "e" + std::string(number.exponent);
  return std::strtod(normal.c_str(), nullptr);
}

// The same value, at once for the numbers that listings hold: when the
// mantissa's significant digits make an exact double (15 of them at most)
// and the power of ten left to apply is exact too (up to 22), one
// multiplication or division rounds the exact quotient correctly, as strtod
// does (Clinger's fast path). Other numbers go to strtod.
double decimalValue(const NumberText& number) {
  constexpr int exactDigits = 15;
  constexpr int exactPower = 22;
  std::uint64_t digits = 0;
  int significant = 0;
  int power = 0;  // of ten, applied to the digits taken as a whole number
  bool afterPoint = false;
  for (const char c : number.mantissa) {
    if (c == '.') {
      afterPoint = true;
      continue;
    }
    if (afterPoint) --power;
    if (significant == 0 && c == '0') continue;
    if (++significant > exactDigits) return valueByStrtod(number);
    digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
  }
  const std::string_view exponent = number.exponent;
  const std::size_t exponentDigits =
      exponent.size() - (exponent.starts_with('+') || exponent.starts_with('-') ? 1 : 0);
  if (exponentDigits > 3) return valueByStrtod(number);
  int written = 0;
  for (const char c : exponent.substr(exponent.size() - exponentDigits)) {
    written = written * 10 + (c - '0');
  }
  power += exponent.starts_with('-') ? -written : written;
  if (significant > 0 && (power < -exactPower || power > exactPower)) return valueByStrtod(number);
  constexpr std::array<double, exactPower + 1> powersOfTen{
      1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  double value = static_cast<double>(digits);
  if (significant > 0) {
    value = power < 0 ? value / powersOfTen[static_cast<std::size_t>(-power)]
                      : value * powersOfTen[static_cast<std::size_t>(power)];
  }
  return number.negative ? -value : value;
}

// Blanks, tabs and line ends inside a number are ignored.
bool isIgnored(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string withoutBlanks(std::string_view text) {
  std::string compact;
  compact.reserve(text.size());
  std::copy_if(text.begin(), text.end(), std::back_inserter(compact),
               [](char c) { return !isIgnored(c); });
  return compact;
}

}  // namespace

std::string freeForm(float value) {
  const std::string sign = value < 0 ? "-" : " ";
  const double magnitude = std::fabs(static_cast<double>(value));
  if (magnitude == 0) return " 0 ";
  if (!std::isfinite(magnitude)) return sign + (std::isnan(magnitude) ? "NaN " : "Inf ");
  const Significant s = roundSignificant(magnitude);
  const bool positionalForm = lowestPositionalPower <= s.power && s.power <= highestPositionalPower;
  return sign + (positionalForm ? positional(s) : scientific(s)) + " ";
}

std::string freeFormInteger(std::int16_t value) {
  const int whole = value;
  return (whole < 0 ? "-" : " ") + std::to_string(std::abs(whole)) + " ";
}

std::string pictureForm(std::string_view picture, double value) {
  const PictureField field = findField(picture);
  const std::string rounded = fixedPlaces(std::fabs(value), field.decimals, field.hasPoint);
  const std::size_t point = std::min(rounded.find('.'), rounded.size());
  std::string whole = rounded.substr(0, point);
  const std::string fraction = rounded.substr(point);
  // A value that rounds to zero is written without a sign.
  const bool negative = value < 0 && rounded.find_first_not_of("0.") != std::string::npos;
  const std::string sign = negative ? "-" : "";
  if (whole == "0") whole.clear();

  std::string number;
  if (sign.size() + whole.size() > field.wholePositions) {
    number = "%" + sign + whole + fraction;
  } else {
    if (whole.empty() && sign.size() < field.wholePositions) whole = "0";
    number = std::string(field.wholePositions - sign.size() - whole.size(), ' ') + sign + whole +
             fraction;
  }
  return std::string(picture.substr(0, field.begin)) + number +
         std::string(picture.substr(field.end));
}

std::string_view fixedField(std::string_view line, int start, int width) {
  const auto size = static_cast<long long>(line.size());
  const long long begin = std::clamp(static_cast<long long>(start) - 1, 0LL, size);
  const long long end = std::clamp(static_cast<long long>(start) - 1 + width, begin, size);
  return line.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
}

double numericField(std::string_view text) {
  const std::string compact = withoutBlanks(text);
  const NumberText number = scanNumber(compact);
  if (number.mantissa.empty()) return 0;

  return decimalValue(number);
}

bool holdsNumber(std::string_view text) {
  std::size_t at = 0;
  // The next character that is not ignored, or none at the end.
  const auto next = [&] {
    while (at < text.size() && isIgnored(text[at])) ++at;
    return at < text.size() ? text[at] : '\0';
  };
  if (next() == '+' || next() == '-') ++at;
  if (next() == '.') ++at;
  return std::isdigit(static_cast<unsigned char>(next())) != 0;
}

bool spellsNotANumber(std::string_view text) {
  std::string word;
  for (const char c : text) {
    if (!isIgnored(c)) word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (word.starts_with('+') || word.starts_with('-')) word.erase(0, 1);
  return word == "nan";
}

float toSingle(double value) {
  // Also false for infinities and NaN.
  if (!(std::fabs(value) <= std::numeric_limits<float>::max()))
    throw Failure(FailureKind::overflow);
  return static_cast<float>(value);
}

std::int16_t toInteger(double value) {
  // The default rounding mode takes a half to the even neighbour.
  const double rounded = std::nearbyint(value);
  if (!(rounded >= std::numeric_limits<std::int16_t>::min() &&
        rounded <= std::numeric_limits<std::int16_t>::max())) {
    throw Failure(FailureKind::overflow);
  }
  return static_cast<std::int16_t>(rounded);
}

}  // namespace platform
