// The left button's press: a click where the pointer stays within a few pixels, else a drag that
// moves the window with the pointer and clicks nothing.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/sdl/DragGesture.h"

namespace {

using glumpo::sdl::DragGesture;
using glumpo::sdl::Point;

struct GestureCase {
  const char* what;
  bool movable;
  std::vector<Point> moves;         // pointer positions on the screen after the press
  std::optional<Point> lastCorner;  // where the last move put the window
  std::optional<Point> click;       // what the release delivers
};

class Gesture : public ::testing::TestWithParam<GestureCase> {};

// Pressed at (500, 400) on the screen, the window's corner at (100, 50), over frame pixel (12, 34).
TEST_P(Gesture, PressMovesAndRelease) {
  const GestureCase& c = GetParam();
  DragGesture drag;
  drag.Press({500, 400}, {100, 50}, Point{12, 34}, c.movable);
  std::optional<Point> corner;
  for (const Point& at : c.moves)
    corner = drag.Move(at);
  EXPECT_EQ(corner.has_value(), c.lastCorner.has_value());
  if (corner && c.lastCorner) {
    EXPECT_EQ(corner->x, c.lastCorner->x);
    EXPECT_EQ(corner->y, c.lastCorner->y);
  }
  const std::optional<Point> click = drag.Release();
  ASSERT_EQ(click.has_value(), c.click.has_value());
  if (click) {
    EXPECT_EQ(click->x, c.click->x);
    EXPECT_EQ(click->y, c.click->y);
  }
  // The gesture is over: moves no longer drag, a second release clicks nothing.
  EXPECT_FALSE(drag.Move({900, 900}));
  EXPECT_FALSE(drag.Release());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Gesture,
    ::testing::Values(GestureCase{"still", true, {}, std::nullopt, Point{12, 34}},
                      GestureCase{"a jitter within the slop",
                                  true,
                                  {{503, 396}, {496, 404}},
                                  std::nullopt,
                                  Point{12, 34}},
                      GestureCase{
                          "a drag", true, {{510, 400}, {700, 250}}, Point{300, -100}, std::nullopt},
                      // Once dragging, coming back near the start is still the drag.
                      GestureCase{"a drag back to the start",
                                  true,
                                  {{520, 420}, {501, 401}},
                                  Point{101, 51},
                                  std::nullopt},
                      GestureCase{"full screen: moved, but no window moves",
                                  false,
                                  {{600, 400}},
                                  std::nullopt,
                                  std::nullopt}),
    [](const ::testing::TestParamInfo<GestureCase>& info) {
      std::string name;
      for (const char* p = info.param.what; *p != '\0'; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

TEST(GestureOnTheBorder, APressOnTheBlackBorderClicksNothing) {
  DragGesture drag;
  drag.Press({10, 10}, {0, 0}, std::nullopt, false);
  EXPECT_FALSE(drag.Release());
}

}  // namespace
