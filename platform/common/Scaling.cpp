// Scale arithmetic of the window: whole zooms where they fit, nearest-neighbour mapping.
#include "platform/common/Scaling.h"

#include <algorithm>
#include <cstdint>

namespace glumpo::common {
namespace {

// Smallest d with d * denominator >= value * numerator: the first window pixel showing `value`.
int CeilScale(int value, int numerator, int denominator) {
  const std::int64_t product = static_cast<std::int64_t>(value) * numerator;
  return static_cast<int>((product + denominator - 1) / denominator);
}

int FloorScale(int value, int numerator, int denominator) {
  return static_cast<int>(static_cast<std::int64_t>(value) * numerator / denominator);
}

bool Empty(Size s) {
  return s.w <= 0 || s.h <= 0;
}

Placement Centred(Size frame, Size shown, Size area) {
  return {frame, {(area.w - shown.w) / 2, (area.h - shown.h) / 2, shown.w, shown.h}};
}

}  // namespace

int LargestZoom(Size frame, Size usable) {
  if (Empty(frame))
    return 1;
  return std::max(1, std::min(usable.w / frame.w, usable.h / frame.h));
}

int NextZoom(int zoom, Size frame, Size usable) {
  return zoom + 1 <= LargestZoom(frame, usable) ? zoom + 1 : 1;
}

Placement FitFullscreen(Size frame, Size screen) {
  if (Empty(frame) || Empty(screen))
    return {frame, {0, 0, 0, 0}};
  const int whole = std::min(screen.w / frame.w, screen.h / frame.h);
  if (whole >= 1)
    return Centred(frame, {frame.w * whole, frame.h * whole}, screen);
  // Narrower than the frame's proportions: the width decides; otherwise the height.
  const bool widthDecides = static_cast<std::int64_t>(screen.w) * frame.h <=
                            static_cast<std::int64_t>(screen.h) * frame.w;
  const Size shown = widthDecides ? Size{screen.w, FloorScale(screen.w, frame.h, frame.w)}
                                  : Size{FloorScale(screen.h, frame.w, frame.h), screen.h};
  return Centred(frame, shown, screen);
}

Placement PlaceZoomed(Size frame, int zoom, Size window) {
  zoom = std::max(zoom, 1);
  const Size shown{frame.w * zoom, frame.h * zoom};
  return {frame,
          {std::max(0, (window.w - shown.w) / 2), std::max(0, (window.h - shown.h) / 2), shown.w,
           shown.h}};
}

platform::Rect ToWindow(const Placement& p, const platform::Rect& r) {
  const int x0 = std::clamp(r.x, 0, p.frame.w);
  const int y0 = std::clamp(r.y, 0, p.frame.h);
  const int x1 = std::clamp(r.x + r.w, 0, p.frame.w);
  const int y1 = std::clamp(r.y + r.h, 0, p.frame.h);
  if (x0 >= x1 || y0 >= y1 || p.shown.w <= 0 || p.shown.h <= 0)
    return {p.shown.x, p.shown.y, 0, 0};
  const int wx0 = CeilScale(x0, p.shown.w, p.frame.w);
  const int wy0 = CeilScale(y0, p.shown.h, p.frame.h);
  const int wx1 = CeilScale(x1, p.shown.w, p.frame.w);
  const int wy1 = CeilScale(y1, p.shown.h, p.frame.h);
  return {p.shown.x + wx0, p.shown.y + wy0, wx1 - wx0, wy1 - wy0};
}

int FrameColumn(const Placement& p, int x) {
  return FloorScale(x - p.shown.x, p.frame.w, p.shown.w);
}

int FrameRow(const Placement& p, int y) {
  return FloorScale(y - p.shown.y, p.frame.h, p.shown.h);
}

std::optional<Point> ToFrame(const Placement& p, Point window) {
  if (window.x < p.shown.x || window.y < p.shown.y || window.x >= p.shown.x + p.shown.w ||
      window.y >= p.shown.y + p.shown.h)
    return std::nullopt;
  return Point{FrameColumn(p, window.x), FrameRow(p, window.y)};
}

}  // namespace glumpo::common
