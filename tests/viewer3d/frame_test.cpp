// The projection, the world window and the drawing of one frame.

#include <gtest/gtest.h>

#include <cmath>

#include "viewer_testing.h"

namespace viewer3d {
namespace {

// With L = 4 and no pan the origin lies at pixel (167, 150); a unit is 78.6
// pixels across and 70 pixels up.
constexpr int originX = 167;
constexpr int originY = 150;

ViewState viewFrom(float phi, float theta) {
  ViewState state;
  state.phi = phi;
  state.theta = theta;
  state.sceneSize = 4;
  return state;
}

void drawOnce(ViewSession& view, const Scene& scene, const ViewState& state) {
  applyWindow(view.console(), state);
  drawFrame(view.console(), scene, state);
}

// A piece far outside the window: only the axes reach the picture.
const nec::WireList farAway = wiresOf({piece({0, 100, 100}, {0, 100, 101})});

TEST(Projection, NamedViewsPlaceTheUnitAxisEnds) {
  struct Case {
    float phi, theta;
    platform::Point x, y, z;  // (u, v) of (1, 0, 0), (0, 1, 0), (0, 0, 1)
  };
  const float below = static_cast<float>(std::sin(200 * M_PI / 180));
  const float above = static_cast<float>(-std::cos(200 * M_PI / 180));
  for (const Case& c : {
           // From the side: y to the right, z up, x collapsed onto the origin.
           Case{0, 90, {0, 0}, {1, 0}, {0, 1}},
           // From above: z collapsed, y to the right, x straight down.
           Case{0, 0, {0, -1}, {1, 0}, {0, 0}},
           // Beyond 180 the formulas go on: from below, z points down.
           Case{0, 200, {0, above}, {1, 0}, {0, below}},
           // Turned by 90: x to the left.
           Case{90, 90, {-1, 0}, {0, 0}, {0, 1}},
       }) {
    SCOPED_TRACE(::testing::Message() << "phi " << c.phi << " theta " << c.theta);
    const ViewAngles angles = viewAngles(c.phi, c.theta);
    for (const auto& [end, place] :
         {std::pair{SpacePoint{1, 0, 0}, c.x}, std::pair{SpacePoint{0, 1, 0}, c.y},
          std::pair{SpacePoint{0, 0, 1}, c.z}}) {
      EXPECT_NEAR(projectAcross(end, angles), place.x, 1e-6);
      EXPECT_NEAR(projectUp(end, angles), place.y, 1e-6);
    }
  }
}

TEST(Frame, SideViewDrawsTheYAxisToTheRightAndTheZAxisUp) {
  ViewSession view;
  const Scene scene{zoomingSetup, farAway};
  const ViewState state = viewFrom(0, 90);
  drawOnce(view, scene, state);
  const platform::Screen& screen = view.screen();
  // Axes of length 1: the y axis ends 78.6 pixels to the right, the z axis
  // 70 pixels up; the x axis is a point that the later axes cover.
  for (int x = originX + 1; x <= originX + 79; ++x) EXPECT_EQ(screen.pixel(x, originY), 2) << x;
  for (int y = originY - 70; y <= originY; ++y) EXPECT_EQ(screen.pixel(originX, y), 7) << y;
  EXPECT_EQ(countColour(screen, state.yAxisColour, picture), 79);
  EXPECT_EQ(countColour(screen, state.zAxisColour, picture), 71);
  EXPECT_EQ(countColour(screen, state.xAxisColour, picture), 0);
  EXPECT_EQ(countColour(screen, state.backgroundColour, picture), 441 * 281 - 79 - 71);
}

TEST(Frame, PieceWhoseProjectedEndsCoincideIsOnePoint) {
  // Seen along x, a piece parallel to x projects onto one point; so does a
  // piece whose two ends are the same point.
  for (const nec::WireSegment& p : {piece({0, 1, 1}, {2, 1, 1}), piece({0, 1, 1}, {0, 1, 1})}) {
    ViewSession view;
    const nec::WireList wires = wiresOf({p});
    const ViewState state = viewFrom(0, 90);
    drawOnce(view, {zoomingSetup, wires}, state);
    EXPECT_EQ(countColour(view.screen(), state.highlightColour, picture), 1);
    EXPECT_EQ(view.screen().pixel(originX + 79, originY - 70), state.highlightColour);
  }
}

TEST(Frame, NothingIsDrawnOutsideThePictureArea) {
  ViewSession view;
  // Pieces far longer than the window in every direction.
  const nec::WireList wires = wiresOf({piece({-1000, -1000, -1000}, {1000, 1000, 1000}, 5),
                                       piece({0, -1000, 3}, {0, 1000, -3}, 5),
                                       piece({1000, 0, -1000}, {-1000, 0, 1000}, 5)});
  const Scene scene{zoomingSetup, wires};
  const ViewState state = openView(view.console(), scene);
  const platform::Screen& screen = view.screen();
  const std::vector<std::uint8_t> before = screen.pixels;
  const std::string textBefore = platform::headless::screenText(screen);
  drawFrame(view.console(), scene, state);

  int changedInside = 0;
  for (int y = 0; y < screen.geometry.height; ++y) {
    for (int x = 0; x < screen.geometry.width; ++x) {
      const bool changed = screen.pixel(x, y) != before[static_cast<std::size_t>(y * 640 + x)];
      if (inside(picture, x, y)) {
        changedInside += changed;
      } else {
        ASSERT_FALSE(changed) << "pixel (" << x << ", " << y << ") outside the picture";
      }
    }
  }
  EXPECT_GT(changedInside, 0);
  // The panel, legend and data rows stand as they were.
  EXPECT_EQ(platform::headless::screenText(screen), textBefore);
}

TEST(Frame, HighlightedPieceLiesOnTopOfTheOthers) {
  ViewSession view;
  // Three pieces on the same line; the first is highlighted and drawn again
  // after the second and third have covered it.
  const SpacePoint a{0, 0.5f, 0.5f}, b{0, 1.5f, 0.5f};
  const nec::WireList wires = wiresOf({piece(a, b, 0.35f), piece(a, b, 2), piece(a, b, 0.95f)});
  ViewState state = viewFrom(0, 90);
  state.selected = 1;
  drawOnce(view, {zoomingSetup, wires}, state);
  const platform::Screen& screen = view.screen();
  // From u = 0.5 to 1.5 at v = 0.5.
  for (int x = originX + 40; x <= originX + 118; ++x) {
    EXPECT_EQ(screen.pixel(x, originY - 35), state.highlightColour) << x;
  }
  EXPECT_EQ(countColour(screen, testColours[10], picture), 0);
  EXPECT_EQ(countColour(screen, testColours[9], picture), 0);
}

TEST(Frame, PiecesTakeTheColoursOfTheSetup) {
  struct Case {
    const ViewerSetup* setup;
    int colour;  // of a piece carrying 0.35 mA
  };
  for (const Case& c : {Case{&zoomingSetup, 9}, Case{&reversedSetup, 1}, Case{&wiresSetup, 14}}) {
    ViewSession view;
    const nec::WireList wires = wiresOf(
        {piece({0, 0.5f, 0.5f}, {0, 1.5f, 0.5f}, 0.35f), piece({0, 100, 100}, {0, 100, 101})});
    ViewState state = viewFrom(0, 90);
    state.selected = 2;
    drawOnce(view, {*c.setup, wires}, state);
    EXPECT_EQ(view.screen().pixel(originX + 79, originY - 35), c.colour);
  }
}

TEST(Frame, PaintsThePictureAreaOfItsSetupAndWipesTheTextInIt) {
  for (const ViewerSetup* setup : {&zoomingSetup, &wiresSetup}) {
    ViewSession view;
    platform::Console& console = view.console();
    console.locate(20, 10);
    console.write("Enter segment number? 12");
    console.locate(20, 58);
    console.write("0.600");
    ViewState state = viewFrom(0, 90);
    state.backgroundColour = 1;
    drawOnce(view, {*setup, farAway}, state);
    const PixelArea& area = setup->pictureArea;
    const platform::Screen& screen = view.screen();
    // Everything in the area but the two axes is background.
    EXPECT_EQ(
        countColour(screen, 1, area) + countColour(screen, 2, area) + countColour(screen, 7, area),
        (area.x2 - area.x1 + 1) * (area.y2 - area.y1 + 1));
    EXPECT_EQ(screen.pixel(area.x1 - 1, area.y1), 0);
    EXPECT_EQ(screen.pixel(area.x2 + 1, area.y2), 0);
    EXPECT_EQ(textAt(screen, 20, 10, 24), std::string(24, ' '));
    // The legend's column lies beside the narrow picture and under the wide one.
    EXPECT_EQ(textAt(screen, 20, 58, 5), setup == &zoomingSetup ? "0.600" : "     ");
  }
}

TEST(Window, CornersOfTheWorldWindowMeetTheCornersOfThePicture) {
  ViewSession view;
  platform::Console& console = view.console();
  console.setViewport(picture.x1, picture.y1, picture.x2, picture.y2);
  ViewState state;
  state.sceneSize = 4;
  state.panX = 1;
  state.panY = 0.5f;
  applyWindow(console, state);
  // (-L/2 + panX, -L/2 + panY) and (-L/2 + panX + 1.4 L, -L/2 + panY + L).
  console.drawPoint({-1, -1.5}, 12);
  console.drawPoint({4.6, 2.5}, 13);
  console.drawPoint({1.8, 0.5}, 14);
  EXPECT_EQ(view.screen().pixel(10, 290), 12);
  EXPECT_EQ(view.screen().pixel(450, 10), 13);
  EXPECT_EQ(view.screen().pixel(230, 150), 14);
}

TEST(Window, SceneWithoutSizeIsAnIllegalFunctionCall) {
  ViewSession view;
  ViewState state;
  state.sceneSize = 0;
  EXPECT_FAILURE(applyWindow(view.console(), state), platform::FailureKind::illegalFunctionCall,
                 "applyWindow");
}

}  // namespace
}  // namespace viewer3d
