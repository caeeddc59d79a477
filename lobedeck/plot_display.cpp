#include "lobedeck/plot_display.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "lobedeck/plot.h"
#include "lobedeck/printer_dump.h"
#include "lobedeck/result_block.h"

namespace lobedeck {

namespace {

using platform::Console;

constexpr int resultBlockColour = platform::colour::white;
constexpr PlotPrompt plotPrompt{53, "P to print , <ESC> to exit"};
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

// The texts go before each curve, so that a curve crossing them is seen.
std::string_view drawDiagram(Console& console, const Config& config, const nec::PatternTable& table,
                             float plotScale) {
  drawPlotFrame(console);
  std::string_view message;
  for (const nec::Trace curve : curvesFor(config.trace)) {
    console.resetTextWindow();
    console.setColour(resultBlockColour);
    writeResultBlock(console, table);
    writePlotLegend(console);
    const TraceOutcome outcome = drawTrace(console, table, plotScale, curve);
    if (outcome != TraceOutcome::drawn) message = traceMessage(outcome);
  }
  return message;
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

platform::Key waitPlotKey(Console& console, const PlotPrompt& prompt) {
  for (;;) {
    const platform::Key key = console.waitKey();
    if (!key.isCharacter('P') && !key.isCharacter('p')) return key;
    if (!dumpScreenToPrinter(console)) writePromptMessage(console, prompt, printerNotReady);
  }
}

void writePlotLegend(Console& console) {
  console.setTextWindow(28, 29);
  console.setColour(platform::colour::yellow);
  console.writeLine("Vertical");
  console.setColour(platform::colour::white);
  console.write("Horizontal");
}

void showPlot2D(Console& console, Config& config, nec::PatternTable& table) {
  const platform::Routine routine{"showPlot2D"};
  std::string noMenuKey;
  configure(console, noMenuKey, config);
  const float plotScale = nec::summarisePattern(table);
  console.setMode(platform::ScreenMode::plot);

  const std::string_view message = drawDiagram(console, config, table, plotScale);
  writePlotPrompt(console, plotPrompt);
  if (!message.empty()) writePromptMessage(console, plotPrompt, message);
  waitPlotKey(console, plotPrompt);
  console.setMode(platform::ScreenMode::text);
}

}  // namespace lobedeck
