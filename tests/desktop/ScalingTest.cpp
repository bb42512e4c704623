// The window's scale arithmetic: full-screen fits, window sizes, window <-> frame mapping, and
// the sharp-bilinear pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <vector>

#include "platform/common/Scaling.h"

namespace {

using glumpo::common::AffectedWindowPixels;
using glumpo::common::AxisTaps;
using glumpo::common::Filter;
using glumpo::common::FitFullscreen;
using glumpo::common::FitWhole;
using glumpo::common::KeepWithin;
using glumpo::common::NextSize;
using glumpo::common::Placement;
using glumpo::common::PlaceSized;
using glumpo::common::Point;
using glumpo::common::PreScale;
using glumpo::common::ScalePixels;
using glumpo::common::Size;
using glumpo::common::StartSize;
using glumpo::common::Tap;
using glumpo::common::ToFrame;
using glumpo::common::ToWindow;
using glumpo::common::WindowSizes;
using glumpo::platform::Rect;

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
  Filter filter;
  int preScale;  // the whole enlargement before a smooth reduction to the size
};

class FullscreenFit : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(FullscreenFit, WholeScaleWhereItFillsNineTenthsElseTheFillingSizeSmoothed) {
  const ScreenCase& c = GetParam();
  const Placement p = FitFullscreen(kFrame, c.screen);
  EXPECT_EQ(p.shown, c.shown);
  EXPECT_EQ(p.filter, c.filter);
  EXPECT_EQ(PreScale(kFrame, {p.shown.w, p.shown.h}), c.preScale);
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
        ScreenCase{"FullHd", {1920, 1080}, {486, 0, 948, 1080}, Filter::kSharpBilinear, 2},
        ScreenCase{"Qhd", {2560, 1440}, {648, 0, 1264, 1440}, Filter::kSharpBilinear, 3},
        ScreenCase{"Uhd", {3840, 2160}, {971, 0, 1897, 2160}, Filter::kSharpBilinear, 4},
        ScreenCase{"Wuxga", {1920, 1200}, {433, 0, 1054, 1200}, Filter::kNearest, 2},
        ScreenCase{"Laptop", {1366, 768}, {346, 0, 674, 768}, Filter::kSharpBilinear, 2},
        // 2x fills 1200 of 1229 possible rows: more than nine tenths.
        ScreenCase{"Portrait", {1080, 1920}, {13, 360, 1054, 1200}, Filter::kNearest, 2},
        ScreenCase{"ExactlyTheFrame", {527, 600}, {0, 0, 527, 600}, Filter::kNearest, 1},
        // Nine tenths of the height, just reached and just missed.
        ScreenCase{"NineTenthsReached", {2000, 1333}, {473, 66, 1054, 1200}, Filter::kNearest, 2},
        ScreenCase{"NineTenthsMissed", {2000, 1334}, {414, 0, 1171, 1334}, Filter::kSharpBilinear, 3},
        // Too small for 1x: the height decides on a wide screen, the width on a narrow one.
        ScreenCase{"Small", {800, 480}, {189, 0, 421, 480}, Filter::kSharpBilinear, 1},
        ScreenCase{"Narrow", {400, 600}, {0, 72, 400, 455}, Filter::kSharpBilinear, 1}),
    [](const auto& info) { return std::string(info.param.name); });

class PageFit : public ::testing::TestWithParam<ScreenCase> {};

// A browser page keeps every frame pixel a whole square: no filling size above 1x.
TEST_P(PageFit, LargestWholeScaleElseTheLargestSizeThatFits) {
  const ScreenCase& c = GetParam();
  const Placement p = FitWhole(kFrame, c.screen);
  EXPECT_EQ(p.shown, c.shown);
  EXPECT_EQ(p.filter, c.filter);
  EXPECT_EQ(PreScale(kFrame, {p.shown.w, p.shown.h}), c.preScale);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PageFit,
    ::testing::Values(
        ScreenCase{"Laptop1280x800", {1280, 800}, {376, 100, 527, 600}, Filter::kNearest, 1},
        ScreenCase{"FullHd", {1920, 1080}, {696, 240, 527, 600}, Filter::kNearest, 1},
        ScreenCase{"Wuxga", {1920, 1200}, {433, 0, 1054, 1200}, Filter::kNearest, 2},
        ScreenCase{"Uhd", {3840, 2160}, {1129, 180, 1581, 1800}, Filter::kNearest, 3},
        ScreenCase{"Small", {800, 480}, {189, 0, 421, 480}, Filter::kSharpBilinear, 1},
        ScreenCase{"Narrow", {400, 600}, {0, 72, 400, 455}, Filter::kSharpBilinear, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FullscreenFit, EmptyScreenShowsNothingAndTakesNoClick) {
  const Placement p = FitFullscreen(kFrame, {0, 0});
  EXPECT_EQ(p.shown.w * p.shown.h, 0);
  EXPECT_FALSE(ToFrame(p, {0, 0}));
}

struct SizesCase {
  const char* name;
  Size usable;
  std::vector<Size> sizes;  // what F10 steps through, from 1x on and round again
  Size start;
};

class WindowSizeSteps : public ::testing::TestWithParam<SizesCase> {};

TEST_P(WindowSizeSteps, EveryWholeZoomThatFitsAndTheFillingSize) {
  const SizesCase& c = GetParam();
  EXPECT_EQ(WindowSizes(kFrame, c.usable), c.sizes);
  EXPECT_EQ(StartSize(kFrame, c.usable), c.start);
  // F10 from 1x visits every size once and comes back to 1x.
  std::vector<Size> seen{kFrame};
  for (Size s = NextSize(kFrame, kFrame, c.usable); s != kFrame; s = NextSize(s, kFrame, c.usable)) {
    seen.push_back(s);
    ASSERT_LE(seen.size(), c.sizes.size()) << "F10 never comes back to 1x";
  }
  std::sort(seen.begin(), seen.end(), [](Size a, Size b) { return a.h < b.h; });
  EXPECT_EQ(seen, c.sizes);
  for (const Size& s : c.sizes) {
    if (s == kFrame)
      continue;  // 1x is always there, fitting or not
    EXPECT_LE(s.w, c.usable.w) << s.w << "x" << s.h;
    EXPECT_LE(s.h, c.usable.h) << s.w << "x" << s.h;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, WindowSizeSteps,
    ::testing::Values(
        SizesCase{"FullHdWithPanel", {1920, 1040}, {{527, 600}, {913, 1040}}, {527, 600}},
        SizesCase{"Qhd", {2560, 1440}, {{527, 600}, {1054, 1200}, {1264, 1440}}, {527, 600}},
        SizesCase{"UhdWithPanel",
                  {3840, 2120},
                  {{527, 600}, {1054, 1200}, {1581, 1800}, {1862, 2120}},
                  {1054, 1200}},
        SizesCase{"Uhd", {3840, 2160}, {{527, 600}, {1054, 1200}, {1581, 1800}, {1897, 2160}},
                  {1054, 1200}},
        SizesCase{"Laptop", {1366, 728}, {{527, 600}, {639, 728}}, {527, 600}},
        SizesCase{"ExactlyTwice", {1054, 1200}, {{527, 600}, {1054, 1200}}, {527, 600}},
        // Too small for 1x: the filling size is the smaller step.
        SizesCase{"TooSmallForOne", {640, 480}, {{421, 480}, {527, 600}}, {527, 600}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlaceSized, WindowOfTheChosenSizeIsCoveredFromItsCorner) {
  EXPECT_EQ(PlaceSized(kFrame, {1581, 1800}, {1581, 1800}).shown, (Rect{0, 0, 1581, 1800}));
  EXPECT_EQ(PlaceSized(kFrame, {1581, 1800}, {1581, 1800}).filter, Filter::kNearest);
  EXPECT_EQ(PlaceSized(kFrame, {913, 1040}, {913, 1040}).filter, Filter::kSharpBilinear);
  // A window the server made larger shows the frame centred, a smaller one from its corner.
  EXPECT_EQ(PlaceSized(kFrame, kFrame, {627, 700}).shown, (Rect{50, 50, 527, 600}));
  EXPECT_EQ(PlaceSized(kFrame, {1054, 1200}, {400, 300}).shown, (Rect{0, 0, 1054, 1200}));
}

// The corner the player gave a window, kept through its sizes: moved only as far as the usable
// area needs, on each axis alone.
struct WithinCase {
  const char* name;
  Point corner;
  Size size;
  Point placed;
};
class KeepWithinCases : public ::testing::TestWithParam<WithinCase> {};

TEST_P(KeepWithinCases, TheCornerStaysUnlessTheWindowWouldLeaveTheUsableArea) {
  // A panel of 40 rows at the top of a 1920 x 1080 screen that starts at x = 1280.
  const Rect usable{1280, 40, 1920, 1040};
  const WithinCase& c = GetParam();
  EXPECT_EQ(KeepWithin(c.corner, c.size, usable), c.placed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeepWithinCases,
    ::testing::Values(WithinCase{"Inside", {1500, 100}, kFrame, {1500, 100}},
                      WithinCase{"AtTheFarEdges", {2673, 480}, kFrame, {2673, 480}},
                      WithinCase{"PastTheRightAndBottom", {3000, 100}, {1054, 1000}, {2146, 80}},
                      WithinCase{"PastTheBottomOnly", {1500, 600}, {900, 1040}, {1500, 40}},
                      WithinCase{"LeftOfTheArea", {100, 100}, kFrame, {1280, 100}},
                      WithinCase{"AboveTheArea", {1500, 0}, kFrame, {1500, 40}},
                      // Larger than the area: its top-left corner shows.
                      WithinCase{"LargerThanTheArea", {1500, 100}, {2000, 1200}, {1280, 40}}),
    [](const auto& info) { return std::string(info.param.name); });

// Placements of every kind the window can be in.
std::vector<Placement> AllPlacements() {
  return {PlaceSized(kFrame, kFrame, kFrame),
          PlaceSized(kFrame, {1054, 1200}, {1054, 1200}),
          PlaceSized(kFrame, {1581, 1800}, {1581, 1800}),
          PlaceSized(kFrame, {913, 1040}, {913, 1040}),
          FitFullscreen(kFrame, {1920, 1080}),
          FitFullscreen(kFrame, {1920, 1200}),
          FitFullscreen(kFrame, {2560, 1440}),
          FitFullscreen(kFrame, {3840, 2160}),
          FitFullscreen(kFrame, {1366, 768}),
          FitFullscreen(kFrame, {800, 480}),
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
    const Placement p = PlaceSized(kFrame, {527 * zoom, 600 * zoom}, {527 * zoom, 600 * zoom});
    EXPECT_EQ(ToWindow(p, {10, 20, 1, 1}), (Rect{10 * zoom, 20 * zoom, zoom, zoom}));
    EXPECT_EQ(ToWindow(p, kCredits), (Rect{126 * zoom, 288 * zoom, 270 * zoom, 30 * zoom}));
  }
}

INSTANTIATE_TEST_SUITE_P(Placements, Mapping, ::testing::ValuesIn(AllPlacements()));

// The window pixels of a placement's whole shown rectangle, painted from `frame`.
std::vector<std::uint32_t> Paint(const Placement& p, const std::vector<std::uint32_t>& frame) {
  const std::vector<Tap> columns = AxisTaps(p.frame.w, p.shown.w);
  const std::vector<Tap> rows = AxisTaps(p.frame.h, p.shown.h);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(p.shown.w) * p.shown.h);
  ScalePixels(p, frame, columns, rows, p.shown, out);
  return out;
}

// A frame of one-pixel stripes and squares of every size, in colours far apart.
std::vector<std::uint32_t> Busy() {
  std::vector<std::uint32_t> frame(527 * 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 527; ++x)
      frame[static_cast<std::size_t>(y) * 527 + x] =
          ((x / (1 + y % 7)) % 2 ? 0xFF0000u : 0x0000FFu) | ((x * 7 + y * 3) % 256) << 8;
  return frame;
}

class Smoothing : public ::testing::TestWithParam<Placement> {};

TEST_P(Smoothing, APlainFrameStaysPlainToTheEdges) {
  const Placement& p = GetParam();
  const std::vector<std::uint32_t> out = Paint(p, std::vector<std::uint32_t>(527 * 600, 0x80C040));
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::uint32_t c) { return c == 0x80C040; }));
}

TEST_P(Smoothing, PixelsStaySharpWithOneSoftSeamAtMostBetweenNeighbours) {
  const Placement& p = GetParam();
  for (const auto& [frame, shown] : {std::pair{p.frame.w, p.shown.w}, {p.frame.h, p.shown.h}}) {
    const std::vector<Tap> taps = AxisTaps(frame, shown);
    int mixed = 0;
    for (std::size_t i = 0; i < taps.size(); ++i) {
      ASSERT_TRUE(taps[i].b == taps[i].a || taps[i].b == taps[i].a + 1) << i;
      ASSERT_GE(taps[i].weight, 0);
      ASSERT_LT(taps[i].weight, 256);
      if (i > 0) {
        ASSERT_GE(taps[i].a, taps[i - 1].a) << i;
      }
      mixed += taps[i].weight != 0;
    }
    EXPECT_EQ(taps.front().a, 0);
    EXPECT_EQ(taps.back().b, frame - 1);
    // Enlarged, every frame pixel has a window pixel it mostly makes, and there are no more
    // seams than frame pixels.
    if (shown >= frame) {
      EXPECT_LE(mixed, frame);
      std::vector<bool> shows(static_cast<std::size_t>(frame));
      for (const Tap& t : taps)
        shows[static_cast<std::size_t>(t.weight < 128 ? t.a : t.b)] = true;
      EXPECT_TRUE(std::all_of(shows.begin(), shows.end(), [](bool b) { return b; }));
    }
  }
}

TEST_P(Smoothing, ADirtyRectangleWidenedByTheReachPaintsWhatAFullRepaintWould) {
  const Placement& p = GetParam();
  std::vector<std::uint32_t> frame = Busy();
  std::vector<std::uint32_t> shown = Paint(p, frame);
  const std::vector<Tap> columns = AxisTaps(527, p.shown.w);
  const std::vector<Tap> rows = AxisTaps(600, p.shown.h);
  // Sprite-sized changes, one at the frame's corner, one at its far edge.
  for (const Rect& r : {Rect{200, 300, 32, 32}, Rect{0, 0, 3, 5}, Rect{511, 584, 16, 16}}) {
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x)
        frame[static_cast<std::size_t>(y) * 527 + x] ^= 0xFFFFFF;
    const Rect area = AffectedWindowPixels(p, r);
    std::vector<std::uint32_t> part(static_cast<std::size_t>(area.w) * area.h);
    ScalePixels(p, frame, columns, rows, area, part);
    for (int j = 0; j < area.h; ++j)
      std::copy_n(part.begin() + static_cast<std::ptrdiff_t>(j) * area.w, area.w,
                  shown.begin() + static_cast<std::ptrdiff_t>(area.y - p.shown.y + j) * p.shown.w +
                      (area.x - p.shown.x));
    ASSERT_EQ(shown, Paint(p, frame)) << r.x << "," << r.y;
  }
}

// Placed at the window's origin, as ScalePixels's callers paint them.
std::vector<Placement> SmoothedPlacements() {
  std::vector<Placement> placements;
  for (const Size s : {Size{948, 1080}, Size{1264, 1440}, Size{913, 1040}, Size{421, 480},
                       Size{1054, 1200}})
    placements.push_back(PlaceSized(kFrame, s, s));
  return placements;
}

INSTANTIATE_TEST_SUITE_P(Placements, Smoothing, ::testing::ValuesIn(SmoothedPlacements()));

}  // namespace
