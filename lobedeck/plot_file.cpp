/*
 * Turns a finished plot into a file in one of three formats, chosen by extension with case
 * ignored: the console's PNG picture, an SVG document or HPGL plotter commands. The SVG and HPGL
 * writers both rebuild the plot from the PlotDrawing record. They clip each line to the 640 x 480
 * page and join touching segments of one colour into polylines. Both take their labels from the
 * screen's text cells, read as runs of one colour. savePlot builds the whole content before it
 * touches the disk, then writes it and returns the prompt-row message.
 */
#include "lobedeck/plot_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <vector>

#include "lobedeck/plot.h"
#include "platform/console.h"
#include "platform/failure.h"
#include "platform/filewriter.h"

namespace lobedeck {

namespace {

using platform::Point;
using platform::Screen;

constexpr double pageWidth = 640;
constexpr double pageHeight = 480;
// 72 chords of 5 degrees each when a circle is broken into lines for the plotter.
constexpr int chordsPerCircle = 72;
constexpr int baselineAboveCellBottom = 4;

// A path of the drawing on the page: screen pixels as squares, so that a
// pixel's centre stands half a unit in, from 0 to 640 across and 0 to 480
// down.
struct Polyline {
  int colour = 0;
  std::vector<Point> points;
};

// Adds the part of a line that lies on the screen, continuing the last
// polyline when it ends where the line starts.
void addLine(std::vector<Polyline>& polylines, Point from, Point to, int colour) {
  // The clip bounds are the pixel range widened by half a pixel each way; the shift then puts
  // pixel centres on .5, so pixel (0, 0) becomes (0.5, 0.5) and the clip edge -0.5 becomes 0.
  if (!platform::clipSegment(from, to, -0.5, -0.5, pageWidth - 0.5, pageHeight - 0.5)) return;
  const Point start{from.x + 0.5, from.y + 0.5};
  const Point end{to.x + 0.5, to.y + 0.5};
  // Joining needs the same colour and an exact match of the new start with the last end. Any gap
  // or colour change starts a new polyline of two points, so no polyline has fewer than two.
  if (!polylines.empty() && polylines.back().colour == colour &&
      polylines.back().points.back().x == start.x && polylines.back().points.back().y == start.y) {
    polylines.back().points.push_back(end);
    return;
  }
  polylines.push_back({colour, {start, end}});
}

// Keeps the drawing order within the layer, so consecutive touching segments of one curve join
// into a single path.
std::vector<Polyline> linesOf(const PlotDrawing& drawing, Layer layer) {
  std::vector<Polyline> polylines;
  for (const PlotLine& line : drawing.lines) {
    if (line.layer == layer) addLine(polylines, line.from, line.to, line.colour);
  }
  return polylines;
}

// A circle as chords, for a plotter.
void addCircle(std::vector<Polyline>& polylines, const PlotCircle& circle) {
  const auto at = [&](int chord) {
    // Chord c runs from c * 5 to (c + 1) * 5 degrees. Each end and the next start come from the
    // same expression and are equal, so an unclipped circle becomes one polyline of 73 points
    // whose last point comes back to the start.
    const double angle = 2 * std::numbers::pi * chord / chordsPerCircle;
    return Point{circle.centre.x + circle.radius * std::cos(angle),
                 circle.centre.y + circle.radius * std::sin(angle)};
  };
  for (int chord = 0; chord < chordsPerCircle; ++chord) {
    addLine(polylines, at(chord), at(chord + 1), circle.colour);
  }
}

// A text of the screen: a run of cells of one colour, its blanks at both ends
// left out; three blanks in a row end a run.
struct ScreenText {
  int row = 0;
  int column = 0;
  int colour = 0;
  std::string characters;  // code page 437
};

// A row reading "AB   C" in one colour gives "AB" at column 1 and "C" at column 6, while "AB  C"
// with two blanks stays one text; a change of foreground closes a run even on a blank cell.
std::vector<ScreenText> textsOf(const Screen& screen) {
  constexpr std::size_t runBreak = 3;
  std::vector<ScreenText> texts;
  for (int row = 1; row < screen.geometry.rows; ++row) {  // the prompt row is not the plot's
    ScreenText text;
    std::size_t blanks = 0;
    const auto close = [&] {
      if (!text.characters.empty()) {
        // Drops the blanks counted since the last non-blank cell, which were appended while the
        // run might still have gone on.
        text.characters.resize(text.characters.size() - blanks);
        texts.push_back(text);
      }
      text = {};
      blanks = 0;
    };
    for (int column = 1; column <= screen.geometry.columns; ++column) {
      const platform::Cell& cell = screen.cell(row, column);
      // A cell holding character 0 counts as a blank, like a space.
      const bool blank = cell.character == ' ' || cell.character == 0;
      if (!text.characters.empty() && (cell.foreground != text.colour || blanks == runBreak)) {
        close();
      }
      if (text.characters.empty()) {
        if (blank) continue;
        text = {row, column, cell.foreground, {}};
      }
      blanks = blank ? blanks + 1 : 0;
      text.characters += static_cast<char>(cell.character);
    }
    close();
  }
  return texts;
}

std::string number(double value) {
  char text[32];
  // Two decimals: 0.5 prints as "0.50".
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

std::string rgbOf(int colour) {
  char text[8];
  // The buffer holds the '#', six hex digits of the palette's RGB value and the terminator.
  std::snprintf(text, sizeof text, "#%06x",
                static_cast<unsigned>(platform::paletteRgb[static_cast<std::size_t>(colour)]));
  return text;
}

std::string escapedXml(std::string_view text) {
  std::string escaped;
  // The result goes only into text content, so quotes are left as they are.
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

std::string svgPaths(const std::vector<Polyline>& polylines) {
  std::string paths;
  for (const Polyline& polyline : polylines) {
    paths += "<path stroke=\"" + rgbOf(polyline.colour) + "\" d=\"";
    char command = 'M';
    for (const Point& p : polyline.points) {
      paths += command + number(p.x) + " " + number(p.y) + " ";
      command = 'L';
    }
    // Replaces the space after the last point with the closing quote of the d attribute.
    paths.back() = '"';
    paths += "/>\n";
  }
  return paths;
}

std::string svgOf(const Screen& screen, const PlotDrawing& drawing) {
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"640\" height=\"480\" "
      "viewBox=\"0 0 640 480\">\n"
      "<rect width=\"640\" height=\"480\" fill=\"#000000\"/>\n"
      "<g id=\"grid\" fill=\"none\" stroke-width=\"1\">\n";
  // Circles stay true circles in SVG, shifted by half a pixel like the lines so both use
  // pixel-centre coordinates.
  for (const PlotCircle& circle : drawing.circles) {
    svg += "<circle stroke=\"" + rgbOf(circle.colour) + "\" cx=\"" + number(circle.centre.x + 0.5) +
           "\" cy=\"" + number(circle.centre.y + 0.5) + "\" r=\"" + number(circle.radius) +
           "\"/>\n";
  }
  svg += svgPaths(linesOf(drawing, Layer::grid));
  svg +=
      "</g>\n<g id=\"texts\" font-family=\"monospace\" font-size=\"14\" "
      "xml:space=\"preserve\" style=\"white-space:pre\">\n";
  // x is the left edge of the first cell and y the baseline 4 pixels above the cell's bottom: row
  // 2, column 11 gives x 80, y 28. textLength stretches the glyphs to fill exactly 8 pixels per
  // character.
  for (const ScreenText& text : textsOf(screen)) {
    svg += "<text fill=\"" + rgbOf(text.colour) + "\" x=\"" +
           std::to_string((text.column - 1) * cellWidth) + "\" y=\"" +
           std::to_string(text.row * cellHeight - baselineAboveCellBottom) + "\" textLength=\"" +
           std::to_string(text.characters.size() * cellWidth) +
           "\" lengthAdjust=\"spacingAndGlyphs\">" +
           escapedXml(platform::utf8FromPcText(text.characters)) + "</text>\n";
  }
  // Traces come after the texts, so they are painted over them, with a thicker stroke than the
  // grid.
  svg += "</g>\n<g id=\"traces\" fill=\"none\" stroke-width=\"1.5\">\n";
  svg += svgPaths(linesOf(drawing, Layer::trace));
  svg += "</g>\n</svg>\n";
  return svg;
}

// Pens by screen colour: the foreground first; any colour not named takes
// the last pen.
constexpr std::array penColours{platform::colour::white, platform::colour::yellow,
                                platform::colour::magenta, platform::colour::lightRed,
                                platform::colour::lightGrey};

// The 1-based place in penColours is the pen: white gives pen 1 and light grey pen 5, and an
// unlisted colour leaves find at the end, giving pen 6.
int penOf(int colour) {
  const auto* found = std::find(penColours.begin(), penColours.end(), colour);
  return static_cast<int>(found - penColours.begin()) + 1;
}

std::string plotterPoint(Point p) {
  const auto units = [](double pixels) {
    return std::to_string(std::lround(pixels * plotterUnitsPerPixel));
  };
  // Rounds to whole plotter units and flips y for the lower-left origin: (0.5, 0.5) becomes
  // "8,7193".
  return units(p.x) + "," + units(pageHeight - p.y);
}

std::string hpglOf(const Screen& screen, const PlotDrawing& drawing) {
  std::vector<Polyline> polylines;
  // Circles come first as chords, then grid lines, then trace lines, so the plotter draws the
  // curves last.
  for (const PlotCircle& circle : drawing.circles) addCircle(polylines, circle);
  for (const Layer layer : {Layer::grid, Layer::trace}) {
    const auto lines = linesOf(drawing, layer);
    polylines.insert(polylines.end(), lines.begin(), lines.end());
  }
  // A plotter spaces characters 1.5 times their width and lines twice their
  // height: characters 2 mm wide and 3 mm tall take the 3 x 6 mm of a text
  // cell of the screen.
  std::string hpgl = "IN;SI0.2,0.3;\n";
  for (const Polyline& polyline : polylines) {
    hpgl += "SP" + std::to_string(penOf(polyline.colour)) + ";PU" +
            plotterPoint(polyline.points.front()) + ";PD";
    for (std::size_t i = 1; i < polyline.points.size(); ++i) {
      hpgl += (i > 1 ? "," : "") + plotterPoint(polyline.points[i]);
    }
    hpgl += ";\n";
  }
  for (const ScreenText& text : textsOf(screen)) {
    std::string label = text.characters;
    for (char& c : label) {
      // Bytes outside printable ASCII, such as code page 437 box and accented characters, become
      // '?'.
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) c = '?';
    }
    // The label starts at the same baseline point as the SVG text, flipped, and ETX ends the LB
    // label.
    hpgl += "SP" + std::to_string(penOf(text.colour)) + ";PU" +
            plotterPoint({static_cast<double>((text.column - 1) * cellWidth),
                          static_cast<double>(text.row * cellHeight - baselineAboveCellBottom)}) +
            ";LB" + label + "\x03\n";
  }
  hpgl += "PU;SP0;\n";
  return hpgl;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  // The four-iterator std::equal is false when the lengths differ, so "sv" does not match "svg".
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

struct PlotFormat {
  std::string_view extension;
  std::string (*content)(platform::Console& console, const PlotDrawing& drawing);
};

// The png writer ignores the drawing and returns whatever picture the console gives.
constexpr std::array plotFormats{
    PlotFormat{"png",
               [](platform::Console& console, const PlotDrawing&) { return console.pngPicture(); }},
    PlotFormat{"svg", [](platform::Console& console,
                         const PlotDrawing& drawing) { return svgOf(console.screen(), drawing); }},
    PlotFormat{"plt", [](platform::Console& console,
                         const PlotDrawing& drawing) { return hpglOf(console.screen(), drawing); }},
};

const PlotFormat* formatOf(std::string_view extension) {
  const auto* found = std::find_if(
      plotFormats.begin(), plotFormats.end(),
      [&](const PlotFormat& format) { return sameIgnoringCase(format.extension, extension); });
  // Case is ignored, so "SVG" picks the svg writer while the file name keeps the extension as
  // written.
  return found == plotFormats.end() ? nullptr : found;
}

constexpr std::string_view savedPrefix = "Salvato: ";
constexpr std::string_view notSavedPrefix = "Non salvato: ";
constexpr std::string_view unknownExtension = "Non salvato: estensione non png, svg o plt";
constexpr std::string_view noPicture = "Non salvato: PNG non disponibile";
constexpr std::string_view elision = "...";

// The name of what was saved, its end kept when the room is short.
std::string savedMessage(const std::string& name, std::size_t room) {
  // With a room of 52, nameRoom is 43; a longer name keeps its last 40 characters after "...",
  // filling exactly 52.
  const std::size_t nameRoom = room - savedPrefix.size();
  if (name.size() <= nameRoom) return std::string(savedPrefix) + name;
  return std::string(savedPrefix) + std::string(elision) +
         name.substr(name.size() - (nameRoom - elision.size()));
}

}  // namespace

std::string plotFileName(std::string_view plotPath, std::string_view listingName,
                         std::string_view extension) {
  // plotPath is joined as written, with no separator added, so it needs its own trailing one to
  // name a folder.
  return std::string(plotPath) + std::filesystem::path(listingName).stem().string() + "." +
         std::string(extension);
}

std::string savePlot(std::string_view plotPath, std::string_view listingName,
                     std::string_view extension, platform::Console& console,
                     const PlotDrawing& drawing, std::size_t messageRoom) {
  // The extension check and the content come before any folder or file is made, so an unknown
  // extension or an empty picture leaves the disk untouched.
  const PlotFormat* format = formatOf(extension);
  if (format == nullptr) return std::string(unknownExtension);
  const std::string content = format->content(console, drawing);
  if (content.empty()) return std::string(noPicture);
  const std::string name = plotFileName(plotPath, listingName, extension);
  try {
    // keep() is reached only after commit, so a Failure thrown while making folders, writing or
    // committing skips it.
    platform::NewFolders folders(std::filesystem::path(name).parent_path().string());
    platform::TextFileWriter file(name);
    file.write(content);
    file.commit();
    folders.keep();
  } catch (const platform::Failure& failure) {
    // The failure's text is taken in Italian, like the other prompt-row messages.
    return std::string(notSavedPrefix) +
           std::string(platform::failureMessage(failure.kind(), platform::Language::italian));
  }
  return savedMessage(name, messageRoom);
}

}  // namespace lobedeck
