#include "viewer3d/viewer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "nec/structure.h"
#include "platform/keys.h"
#include "platform/numbers.h"

namespace viewer3d {

namespace {

using platform::Console;

constexpr int panelColumn = 68;
constexpr int lastColour = platform::colour::white;  // the last of the palette

// PgUp enlarges the scene by 2^(1/4), PgDn shrinks it by its reciprocal.
const float zoomStep = std::pow(2.0f, 0.25f);
const float scaleStep = 1.1f;

// A listing prints the centre and length of a segment rounded to four or five
// decimals, so the first end of a segment that starts at the origin is read
// a few hundred-thousandths away from it. Within this part of the farthest
// end the first ends count as lying at the origin.
constexpr float originTolerance = 1e-3f;

// A single-precision product; beyond the single range it is "Overflow".
float scaledBy(float value, float factor) {
  return platform::toSingle(static_cast<double>(value) * factor);
}

void writeAxisLength(Console& console, const ViewState& state) {
  console.locate(4, panelColumn);
  console.write(platform::pictureForm("#####.###", state.sceneSize / 4));
}

void writeAngles(Console& console, const ViewState& state) {
  console.locate(14, panelColumn);
  console.write(platform::pictureForm(" ###", state.phi) +
                platform::pictureForm(" ###", state.theta));
}

struct PanelText {
  int row;
  std::string_view text;
};

// Row 24 is the setup's; rows 4 and 14 hold numbers.
constexpr std::array panelTexts{
    PanelText{2, "AXIS LENGTH:"},  PanelText{6, " PGUP/PGDN "},    PanelText{7, "    KEYS"},
    PanelText{8, "CHANGE SCALE"},  PanelText{12, " PHI THETA"},    PanelText{16, " ARROW KEYS"},
    PanelText{17, "  TO ROTATE"},  PanelText{20, "2-4-6-8-0:"},    PanelText{21, " SHIFT AXES"},
    PanelText{25, "TO HIGHLIGHT"}, PanelText{26, "   A WIRE:"},    PanelText{27, " DATA BELOW"},
    PanelText{31, "L,S,X,Y,Z"},    PanelText{32, "CHANGE COLORS"}, PanelText{34, "  <ESC>"},
    PanelText{35, "   TO"},        PanelText{36, "  QUIT"}};

constexpr int selectionKeysRow = 24;
constexpr int promptRow = 20;
constexpr int promptColumn = 10;

// What a key action works on. `typed` is the number typed after "n": given
// when a recorded key is replayed, else set when it is asked for.
struct Viewer {
  Console& console;
  const Scene& scene;
  ViewState& state;
  bool open = true;
  std::optional<int> typed;
};

void zoom(Viewer& v, float factor) {
  v.state.sceneSize = scaledBy(v.state.sceneSize, factor);
  writeAxisLength(v.console, v.state);
  applyWindow(v.console, v.state);
}

// Moves the window by tenths of the present L; the picture moves the other way.
void pan(Viewer& v, int across, int up) {
  const float tenth = v.state.sceneSize / 10;
  v.state.panY += static_cast<float>(up) * tenth;
  v.state.panX += static_cast<float>(across) * tenth;
  applyWindow(v.console, v.state);
}

void recentre(Viewer& v) {
  v.state.panX = 0;
  v.state.panY = 0;
  applyWindow(v.console, v.state);
}

void turn(Viewer& v, float change) {
  float& phi = v.state.phi;
  phi += change;
  if (phi >= 360) phi -= 360;
  if (phi < 0) phi += 360;
  writeAngles(v.console, v.state);
}

void tilt(Viewer& v, float change) {
  v.state.theta += change;
  writeAngles(v.console, v.state);
}

void select(Viewer& v, int position) {
  v.state.selected = static_cast<std::int16_t>(position);
  writeSegmentData(v.console, v.scene, v.state, CurrentLineForm::later);
}

// "+" after the last piece gives the first, "-" before the first the last.
void stepSelection(Viewer& v, int change) {
  const int count = v.scene.wires.count;
  const int position = v.state.selected + change;
  select(v, position < 1 ? count : position > count ? 1 : position);
}

void askSelection(Viewer& v) {
  if (!v.typed) v.typed = promptInPicture(v.console, "Enter segment number");
  select(v, std::min(std::max(*v.typed, 1), int{v.scene.wires.count}));
}

// "/" and "*" change the current scale; a list without currents has none.
void changeScale(Viewer& v, bool up) {
  const LevelColours* colours = v.scene.setup.currentColours;
  if (colours == nullptr) return;
  float& scale = v.state.currentScale;
  scale = up ? scaledBy(scale, scaleStep) : scale / scaleStep;
  writeCurrentLegend(v.console, *colours, scale);
}

// "A" sets the scale so that the largest current takes the top colour; a
// list without currents, or without a current above 0, keeps the scale.
void fitScale(Viewer& v) {
  const LevelColours* colours = v.scene.setup.currentColours;
  if (colours == nullptr) return;
  const float largest = largestCurrent(v.scene.wires);
  float scale = platform::toSingle(static_cast<double>(largest) * 1000);
  if (!(scale > 0)) return;
  // The rounding of the quotient may leave the largest current a hair
  // below the top level; the next smaller scale then takes it.
  while (currentLevel(largest, scale) < topCurrentLevel) scale = std::nextafter(scale, 0.0f);
  v.state.currentScale = scale;
  writeCurrentLegend(v.console, *colours, scale);
}

// Home (and "g") fits the structure to the view at the present angles.
void fit(Viewer& v) {
  fitStructure(v.scene.wires, v.state);
  writeAxisLength(v.console, v.state);
  applyWindow(v.console, v.state);
}

// The next colour, and after the last one the first.
void stepColour(std::int16_t& colour) {
  colour = static_cast<std::int16_t>(colour + 1 > lastColour ? 0 : colour + 1);
}

struct KeyBinding {
  std::string_view keys;  // the last characters that choose it
  void (*action)(Viewer&);
};

// In the order of comparison; the first binding whose keys hold the key's
// last character acts. An extended key reads as its scan code, so PgUp is
// "I", PgDn "Q", the arrows "H", "P", "K" and "M", and Delete "S".
constexpr std::array keyBindings{
    KeyBinding{"I", [](Viewer& v) { zoom(v, zoomStep); }},
    KeyBinding{"Q", [](Viewer& v) { zoom(v, 1 / zoomStep); }},
    KeyBinding{"6", [](Viewer& v) { pan(v, -1, 0); }},
    KeyBinding{"4", [](Viewer& v) { pan(v, 1, 0); }},
    KeyBinding{"8", [](Viewer& v) { pan(v, 0, -1); }},
    KeyBinding{"2", [](Viewer& v) { pan(v, 0, 1); }},
    KeyBinding{"9", [](Viewer& v) { pan(v, -1, -1); }},
    KeyBinding{"7", [](Viewer& v) { pan(v, 1, -1); }},
    KeyBinding{"3", [](Viewer& v) { pan(v, -1, 1); }},
    KeyBinding{"1", [](Viewer& v) { pan(v, 1, 1); }},
    KeyBinding{"0", recentre},
    KeyBinding{"K", [](Viewer& v) { turn(v, v.scene.setup.leftArrowTurn); }},
    KeyBinding{"M", [](Viewer& v) { turn(v, -v.scene.setup.leftArrowTurn); }},
    KeyBinding{"H", [](Viewer& v) { tilt(v, 10); }},
    KeyBinding{"P", [](Viewer& v) { tilt(v, -10); }},
    KeyBinding{"-", [](Viewer& v) { stepSelection(v, -1); }},
    KeyBinding{"+", [](Viewer& v) { stepSelection(v, 1); }},
    KeyBinding{"nN", askSelection},
    KeyBinding{"/", [](Viewer& v) { changeScale(v, false); }},
    KeyBinding{"*", [](Viewer& v) { changeScale(v, true); }},
    KeyBinding{"lL", [](Viewer& v) { stepColour(v.state.wireColour); }},
    KeyBinding{"sS", [](Viewer& v) { stepColour(v.state.highlightColour); }},
    KeyBinding{"xX", [](Viewer& v) { stepColour(v.state.xAxisColour); }},
    KeyBinding{"yY", [](Viewer& v) { stepColour(v.state.yAxisColour); }},
    KeyBinding{"zZ", [](Viewer& v) { stepColour(v.state.zAxisColour); }},
    KeyBinding{"bB", [](Viewer& v) { stepColour(v.state.backgroundColour); }},
    KeyBinding{"gG", fit},
    KeyBinding{"aA", fitScale},
    KeyBinding{"\x1b", [](Viewer& v) { v.open = false; }},
};

void act(Viewer& v, char key) {
  const auto binding = std::find_if(
      keyBindings.begin(), keyBindings.end(),
      [key](const KeyBinding& b) { return b.keys.find(key) != std::string_view::npos; });
  if (binding != keyBindings.end()) binding->action(v);
}

}  // namespace

std::int16_t promptInPicture(Console& console, std::string_view prompt) {
  console.locate(promptRow, promptColumn);
  return console.promptInteger(prompt);
}

void writeKeyPanel(Console& console, const ViewerSetup& setup, const ViewState& state) {
  console.setColour(platform::colour::white);
  for (const PanelText& line : panelTexts) {
    console.locate(line.row, panelColumn);
    console.write(line.text);
  }
  console.locate(selectionKeysRow, panelColumn);
  console.write(setup.selectionKeys);
  writeAxisLength(console, state);
  writeAngles(console, state);
}

void writeSegmentData(Console& console, const Scene& scene, const ViewState& state,
                      CurrentLineForm form) {
  const DataRows& rows = scene.setup.dataRows;
  const nec::WireSegment& piece = scene.wires.at(state.selected);
  std::string text =
      platform::pictureForm("####", state.selected) + platform::pictureForm(" ###", piece.tag);
  if (rows.showsSegmentCount) text += platform::pictureForm(" ###", piece.segmentCount);
  for (const float value :
       {piece.x1, piece.y1, piece.z1, piece.x2, piece.y2, piece.z2, piece.radius}) {
    text += platform::pictureForm(" ###.####", value);
  }
  console.setColour(platform::colour::white);
  console.locate(rows.headingRow + 1, 1);
  console.write(text);
  if (scene.setup.currentColours != nullptr) writeCurrentLine(console, piece, form);
}

float openingExtent(const nec::WireList& wires) {
  const float firstEnds = std::sqrt(wires.extentSquared);
  const float farthest = std::sqrt(wires.farthestSquared);
  return firstEnds > farthest * originTolerance ? firstEnds : farthest;
}

ViewState openView(Console& console, const Scene& scene) {
  const ViewerSetup& setup = scene.setup;
  ViewState state = setup.start;
  state.sceneSize = setup.sceneFactor * openingExtent(scene.wires);
  for (int step = 0; step < setup.zoomOutSteps; ++step) {
    state.sceneSize = scaledBy(state.sceneSize, zoomStep);
    applyWindow(console, state);
  }
  if (setup.windowBeforePanel) applyWindow(console, state);

  writeKeyPanel(console, setup, state);
  console.locate(setup.dataRows.headingRow, 1);
  console.write(setup.dataRows.heading);
  writeSegmentData(console, scene, state, CurrentLineForm::opening);
  if (setup.currentColours != nullptr) {
    writeCurrentLegend(console, *setup.currentColours, state.currentScale);
  }
  applyWindow(console, state);
  return state;
}

platform::PointerKeys viewPointerKeys(const ViewerSetup& setup) {
  using platform::Key;
  namespace scancode = platform::scancode;
  const float halfTurn = 180;
  const float stepsPerHalfTurn = halfTurn / std::abs(setup.leftArrowTurn);
  const int pictureWidth = setup.pictureArea.x2 - setup.pictureArea.x1 + 1;
  return {
      .dragStep = static_cast<int>(static_cast<float>(pictureWidth) / stepsPerHalfTurn),
      .dragLeft = Key::extended(scancode::left),
      .dragRight = Key::extended(scancode::right),
      .dragUp = Key::extended(scancode::up),
      .dragDown = Key::extended(scancode::down),
      .wheelAway = Key::extended(scancode::pageDown),
      .wheelToward = Key::extended(scancode::pageUp),
  };
}

std::optional<ViewKey> actOnKey(Console& console, const Scene& scene, ViewState& state,
                                platform::Key key) {
  Viewer viewer{console, scene, state, true, std::nullopt};
  act(viewer, key.lastCharacter());
  if (!viewer.open) return std::nullopt;
  return ViewKey{key.lastCharacter(), viewer.typed.value_or(0)};
}

void replayKey(Console& console, const Scene& scene, ViewState& state, const ViewKey& key) {
  Viewer viewer{console, scene, state, true, key.typed};
  act(viewer, key.key);
}

void drawNotedFrame(Console& console, const Scene& scene, const ViewState& state) {
  drawFrame(console, scene, state);
  console.noteFile(platform::FileNote::solutionFailed,
                   scene.setup.currentColours != nullptr && solutionFailed(scene.wires));
  console.noteFile(platform::FileNote::outsideView, !wholeStructureInView(scene.wires, state));
}

void runKeyLoop(Console& console, const Scene& scene, ViewState& state) {
  // The notes are the view's: they go when it closes.
  struct ViewNotes {
    Console& console;
    ~ViewNotes() {
      console.noteFile(platform::FileNote::solutionFailed, false);
      console.noteFile(platform::FileNote::outsideView, false);
    }
  } notes{console};
  const platform::PointerKeys pointerKeys = viewPointerKeys(scene.setup);
  do {
    drawNotedFrame(console, scene, state);
  } while (actOnKey(console, scene, state, console.waitKey(pointerKeys)));
}

}  // namespace viewer3d
