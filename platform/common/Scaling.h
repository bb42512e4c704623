// Where the window frame lands in a window or screen of any size, and the mapping both ways.
#pragma once

#include <optional>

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

// The frame drawn into the rectangle `shown` of a window, each window pixel showing the frame
// pixel under it (nearest neighbour). `shown` may reach past the window, which clips it.
struct Placement {
  Size frame;
  platform::Rect shown;
  friend bool operator==(const Placement&, const Placement&) = default;
};

// Full screen: the largest whole scale that fits, centred; a screen too small for even 1x gets
// the largest size of the frame's own proportions that fits.
Placement FitFullscreen(Size frame, Size screen);

// A window at a whole zoom: centred where the window is larger than the zoomed frame, from its
// top-left corner where it is smaller (so a window the server shrank still shows the frame at the
// zoom the player chose).
Placement PlaceZoomed(Size frame, int zoom, Size window);

// The largest whole zoom whose window fits the usable area; at least 1.
int LargestZoom(Size frame, Size usable);
// The zoom after `zoom`: one more while that fits, else back to 1.
int NextZoom(int zoom, Size frame, Size usable);

// The window pixels that show the frame rectangle `r` (clipped to the frame first).
platform::Rect ToWindow(const Placement& p, const platform::Rect& r);
// The frame pixel that a window pixel shows; nothing on the border around it.
std::optional<Point> ToFrame(const Placement& p, Point window);
// The frame column (row) that window column `x` (row `y`) shows; `x` must lie inside `shown`.
int FrameColumn(const Placement& p, int x);
int FrameRow(const Placement& p, int y);

}  // namespace glumpo::common
