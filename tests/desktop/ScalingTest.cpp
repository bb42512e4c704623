// The window's scale arithmetic: full-screen fits, zoom steps, and window <-> frame mapping.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/common/Scaling.h"

namespace {

using glumpo::platform::Rect;
using glumpo::common::FitFullscreen;
using glumpo::common::LargestZoom;
using glumpo::common::NextZoom;
using glumpo::common::Placement;
using glumpo::common::PlaceZoomed;
using glumpo::common::Point;
using glumpo::common::Size;
using glumpo::common::ToFrame;
using glumpo::common::ToWindow;

constexpr Size kFrame{527, 600};

}  // namespace

namespace glumpo::sdl {
void PrintTo(const Point& p, std::ostream* os) {
  *os << "(" << p.x << ", " << p.y << ")";
}
void PrintTo(const Placement& p, std::ostream* os) {
  *os << p.shown.w << "x" << p.shown.h << "+" << p.shown.x << "+" << p.shown.y;
}
}  // namespace glumpo::sdl

namespace glumpo::platform {
void PrintTo(const Rect& r, std::ostream* os) {
  *os << r.w << "x" << r.h << "+" << r.x << "+" << r.y;
}
}  // namespace glumpo::platform

namespace {

// The credits line of the attract screen, in frame pixels.
constexpr Rect kCredits{126, 288, 270, 30};

struct ScreenCase {
  const char* name;
  Size screen;
  Rect shown;  // where the frame lands
};

class FullscreenFit : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(FullscreenFit, LargestWholeScaleCentredOrAspectFitWhenNoneFits) {
  const ScreenCase& c = GetParam();
  const Placement p = FitFullscreen(kFrame, c.screen);
  EXPECT_EQ(p.shown, c.shown);
  // Always inside the screen, proportions kept to the pixel.
  EXPECT_GE(p.shown.x, 0);
  EXPECT_GE(p.shown.y, 0);
  EXPECT_LE(p.shown.x + p.shown.w, c.screen.w);
  EXPECT_LE(p.shown.y + p.shown.h, c.screen.h);
  EXPECT_NEAR(static_cast<double>(p.shown.w) / p.shown.h, 527.0 / 600.0, 1.0 / p.shown.h);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FullscreenFit,
    ::testing::Values(
        ScreenCase{"FullHd", {1920, 1080}, {696, 240, 527, 600}},
        ScreenCase{"Qhd", {2560, 1440}, {753, 120, 1054, 1200}},
        ScreenCase{"Uhd", {3840, 2160}, {1129, 180, 1581, 1800}},
        ScreenCase{"Laptop", {1366, 768}, {419, 84, 527, 600}},
        ScreenCase{"Portrait", {1080, 1920}, {13, 360, 1054, 1200}},
        ScreenCase{"ExactlyTheFrame", {527, 600}, {0, 0, 527, 600}},
        // Too small for 1x: the height decides on a wide screen, the width on a narrow one.
        ScreenCase{"Small", {800, 480}, {189, 0, 421, 480}},
        ScreenCase{"Narrow", {400, 600}, {0, 72, 400, 455}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FullscreenFit, EmptyScreenShowsNothingAndTakesNoClick) {
  const Placement p = FitFullscreen(kFrame, {0, 0});
  EXPECT_EQ(p.shown.w * p.shown.h, 0);
  EXPECT_FALSE(ToFrame(p, {0, 0}));
}

struct ZoomCase {
  const char* name;
  Size usable;
  std::vector<int> steps;  // zooms reached from 1x by pressing F10 repeatedly, back to 1x
};

class ZoomSteps : public ::testing::TestWithParam<ZoomCase> {};

TEST_P(ZoomSteps, StepThroughEveryZoomThatFitsThenBackToOne) {
  const ZoomCase& c = GetParam();
  std::vector<int> seen{1};
  for (int zoom = NextZoom(1, kFrame, c.usable); zoom != 1; zoom = NextZoom(zoom, kFrame, c.usable))
    seen.push_back(zoom);
  EXPECT_EQ(seen, c.steps);
  EXPECT_EQ(LargestZoom(kFrame, c.usable), c.steps.back());
}

INSTANTIATE_TEST_SUITE_P(Desktops, ZoomSteps,
                         ::testing::Values(ZoomCase{"FullHdWithPanel", {1920, 1040}, {1}},
                                           ZoomCase{"Qhd", {2560, 1440}, {1, 2}},
                                           ZoomCase{"UhdWithPanel", {3840, 2120}, {1, 2, 3}},
                                           ZoomCase{"Laptop", {1366, 728}, {1}},
                                           ZoomCase{"ExactlyTwice", {1054, 1200}, {1, 2}},
                                           ZoomCase{"TooSmallForOne", {640, 480}, {1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlaceZoomed, WindowOfTheZoomedSizeIsCoveredFromItsCorner) {
  EXPECT_EQ(PlaceZoomed(kFrame, 3, {1581, 1800}).shown, (Rect{0, 0, 1581, 1800}));
  // A window the server made larger shows the frame centred, a smaller one from its corner.
  EXPECT_EQ(PlaceZoomed(kFrame, 1, {627, 700}).shown, (Rect{50, 50, 527, 600}));
  EXPECT_EQ(PlaceZoomed(kFrame, 2, {400, 300}).shown, (Rect{0, 0, 1054, 1200}));
}

// Placements of every kind the window can be in.
std::vector<Placement> AllPlacements() {
  return {PlaceZoomed(kFrame, 1, kFrame),       PlaceZoomed(kFrame, 2, {1054, 1200}),
          PlaceZoomed(kFrame, 3, {1581, 1800}), FitFullscreen(kFrame, {1920, 1080}),
          FitFullscreen(kFrame, {2560, 1440}),  FitFullscreen(kFrame, {3840, 2160}),
          FitFullscreen(kFrame, {1366, 768}),   FitFullscreen(kFrame, {800, 480}),
          FitFullscreen(kFrame, {400, 600})};
}

class Mapping : public ::testing::TestWithParam<Placement> {};

TEST_P(Mapping, CreditsLineIsHitAtItsCornersAndCentre) {
  const Placement& p = GetParam();
  const Rect line = ToWindow(p, kCredits);
  ASSERT_GT(line.w, 0);
  ASSERT_GT(line.h, 0);
  const Point corners[] = {{line.x, line.y},
                           {line.x + line.w - 1, line.y},
                           {line.x, line.y + line.h - 1},
                           {line.x + line.w - 1, line.y + line.h - 1},
                           {line.x + line.w / 2, line.y + line.h / 2}};
  for (const Point& at : corners) {
    const auto hit = ToFrame(p, at);
    ASSERT_TRUE(hit) << at.x << "," << at.y;
    EXPECT_GE(hit->x, kCredits.x);
    EXPECT_LT(hit->x, kCredits.x + kCredits.w);
    EXPECT_GE(hit->y, kCredits.y);
    EXPECT_LT(hit->y, kCredits.y + kCredits.h);
  }
  // Just outside the line's window rectangle lies outside the line in the frame too.
  const auto left = ToFrame(p, {line.x - 1, line.y});
  ASSERT_TRUE(left);
  EXPECT_LT(left->x, kCredits.x);
  const auto below = ToFrame(p, {line.x, line.y + line.h});
  ASSERT_TRUE(below);
  EXPECT_GE(below->y, kCredits.y + kCredits.h);
}

TEST_P(Mapping, BorderAroundTheFrameGivesNoClick) {
  const Placement& p = GetParam();
  const Rect& s = p.shown;
  const Point outside[] = {
      {s.x - 1, s.y}, {s.x, s.y - 1},        {s.x + s.w, s.y + s.h - 1}, {s.x + s.w - 1, s.y + s.h},
      {-1, -1},       {s.x + s.w + 500, s.y}};
  for (const Point& at : outside)
    EXPECT_FALSE(ToFrame(p, at)) << at.x << "," << at.y;
  EXPECT_EQ(ToFrame(p, {s.x, s.y}), (Point{0, 0}));
  // A frame shrunk below 1x may drop its last column or row; from 1x up it shows them.
  const auto last = ToFrame(p, {s.x + s.w - 1, s.y + s.h - 1});
  ASSERT_TRUE(last);
  if (s.w >= 527) {
    EXPECT_EQ(last, (Point{526, 599}));
  } else {
    EXPECT_GE(last->x, 524);
    EXPECT_GE(last->y, 597);
  }
}

TEST_P(Mapping, WindowPixelsOfAFramePixelMapBackToIt) {
  const Placement& p = GetParam();
  int covered = 0;
  for (int y = 0; y < 600; y += 37) {
    for (int x = 0; x < 527; x += 29) {
      const Rect r = ToWindow(p, {x, y, 1, 1});
      for (int wy = r.y; wy < r.y + r.h; ++wy) {
        for (int wx = r.x; wx < r.x + r.w; ++wx) {
          ASSERT_EQ(ToFrame(p, {wx, wy}), (Point{x, y})) << wx << "," << wy;
          ++covered;
        }
      }
    }
  }
  EXPECT_GT(covered, 0);
}

TEST_P(Mapping, AdjacentRectanglesTileTheWindowWithoutGapOrOverlap) {
  const Placement& p = GetParam();
  // Dirty rectangles side by side must paint side by side: the seam falls on one window column.
  const Rect a = ToWindow(p, {0, 0, 200, 600});
  const Rect b = ToWindow(p, {200, 0, 327, 600});
  EXPECT_EQ(a.x, p.shown.x);
  EXPECT_EQ(a.x + a.w, b.x);
  EXPECT_EQ(b.x + b.w, p.shown.x + p.shown.w);
  EXPECT_EQ(ToWindow(p, {0, 0, 527, 600}), p.shown);
  // Parts outside the frame are clipped off; nothing at all outside gives an empty rectangle.
  EXPECT_EQ(ToWindow(p, {-100, -100, 627, 700}), p.shown);
  const Rect none = ToWindow(p, {600, 700, 10, 10});
  EXPECT_EQ(none.w * none.h, 0);
}

TEST(Mapping, WholeScalesGiveSquareBlocksOfTheZoom) {
  for (const int zoom : {1, 2, 3, 4}) {
    const Placement p = PlaceZoomed(kFrame, zoom, {527 * zoom, 600 * zoom});
    EXPECT_EQ(ToWindow(p, {10, 20, 1, 1}), (Rect{10 * zoom, 20 * zoom, zoom, zoom}));
    EXPECT_EQ(ToWindow(p, kCredits), (Rect{126 * zoom, 288 * zoom, 270 * zoom, 30 * zoom}));
  }
}

INSTANTIATE_TEST_SUITE_P(Placements, Mapping, ::testing::ValuesIn(AllPlacements()));

}  // namespace
