#include "plot_support.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include "lobedeck/plot_display.h"
#include "lobedeck/printer_dump.h"
#include "platform/headless/headless.h"

namespace plottest {

std::unique_ptr<nec::PatternTable> tableOf(const std::vector<Line>& lines) {
  auto table = std::make_unique<nec::PatternTable>();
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

std::unique_ptr<nec::PatternTable> summarisedTableOf(const std::vector<Line>& lines) {
  auto table = tableOf(lines);
  table->thetaStart = table->value(nec::thetaColumn, 1);
  nec::summarisePattern(*table);
  return table;
}

platform::Screen plotScreenAfter(const std::function<void(platform::Console&)>& draw) {
  platform::headless::Session session({});
  session.console().setMode(platform::ScreenMode::plot);
  draw(session.console());
  return session.screen();
}

std::vector<std::uint8_t> dumpAfter(const std::function<void(platform::Console&)>& draw) {
  {
    platform::headless::Session session({}, "printer.prn");
    session.console().setMode(platform::ScreenMode::plot);
    draw(session.console());
    EXPECT_TRUE(lobedeck::dumpScreenToPrinter(session.console()));
  }
  return fileBytes("printer.prn");
}

platform::Screen polylineScreen(const std::vector<platform::Point>& vertices, int colour) {
  return plotScreenAfter([&](platform::Console& console) {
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
  return centre;
}

std::string pixelDifference(const platform::Screen& actual, const platform::Screen& expected,
                            int top, int bottom) {
  if (actual.geometry.width != expected.geometry.width ||
      actual.geometry.height != expected.geometry.height) {
    return "the screens differ in size";
  }
  int differing = 0;
  std::ostringstream first;
  for (int y = top; y <= bottom; ++y) {
    for (int x = 0; x < actual.geometry.width; ++x) {
      if (actual.pixel(x, y) == expected.pixel(x, y)) continue;
      if (differing++ == 0) {
        first << "pixel (" << x << ", " << y << ") is " << actual.pixel(x, y) << ", expected "
              << expected.pixel(x, y);
      }
    }
  }
  if (differing == 0) return {};
  return first.str() + "; " + std::to_string(differing) + " pixels differ";
}

std::vector<Line> lobedPattern() {
  std::vector<Line> lines;
  for (int phi = 0; phi < 360; phi += 30) {
    for (int theta = 0; theta <= 180; theta += 10) {
      const float lobe = std::sin(static_cast<float>(theta) * 0.0174533f);
      const float side = 0.6f + 0.4f * std::cos(static_cast<float>(phi) * 0.0174533f);
      lines.push_back({static_cast<float>(theta), static_cast<float>(phi), 0.2f + lobe * side});
    }
  }
  return lines;
}

DisplayRun runDisplay(nec::PatternTable& table, const std::string& trace, const std::string& keys,
                      const std::string& printerPath) {
  writeConfig(trace);
  platform::headless::Session session(platform::headless::parseKeyScript(keys).value(),
                                      printerPath);
  lobedeck::Config config;
  config.trace = "what the file said before";
  DisplayRun run;
  try {
    lobedeck::showPlot2D(session.console(), config, table);
    run.returned = true;
  } catch (const platform::SessionEnded&) {
  }
  run.screen = session.screen();
  run.trace = config.trace;
  return run;
}

void writeConfig(const std::string& trace) {
  std::ofstream("config.dat") << "polar\n" << trace << "\nHRP\nplots\nout\n";
}

std::vector<std::uint8_t> fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::optional<Picture> readPng(const std::filesystem::path& path, int channels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  image.format = channels == 1 ? PNG_FORMAT_GRAY : PNG_FORMAT_RGB;
  Picture picture{static_cast<int>(image.width), static_cast<int>(image.height), channels, {}};
  picture.samples.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.samples.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  return picture;
}

}  // namespace plottest
