/*
 * Builds the fixtures the plot tests share: pattern tables filled from lines starting at index 1,
 * optionally with gains and listing texts and then summarised; screens and printer bytes taken
 * from a headless session in plot mode after a drawing callback; and a run of the plot display
 * after a config.dat has been written. Each helper that needs a console opens a fresh session, so
 * no screen state carries from one call to the next.
 */
#include "plot_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <utility>

#include "lobedeck/plot_display.h"
#include "platform/headless/headless.h"
#include "tests/support/scratch_folder.h"

namespace plottest {

std::unique_ptr<nec::PatternTable> tableOf(const std::vector<Line>& lines) {
  auto table = std::make_unique<nec::PatternTable>();
  // Index 0 stays unused; three lines fill indices 1 to 3 and leave nextIndex at 4.
  int index = 1;
  for (const Line& line : lines) {
    table->values[nec::thetaColumn][index] = line.theta;
    table->values[nec::phiColumn][index] = line.phi;
    table->values[nec::verticalColumn][index] = line.vertical;
    ++index;
  }
  table->nextIndex = static_cast<float>(index);
  return table;
}

std::unique_ptr<nec::PatternTable> gainTableOf(const std::vector<GainLine>& lines) {
  auto table = std::make_unique<nec::PatternTable>();
  // Converts dB to field amplitude as 10^(gain/20): 20 dB gives 10 and 0 dB gives 1.
  const auto amplitude = [](float gain) { return std::pow(10.0f, gain / 20); };
  int index = 0;
  for (const GainLine& line : lines) {
    ++index;
    table->values[nec::thetaColumn][index] = line.theta;
    table->values[nec::phiColumn][index] = line.phi;
    table->values[nec::verticalColumn][index] = amplitude(line.vertical);
    table->values[nec::horizontalColumn][index] = amplitude(line.horizontal);
    // The three gains are stored unconverted, each in the row its Gain enumerator selects.
    for (const auto& [gain, value] : {std::pair{nec::Gain::vertical, line.vertical},
                                      std::pair{nec::Gain::horizontal, line.horizontal},
                                      std::pair{nec::Gain::total, line.total}}) {
      table->gains[static_cast<int>(gain)][index] = value;
    }
  }
  // index now equals the number of lines, and nextIndex points one past the last.
  table->patternLines = index;
  table->nextIndex = static_cast<float>(index + 1);
  table->thetaStart = table->value(nec::thetaColumn, 1);
  giveListingTexts(*table);
  nec::summarisePattern(*table);
  return table;
}

void giveListingTexts(nec::PatternTable& table) {
  table.resistanceText = "  73.2150";
  table.reactanceText = "  42.5000";
  table.wavelengthText = "WAVELENGTH=  2.0675E+00 METERS";
  table.frequencyText = "FREQUENCY= 1.4500E+02 MHZ";
  table.peakGain = 7.25f;
}

std::vector<GainLine> coneOf(float theta, int phiStep, const std::function<GainLine(int)>& line) {
  std::vector<GainLine> lines;
  // A phiStep of 30 gives twelve lines, phi 0 to 330; theta and phi replace whatever `line`
  // returned for them.
  for (int phi = 0; phi < 360; phi += phiStep) {
    GainLine gains = line(phi);
    gains.theta = theta;
    gains.phi = static_cast<float>(phi);
    lines.push_back(gains);
  }
  return lines;
}

std::unique_ptr<nec::PatternTable> summarisedTableOf(const std::vector<Line>& lines) {
  auto table = tableOf(lines);
  table->thetaStart = table->value(nec::thetaColumn, 1);
  nec::summarisePattern(*table);
  return table;
}

platform::Screen plotScreenAfter(const std::function<void(platform::Console&)>& draw) {
  // An empty key script is passed, since these drawings read no keys.
  platform::headless::Session session({});
  session.console().setMode(platform::ScreenMode::plot);
  draw(session.console());
  return session.screen();
}

std::vector<std::uint8_t> dumpAfter(const std::function<void(platform::Console&)>& draw,
                                    bool (*dump)(platform::Console&)) {
  {
    // The session lives only in this block, so the file is read back after the session that wrote
    // it is gone.
    platform::headless::Session session({}, "printer.prn");
    session.console().setMode(platform::ScreenMode::plot);
    draw(session.console());
    // Because this is EXPECT rather than ASSERT, a failing dump still returns whatever bytes the
    // file holds.
    EXPECT_TRUE(dump(session.console()));
  }
  return support::bytesOf("printer.prn");
}

platform::Screen polylineScreen(const std::vector<platform::Point>& vertices, int colour) {
  return plotScreenAfter([&](platform::Console& console) {
    // Each segment joins a vertex to the one before it, so fewer than two vertices draw nothing.
    for (std::size_t i = 1; i < vertices.size(); ++i) {
      console.drawLine(vertices[i - 1], vertices[i], colour);
    }
  });
}

platform::Point pixelTowards(Towards direction, double radius) {
  switch (direction) {
    case Towards::up:
      return {centre.x, centre.y - radius};
    case Towards::right:
      return {centre.x + radius, centre.y};
    case Towards::down:
      return {centre.x, centre.y + radius};
    case Towards::left:
      return {centre.x - radius, centre.y};
  }
  // Reached only for a value outside the four enumerators.
  return centre;
}

std::vector<Line> lobedPattern() {
  std::vector<Line> lines;
  for (int phi = 0; phi < 360; phi += 30) {
    for (int theta = 0; theta <= 180; theta += 10) {
      const float lobe = std::sin(static_cast<float>(theta) * 0.0174533f);
      // The factor is pi/180 in degrees. At phi 0, side is 1.0 and the peak at theta 90 is 1.2; at
      // phi 180, side drops to 0.2. Every line is at least 0.2, the value at theta 0 and 180.
      const float side = 0.6f + 0.4f * std::cos(static_cast<float>(phi) * 0.0174533f);
      lines.push_back({static_cast<float>(theta), static_cast<float>(phi), 0.2f + lobe * side});
    }
  }
  return lines;
}

DisplayRun runDisplay(nec::PatternTable& table, const std::string& trace, const std::string& keys,
                      std::optional<std::string> printerFile) {
  // Only trace is set; the other four config lines keep their PlotConfig defaults.
  return runDisplayWith(table, PlotConfig{.trace = trace}, keys, std::move(printerFile));
}

DisplayRun runDisplayWith(nec::PatternTable& table, const PlotConfig& plotConfig,
                          const std::string& keys, std::optional<std::string> printerFile) {
  writeConfig(plotConfig);
  // value() throws when the key script does not parse, so a malformed script fails the test here.
  platform::headless::Session session(platform::headless::parseKeyScript(keys).value(),
                                      std::move(printerFile));
  lobedeck::Config config;
  // A sentinel: run.trace shows whether showPlot2D rewrote config.trace.
  config.trace = "what the file said before";
  DisplayRun run;
  try {
    lobedeck::showPlot2D(session.console(), config, table, "listing.out");
    run.returned = true;
  } catch (const platform::SessionEnded&) {
  }
  run.screen = session.screen();
  run.trace = config.trace;
  return run;
}

void writeConfig(const PlotConfig& config) {
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // display reads it.
  std::ofstream("config.dat") << config.type << "\n"
                              << config.trace << "\n"
                              << config.kind << "\n"
                              << config.path << "\n"
                              << config.extension << "\n";
}

}  // namespace plottest
