// Where the window frame lands in a window or screen of any size, the sizes a window may take,
// the mapping both ways, and the scaled pixels themselves.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/Platform.h"

namespace glumpo::common {

struct Size {
  int w = 0;
  int h = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// Whole scales show each frame pixel as a square block (nearest neighbour). Other sizes are
// "sharp bilinear": the frame enlarged by a whole factor, then smoothly reduced to the size, so
// pixels stay sharp squares with a soft seam of one window pixel between them.
enum class Filter { kNearest, kSharpBilinear };

// The frame drawn into the rectangle `shown` of a window. `shown` may reach past the window,
// which clips it.
struct Placement {
  Size frame;
  platform::Rect shown;
  Filter filter = Filter::kNearest;
  friend bool operator==(const Placement&, const Placement&) = default;
};

// Full screen fills the screen's height (or its width, on a screen narrower than the frame's
// proportions), centred on black: at the largest whole scale when that fills at least nine
// tenths of it, else at the filling size, sharp bilinear.
Placement FitFullscreen(Size frame, Size screen);

// A browser page: the largest whole scale that fits, centred, so each frame pixel stays a sharp
// square; an area too small for even 1x gets the largest size of the frame's proportions.
Placement FitWhole(Size frame, Size area);

// A window showing the frame at the size `shown`: centred where the window is larger, from its
// top-left corner where it is smaller (so a window the server shrank still shows the size the
// player chose).
Placement PlaceSized(Size frame, Size shown, Size window);

// Where a window of `size` whose top-left corner the player put at `corner` goes: there, moved
// only as far as needed to lie within the usable area (its top-left corner shows where the area
// is too small for it).
Point KeepWithin(Point corner, Size size, const platform::Rect& usable);

// The sizes F10 steps through, smallest first: 1x, every larger whole zoom that fits the usable
// area, and the size that fills its height (or width) when that is no whole zoom.
std::vector<Size> WindowSizes(Size frame, Size usable);
// The size after `current` in that list, or the first after the last (or after a size not in it).
Size NextSize(Size current, Size frame, Size usable);
// The size a window starts at: the largest whole zoom that fits in four fifths of the usable
// height (and its width); at least 1x.
Size StartSize(Size frame, Size usable);

// The window pixels that show the frame rectangle `r` (clipped to the frame first).
platform::Rect ToWindow(const Placement& p, const platform::Rect& r);
// The frame pixel that a window pixel shows; nothing on the border around it.
std::optional<Point> ToFrame(const Placement& p, Point window);
// The window pixels whose colour depends on the frame rectangle `r`: ToWindow of `r` widened by
// the filter's reach.
platform::Rect AffectedWindowPixels(const Placement& p, const platform::Rect& r);

// For one axis of a sharp-bilinear placement: window pixel i shows frame pixels `a` and `b`
// mixed, `weight` 256ths of b.
struct Tap {
  int a = 0;
  int b = 0;
  int weight = 0;
  friend bool operator==(const Tap&, const Tap&) = default;
};
std::vector<Tap> AxisTaps(int frameLength, int shownLength);
// The whole factor sharp bilinear enlarges the frame by before it reduces it to `shown`: the
// smallest that makes the frame at least as large on both axes (1 from 1x down). A browser
// draws at this factor, pixel for pixel, and lets its smooth scaling do the reduction.
int PreScale(Size frame, Size shown);

// Fills `out` (area.w * area.h pixels, row by row) with what the window pixels of `area` show of
// the frame `pixels` (frame.w * frame.h, XRGB). `area` must lie inside p.shown. The taps are
// those of AxisTaps for the placement's width and height (unused for whole scales).
void ScalePixels(const Placement& p, std::span<const std::uint32_t> pixels,
                 std::span<const Tap> columns, std::span<const Tap> rows, platform::Rect area,
                 std::span<std::uint32_t> out);

}  // namespace glumpo::common
