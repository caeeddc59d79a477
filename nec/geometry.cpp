#include "nec/geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string_view>

#include "nec/deck.h"
#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/table.h"
#include "platform/textfile.h"

namespace nec {

namespace {

using platform::Failure;
using platform::FailureKind;

constexpr double pi = 3.14159265358979323846;
constexpr double degrees = pi / 180;

// A geometry card: its name, its line and its nine numbers.
struct Card {
  std::string_view name;
  int line;
  CardNumbers numbers;

  // The first and second integers, and the reals F1 to F7.
  std::int16_t integer(int i) const { return platform::toInteger(numbers[i - 1]); }
  double real(int i) const { return numbers[i + 1]; }
};

std::string placeOf(const Card& card) {
  return std::string(card.name) + " card on line " + std::to_string(card.line);
}

// NEC builds nothing from the card, or stops.
[[noreturn]] void refuse(const Card& card, std::string_view reason) {
  throw Failure(FailureKind::geometryError, placeOf(card) + ": " + std::string(reason));
}

// The deck after its comments, line by line, in the layout of its first
// geometry card.
struct DeckLines {
  explicit DeckLines(const platform::TextSource& deck) : file(deck) { line = skipComments(file); }

  std::string next() {
    ++line;
    return file.readLine();
  }

  platform::TextFileReader file;
  int line;
  std::optional<CardLayout> layout;
};

CardNumbers numbersOf(std::string_view text, CardLayout layout) {
  switch (layout) {
    case CardLayout::fixedColumns:
      return numbersByColumns(text);
    case CardLayout::blankSeparated:
      return numbersByWords(text);
    case CardLayout::commaSeparated:
      break;
  }
  return numbersBySeparators(text);
}

struct Point {
  double x, y, z;
};

void setEnds(BuiltSegment& segment, Point a, Point b) {
  segment.x1 = a.x;
  segment.y1 = a.y;
  segment.z1 = a.z;
  segment.x2 = b.x;
  segment.y2 = b.y;
  segment.z2 = b.z;
}

// Every number of a segment fits single precision, as the viewer holds it.
void requireSingle(const BuiltSegment& s) {
  for (const double value : {s.x1, s.y1, s.z1, s.x2, s.y2, s.z2, s.radius}) {
    if (!(std::abs(value) <= std::numeric_limits<float>::max())) {
      throw Failure(FailureKind::overflow);
    }
  }
}

// What the cards so far have built.
struct Building {
  Geometry& geometry;
  DeckLines& deck;
  int capacity;

  const std::vector<BuiltSegment>& segments() const { return geometry.segments; }
  const BuiltSegment& at(int i) const { return geometry.segments[static_cast<std::size_t>(i)]; }
  int count() const { return static_cast<int>(geometry.segments.size()); }

  // Room for `more` segments, asked before any of them is made.
  void requireRoom(std::int64_t more) const {
    if (count() + more > capacity) throw Failure(FailureKind::subscriptOutOfRange);
  }
  void append(const BuiltSegment& segment) {
    requireRoom(1);
    requireSingle(segment);
    geometry.segments.push_back(segment);
  }
  void replace(int i, const BuiltSegment& segment) {
    requireSingle(segment);
    geometry.segments[static_cast<std::size_t>(i)] = segment;
  }
};

// A tag with an increment; 0 stays 0.
std::int16_t tagAfter(std::int16_t tag, int increment) {
  return tag == 0 ? tag : platform::toInteger(static_cast<double>(tag) + increment);
}

int segmentCountOf(const Card& card) {
  const int count = card.integer(2);
  if (count < 0) refuse(card, "a negative segment count");
  return count;
}

// The segments of a curve through point(0) to point(count), each standing
// alone.
template <typename PointAt>
void appendCurve(Building& b, std::int16_t tag, int count, double radius, PointAt point) {
  b.requireRoom(count);
  for (int i = 0; i < count; ++i) {
    BuiltSegment segment{.tag = tag, .wireSegments = 1, .radius = radius};
    setEnds(segment, point(i), point(i + 1));
    b.append(segment);
  }
}

// A straight wire from `from` to `to`: equal segments, or with a taper each
// `lengthRatio` times as long as the one before, and each `radiusRatio`
// times as thick; the last one ends exactly at `to`.
void appendWire(Building& b, std::int16_t tag, int count, Point from, Point to, double radius,
                double lengthRatio, double radiusRatio) {
  if (count == 0) return;
  b.requireRoom(count);
  const Point span{to.x - from.x, to.y - from.y, to.z - from.z};
  const bool tapered = std::abs(lengthRatio - 1) >= 1e-6;
  // The direction, and the length of the first segment along it.
  double scale = count;
  double length = 1;
  if (tapered) {
    scale = std::sqrt(span.x * span.x + span.y * span.y + span.z * span.z);
    length = scale * (1 - lengthRatio) / (1 - std::pow(lengthRatio, count));
  }
  const Point step{span.x / scale, span.y / scale, span.z / scale};
  const bool equal = !tapered && radiusRatio == 1;
  Point start = from;
  for (int i = 0; i < count; ++i) {
    const Point end{start.x + step.x * length, start.y + step.y * length,
                    start.z + step.z * length};
    BuiltSegment segment{.tag = tag, .wireSegments = 1, .radius = radius};
    if (equal) segment.wireSegments = static_cast<std::int16_t>(i == 0 ? count : 0);
    setEnds(segment, start, i == count - 1 ? to : end);
    b.append(segment);
    if (tapered) length *= lengthRatio;
    radius *= radiusRatio;
    start = end;
  }
}

// "GW": a radius of 0 takes the taper of the "GC" card on the next line
// (the ratio of lengths, the first and the last radius).
void buildWire(Building& b, const Card& card) {
  const int count = segmentCountOf(card);
  double radius = card.real(7);
  double lengthRatio = 1;
  double radiusRatio = 1;
  if (radius == 0) {
    const std::string line = b.deck.next();
    const CardNumbers taper = numbersOf(line, *b.deck.layout);
    const double first = taper[3], last = taper[4];
    if (cardName(line) != "GC" || first == 0 || last == 0) {
      refuse(card, "a radius of 0 without a \"GC\" card of two radii after it");
    }
    lengthRatio = taper[2];
    radius = first;
    // A single segment has the first radius.
    if (count > 1) radiusRatio = std::pow(last / first, 1.0 / (count - 1));
  }
  appendWire(b, card.integer(1), count, {card.real(1), card.real(2), card.real(3)},
             {card.real(4), card.real(5), card.real(6)}, radius, lengthRatio, radiusRatio);
}

// "GA": an arc about the origin in the x-z plane, from the first angle to
// the second, counted from x towards z.
void buildArc(Building& b, const Card& card) {
  const int count = segmentCountOf(card);
  const double arcRadius = card.real(1);
  if (arcRadius == 0) refuse(card, "an arc of zero radius");
  if (std::abs(card.real(3) - card.real(2)) >= 360.00001) {
    refuse(card, "an arc of more than 360 degrees");
  }
  const double first = card.real(2) * degrees, last = card.real(3) * degrees;
  appendCurve(b, card.integer(1), count, card.real(4), [&](int i) {
    const double angle = first + (last - first) * i / count;
    return Point{arcRadius * std::cos(angle), 0, arcRadius * std::sin(angle)};
  });
}

// "GH": NEC-2's helix along z from 0 to the length, its turns `spacing`
// apart, its radii in x and y going from the first pair to the second (a
// second radius of 0 is the first one); a negative length winds it the other
// way, x and y exchanged.
void buildHelix(Building& b, const Card& card) {
  const int count = segmentCountOf(card);
  const double spacing = card.real(1), length = card.real(2);
  if (spacing == 0) refuse(card, "a helix of zero turns");
  if (length == 0) refuse(card, "a helix of zero length");
  const double a1 = card.real(3), a2 = card.real(5);
  const bool conical = a2 != a1;
  const double b1 = !conical && card.real(4) == 0 ? a1 : card.real(4);
  const double b2 = conical && card.real(6) == 0 ? a2 : card.real(6);
  const double height = std::abs(length);
  appendCurve(b, card.integer(1), count, card.real(7), [&](int i) {
    const double z = height * i / count;
    const double turn = 2 * pi * z / spacing;
    const double growth = conical ? z / height : 0;
    const double x = (a1 + (a2 - a1) * growth) * std::cos(turn);
    const double y = (b1 + (b2 - b1) * growth) * std::sin(turn);
    return length > 0 ? Point{x, y, z} : Point{y, x, z};
  });
}

// A rotation and a shift, applied to a point.
struct Motion {
  std::array<double, 9> matrix;  // rows of x', y' and z'
  Point shift;

  Point operator()(Point p) const {
    const auto& m = matrix;
    return {m[0] * p.x + m[1] * p.y + m[2] * p.z + shift.x,
            m[3] * p.x + m[4] * p.y + m[5] * p.z + shift.y,
            m[6] * p.x + m[7] * p.y + m[8] * p.z + shift.z};
  }
};

// Rotation about x, then y, then z, all right-handed, then the shift.
Motion motionOf(double aboutX, double aboutY, double aboutZ, Point shift) {
  const double sx = std::sin(aboutX * degrees), cx = std::cos(aboutX * degrees);
  const double sy = std::sin(aboutY * degrees), cy = std::cos(aboutY * degrees);
  const double sz = std::sin(aboutZ * degrees), cz = std::cos(aboutZ * degrees);
  return {{cy * cz, sx * sy * cz - cx * sz, cx * sy * cz + sx * sz,  //
           cy * sz, sx * sy * sz + cx * cz, cx * sy * sz - sx * cz,  //
           -sy, sx * cy, cx * cy},
          shift};
}

BuiltSegment moved(const BuiltSegment& segment, const Motion& motion, int tagIncrement) {
  BuiltSegment result = segment;
  result.tag = tagAfter(segment.tag, tagIncrement);
  setEnds(result, motion({segment.x1, segment.y1, segment.z1}),
          motion({segment.x2, segment.y2, segment.z2}));
  return result;
}

// Adds `copies` copies of the segments from `first` on, each made by
// `motion` from the one before and its tags increased by `tagIncrement`.
void appendCopies(Building& b, int first, int copies, const Motion& motion, int tagIncrement) {
  const int each = b.count() - first;
  b.requireRoom(std::int64_t{each} * copies);
  for (int copy = 0; copy < copies; ++copy) {
    const int from = b.count() - each;
    for (int i = from; i < from + each; ++i) b.append(moved(b.at(i), motion, tagIncrement));
  }
}

// "GM": from the first segment of the starting tag (F7; 0 for all) on, the
// segments are moved, or as many copies made, each from the one before.
void buildMotion(Building& b, const Card& card) {
  const int tagIncrement = card.integer(1);
  const int copies = card.integer(2);
  if (copies < 0) refuse(card, "a negative number of copies");
  const Motion motion = motionOf(card.real(1), card.real(2), card.real(3),
                                 {card.real(4), card.real(5), card.real(6)});
  if (b.count() == 0) return;
  const std::int16_t startingTag = platform::toInteger(card.real(7));
  int first = 0;
  if (startingTag != 0) {
    const auto found = platform::findRow(b.segments(), startingTag, &BuiltSegment::tag);
    if (found == b.segments().end()) {
      refuse(card, "no segment has the tag " + std::to_string(startingTag));
    }
    first = static_cast<int>(found - b.segments().begin());
  }
  if (copies > 0) {
    appendCopies(b, first, copies, motion, tagIncrement);
    return;
  }
  for (int i = first; i < b.count(); ++i) b.replace(i, moved(b.at(i), motion, tagIncrement));
}

// "GR": the structure and copies of it turned about z by a whole turn
// divided by the count, each from the one before.
void buildRotation(Building& b, const Card& card) {
  const int structures = card.integer(2);
  if (structures <= 0) refuse(card, "no structure to make");
  appendCopies(b, 0, structures - 1, motionOf(0, 0, 360.0 / structures, {0, 0, 0}),
               card.integer(1));
}

// The planes of reflection, in the order of NEC: the digits of the code,
// hundreds for x, tens for y, units for z, each meaning a plane when it is
// not 0.
struct Plane {
  double BuiltSegment::*first;
  double BuiltSegment::*second;
};

constexpr std::array<Plane, 3> planes{{
    {&BuiltSegment::z1, &BuiltSegment::z2},
    {&BuiltSegment::y1, &BuiltSegment::y2},
    {&BuiltSegment::x1, &BuiltSegment::x2},
}};

// "GX": the structure and its mirror image in each plane named in turn, the
// tag increment doubled after each.
void buildReflection(Building& b, const Card& card) {
  const int code = card.integer(2);
  const std::array<bool, 3> named{code % 10 != 0, code / 10 % 10 != 0, code / 100 != 0};
  if (std::none_of(named.begin(), named.end(), [](bool n) { return n; })) {
    refuse(card, "it names no plane");
  }
  int tagIncrement = card.integer(1);
  for (std::size_t p = 0; p < planes.size(); ++p) {
    if (!named[p]) continue;
    const Plane& plane = planes[p];
    const int count = b.count();
    // A segment in the plane, or across it, would meet its image.
    for (int i = 0; i < count; ++i) {
      const BuiltSegment& s = b.at(i);
      const double e1 = s.*plane.first, e2 = s.*plane.second;
      if (!(std::abs(e1) + std::abs(e2) > 1e-5 && e1 * e2 >= -1e-6)) {
        refuse(card, "segment " + std::to_string(i + 1) + " lies in the plane of reflection");
      }
    }
    b.requireRoom(count);
    for (int i = 0; i < count; ++i) {
      BuiltSegment image = b.at(i);
      image.tag = tagAfter(image.tag, tagIncrement);
      image.*plane.first = -(image.*plane.first);
      image.*plane.second = -(image.*plane.second);
      b.append(image);
    }
    tagIncrement *= 2;
  }
}

// "GS": every coordinate and radius so far times the factor.
void buildScale(Building& b, const Card& card) {
  const double factor = card.real(1);
  if (factor == 0) refuse(card, "a scale of zero");
  for (int i = 0; i < b.count(); ++i) {
    BuiltSegment s = b.at(i);
    for (double* value : {&s.x1, &s.y1, &s.z1, &s.x2, &s.y2, &s.z2, &s.radius}) *value *= factor;
    b.replace(i, s);
  }
}

void refuseFile(Building&, const Card& card) {
  refuse(card, "it reads a file of another program");
}

void notePatch(Building& b, const Card& card) {
  if (b.geometry.patchLine == 0) b.geometry.patchLine = card.line;
}

void passOver(Building&, const Card&) {}

// The geometry cards and what each builds; the first of them in a deck
// decides its layout.
struct CardAction {
  std::string_view name;
  void (*build)(Building& b, const Card& card);
};

constexpr std::array cardActions{
    CardAction{"GW", buildWire},     CardAction{"GA", buildArc},
    CardAction{"GH", buildHelix},    CardAction{"GM", buildMotion},
    CardAction{"GR", buildRotation}, CardAction{"GX", buildReflection},
    CardAction{"GS", buildScale},    CardAction{"GF", refuseFile},
    CardAction{"SP", notePatch},     CardAction{"SM", notePatch},
    CardAction{"SC", notePatch},     CardAction{"GC", passOver},
    CardAction{"GE", passOver},
};

constexpr std::string_view endCard = "GE";

void carryOut(Building& b, const CardAction& action, const Card& card) {
  try {
    for (std::size_t i = 2; i < card.numbers.size(); ++i) platform::toSingle(card.numbers[i]);
    action.build(b, card);
  } catch (const Failure& failure) {
    if (failure.kind() == FailureKind::geometryError) throw;
    throw Failure(failure.kind(), placeOf(card));
  }
}

}  // namespace

Geometry readGeometry(const platform::TextSource& source, int capacity) {
  const platform::Routine routine{"readGeometry"};
  Geometry geometry;
  geometry.segments.reserve(static_cast<std::size_t>(std::max(capacity, 0)));
  DeckLines deck(source);
  geometry.headLines = deck.line;
  Building building{geometry, deck, capacity};
  for (;;) {
    const std::string line = deck.next();
    const std::string_view name = cardName(line);
    const auto action = platform::findRow(cardActions, name, &CardAction::name);
    if (action == cardActions.end()) continue;
    if (!deck.layout) deck.layout = layoutOf(line);
    if (name == endCard) break;
    carryOut(building, *action, Card{name, deck.line, numbersOf(line, *deck.layout)});
  }
  geometry.endLine = deck.line;
  return geometry;
}

WireList wireListOf(const Geometry& geometry, int capacity) {
  WireList list(capacity);
  for (const BuiltSegment& s : geometry.segments) {
    WireSegment segment;
    segment.tag = s.tag;
    for (const auto& [to, from] :
         {std::pair{&WireSegment::x1, s.x1}, std::pair{&WireSegment::y1, s.y1},
          std::pair{&WireSegment::z1, s.z1}, std::pair{&WireSegment::x2, s.x2},
          std::pair{&WireSegment::y2, s.y2}, std::pair{&WireSegment::z2, s.z2},
          std::pair{&WireSegment::radius, s.radius}}) {
      segment.*to = platform::toSingle(from);
    }
    list.append(segment);
  }
  return list;
}

void writeFlatDeck(const platform::TextSource& deck, const Geometry& geometry, std::ostream& out) {
  const platform::Routine routine{"writeFlatDeck"};
  if (geometry.patchLine != 0) {
    throw Failure(FailureKind::geometryError, "patch card on line " +
                                                  std::to_string(geometry.patchLine) +
                                                  ": patches are not written as cards");
  }
  platform::TextFileReader file(deck);
  int line = 0;
  for (; line < geometry.headLines; ++line) out << file.readLine() << '\n';
  const auto& segments = geometry.segments;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const BuiltSegment& first = segments[i];
    if (first.wireSegments == 0) continue;
    const BuiltSegment& last = segments[i + static_cast<std::size_t>(first.wireSegments) - 1];
    char card[256];
    std::snprintf(card, sizeof card, "GW %d %d %.9g %.9g %.9g %.9g %.9g %.9g %.9g", first.tag,
                  first.wireSegments, first.x1, first.y1, first.z1, last.x2, last.y2, last.z2,
                  first.radius);
    out << card << '\n';
  }
  for (; line + 1 < geometry.endLine; ++line) file.readLine();
  while (!file.atEnd()) out << file.readLine() << '\n';
}

}  // namespace nec
