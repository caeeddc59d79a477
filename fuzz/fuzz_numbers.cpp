// Number text. The first byte chooses what the rest is: a text for
// numericField (its value then stored as a real and as an integer); a raw
// double and a picture for pictureForm; a raw float and a raw 16-bit integer
// written in free form and read back; or two raw ints and a line for
// fixedField.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "platform/numbers.h"

namespace {

// The next raw value of the input; a zero when too few bytes are left.
template <typename T>
T take(fuzz::Bytes& rest) {
  T value{};
  if (rest.size() < sizeof value) return value;
  std::memcpy(&value, rest.data(), sizeof value);
  rest = rest.subspan(sizeof value);
  return value;
}

std::string_view textOf(fuzz::Bytes bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

void readNumber(std::string_view text) {
  const double value = platform::numericField(text);
  fuzz::require(!std::isnan(value), "a text read as NaN");
  fuzz::readOrFail([&] { platform::toSingle(value); });
  fuzz::readOrFail([&] { platform::toInteger(value); });
}

// Digits that fit their positions leave the picture's width unchanged.
void writePicture(double value, std::string_view picture) {
  const std::string written = platform::pictureForm(picture, value);
  if (std::isfinite(value) && picture.find('%') == std::string_view::npos &&
      written.find('%') == std::string::npos) {
    fuzz::require(written.size() == picture.size(), "a picture changed its width");
  }
}

// Free form keeps 7 significant digits, and reads back as the value they give.
void writeFreeForm(float value, std::int16_t integer) {
  if (std::isfinite(value)) {
    const std::string written = platform::freeForm(value);
    fuzz::require(written.size() >= 3 && (written.front() == ' ' || written.front() == '-') &&
                      written.back() == ' ',
                  "free form without its sign position or trailing blank");
    const double back = platform::numericField(written);
    fuzz::require(std::fabs(back - value) <= 1e-6 * std::fabs(value),
                  "free form does not read back as its value");
  }
  fuzz::require(platform::numericField(platform::freeFormInteger(integer)) == integer,
                "an integer in free form does not read back");
}

void cutField(std::string_view line, int start, int width) {
  const std::string_view field = platform::fixedField(line, start, width);
  fuzz::require(field.empty() || (field.data() >= line.data() &&
                                  field.data() + field.size() <= line.data() + line.size()),
                "a field reaches outside its line");
  fuzz::require(width >= 0 ? field.size() <= static_cast<std::size_t>(width) : field.empty(),
                "a field is wider than asked");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Bytes rest{data, size};
  const auto choice = take<std::uint8_t>(rest);
  switch (choice % 4) {
    case 0:
      readNumber(textOf(rest));
      break;
    case 1: {
      const auto value = take<double>(rest);
      writePicture(value, textOf(rest));
      break;
    }
    case 2: {
      const auto value = take<float>(rest);
      writeFreeForm(value, take<std::int16_t>(rest));
      break;
    }
    default: {
      const auto start = take<std::int32_t>(rest);
      const auto width = take<std::int32_t>(rest);
      cutField(textOf(rest), start, width);
    }
  }
  return 0;
}
