#include "lobedeck/plot_display.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lobedeck/cut_plot.h"
#include "lobedeck/peak_block.h"
#include "lobedeck/plot.h"
#include "lobedeck/plot_file.h"
#include "lobedeck/printer_dump.h"
#include "lobedeck/result_block.h"

namespace lobedeck {

namespace {

using platform::Console;

constexpr int resultBlockColour = platform::colour::white;
constexpr PlotPrompt plotPrompt{53, "P to print , <ESC> to exit"};
// Room for a message before the prompt's text, and a blank.
constexpr std::size_t messageRoom = plotPrompt.indent - 1;
constexpr std::string_view printerNotReady = "Stampante non pronta";

// The curves each word of `trace` draws; any other word draws the unnamed
// trace.
struct TraceChoice {
  std::string_view trace;
  std::vector<nec::Trace> curves;
};

std::vector<nec::Trace> curvesFor(std::string_view trace) {
  using nec::Trace;
  static const std::array<TraceChoice, 3> choices{
      TraceChoice{"vp", {Trace::vertical}}, TraceChoice{"hp", {Trace::horizontal}},
      TraceChoice{"both", {Trace::vertical, Trace::horizontal}}};
  for (const TraceChoice& choice : choices) {
    if (choice.trace == trace) return choice.curves;
  }
  return {Trace::unnamed};
}

// The table with its peak and the cut of the pattern kind, and the texts
// around the plot, written before each curve, so that a curve crossing them
// is seen.
struct PlotTexts {
  const nec::PatternTable& table;
  std::optional<nec::PatternPeak> peak;
  std::optional<nec::PatternCut> cut;
  std::vector<std::string> peakBlock;

  void write(Console& console) const {
    console.resetTextWindow();
    console.setColour(resultBlockColour);
    writeResultBlock(console, table);
    writePeakBlock(console, peakBlock);
    writePlotLegend(console);
  }
};

// The polar diagram as it has always been drawn: the elevation (vertical)
// pattern or the conical (horizontal) one of the field.
TraceOutcome drawPolarDiagram(Canvas canvas, const Config& config, const PlotTexts& texts,
                              float plotScale) {
  drawPlotFrame(canvas);
  TraceOutcome refused = TraceOutcome::drawn;
  for (const nec::Trace curve : curvesFor(config.trace)) {
    texts.write(canvas.console());
    const TraceOutcome outcome = drawTrace(canvas, texts.table, plotScale, curve);
    if (outcome != TraceOutcome::drawn) refused = outcome;
  }
  return refused;
}

// The cut of the pattern kind through the peak, in the plot type; without
// a peak or a cut, the frame and the texts alone.
TraceOutcome drawCutDiagram(Canvas canvas, const Config& config, const PlotTexts& texts,
                            PlotType type, nec::CutKind kind) {
  const std::optional<nec::PatternCut>& cut = texts.cut;
  if (!cut) {
    drawCutFrame(canvas, {type, kind});
    texts.write(canvas.console());
    if (!texts.peak) return TraceOutcome::noPatternLines;
    return kind == nec::CutKind::azimuth ? TraceOutcome::noAzimuthCut
                                         : TraceOutcome::noElevationCut;
  }
  const CutScale scale = scaleOf(type, texts.table, *cut);
  drawCutFrame(canvas, scale);
  for (const nec::Trace curve : curvesFor(config.trace)) {
    texts.write(canvas.console());
    drawCutTrace(canvas, scale, texts.table, *cut, curve);
  }
  return TraceOutcome::drawn;
}

TraceOutcome drawDiagram(Canvas canvas, const Config& config, const nec::PatternTable& table,
                         float plotScale) {
  const PlotType type = plotTypeOf(config.plotType);
  const nec::CutKind kind = cutKindOf(config.patternKind);
  const std::optional<nec::PatternPeak> peak = nec::peakOf(table);
  std::optional<nec::PatternCut> cut = peak ? nec::cutThrough(table, *peak, kind) : std::nullopt;
  std::vector<std::string> peakBlock = peakBlockLines(table, peak, cut);
  const PlotTexts texts{table, peak, std::move(cut), std::move(peakBlock)};
  if (type == PlotType::polar && kind == nec::CutKind::elevation) {
    return drawPolarDiagram(canvas, config, texts, plotScale);
  }
  return drawCutDiagram(canvas, config, texts, type, kind);
}

}  // namespace

void writePlotPrompt(Console& console, const PlotPrompt& prompt) {
  console.setTextWindow(plotPromptRow, plotPromptRow);
  console.write(std::string(prompt.indent, ' ') + std::string(prompt.text));
}

// The window is the prompt row alone, so the text must not end the line.
void writePromptMessage(Console& console, const PlotPrompt& prompt, std::string_view message) {
  std::string text(message.substr(0, prompt.indent - 1));
  text.resize(prompt.indent, ' ');
  console.locate(plotPromptRow, 1);
  console.write(text);
}

platform::Key waitPlotKey(Console& console, const PlotPrompt& prompt, PrintCopy printCopy) {
  for (;;) {
    const platform::Key key = console.waitKey();
    if (!key.isCharacter('P') && !key.isCharacter('p')) return key;
    if (!printCopy(console)) writePromptMessage(console, prompt, printerNotReady);
  }
}

void writePlotLegend(Console& console) {
  console.setTextWindow(28, 29);
  console.setColour(platform::colour::yellow);
  console.writeLine("Vertical");
  console.setColour(platform::colour::white);
  console.write("Horizontal");
}

void showPlot2D(Console& console, Config& config, nec::PatternTable& table,
                const std::string& listingName) {
  const platform::Routine routine{"showPlot2D"};
  std::string noMenuKey;
  configure(console, noMenuKey, config);
  const float plotScale = nec::summarisePattern(table);
  console.setMode(platform::ScreenMode::plot);

  PlotDrawing drawing;
  const TraceOutcome outcome = drawDiagram({console, &drawing}, config, table, plotScale);
  writePlotPrompt(console, plotPrompt);
  if (outcome != TraceOutcome::drawn)
    writePromptMessage(console, plotPrompt, traceMessage(outcome));

  for (;;) {
    const platform::Key key = waitPlotKey(console, plotPrompt, dumpPlotToPrinter);
    if (!key.isCharacter('S') && !key.isCharacter('s')) break;
    writePromptMessage(console, plotPrompt,
                       savePlot(config.plotPath, listingName, config.fileExtension, console,
                                drawing, messageRoom));
  }
  console.setMode(platform::ScreenMode::text);
}

}  // namespace lobedeck
