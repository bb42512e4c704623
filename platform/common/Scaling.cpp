// Scale arithmetic of the window: whole zooms where they do, sharp bilinear elsewhere.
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

// The smallest whole factor that makes `frameLength` at least `shownLength`, at least 1.
int WholeFactor(int frameLength, int shownLength) {
  return frameLength <= 0 ? 1 : std::max(1, (shownLength + frameLength - 1) / frameLength);
}

bool Empty(Size s) {
  return s.w <= 0 || s.h <= 0;
}

// The largest size of the frame's proportions inside `area`.
Size Filling(Size frame, Size area) {
  const bool widthDecides =
      static_cast<std::int64_t>(area.w) * frame.h <= static_cast<std::int64_t>(area.h) * frame.w;
  return widthDecides ? Size{area.w, FloorScale(area.w, frame.h, frame.w)}
                      : Size{FloorScale(area.h, frame.w, frame.h), area.h};
}

int WholeZoomThatFits(Size frame, Size area) {
  return std::min(area.w / frame.w, area.h / frame.h);
}

bool IsWholeZoom(Size frame, Size shown) {
  return shown.w % frame.w == 0 && shown.h % frame.h == 0 && shown.w / frame.w == shown.h / frame.h;
}

Filter FilterFor(Size frame, Size shown) {
  return IsWholeZoom(frame, shown) ? Filter::kNearest : Filter::kSharpBilinear;
}

Placement Centred(Size frame, Size shown, Size area) {
  return {frame,
          {(area.w - shown.w) / 2, (area.h - shown.h) / 2, shown.w, shown.h},
          FilterFor(frame, shown)};
}

int FrameColumn(const Placement& p, int x) {
  return FloorScale(x - p.shown.x, p.frame.w, p.shown.w);
}

int FrameRow(const Placement& p, int y) {
  return FloorScale(y - p.shown.y, p.frame.h, p.shown.h);
}

// Two pixels mixed, `weight` 256ths of the second, each channel on its own.
std::uint32_t Mix(std::uint32_t first, std::uint32_t second, int weight) {
  if (weight == 0 || first == second)
    return first;
  const auto w = static_cast<std::uint32_t>(weight);
  const std::uint32_t redBlue =
      (((first & 0xFF00FFu) * (256 - w) + (second & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
  const std::uint32_t green =
      (((first & 0x00FF00u) * (256 - w) + (second & 0x00FF00u) * w) >> 8) & 0x00FF00u;
  return redBlue | green;
}

}  // namespace

Placement FitFullscreen(Size frame, Size screen) {
  if (Empty(frame) || Empty(screen))
    return {frame, {0, 0, 0, 0}};
  const Size filling = Filling(frame, screen);
  const int whole = WholeZoomThatFits(frame, screen);
  // Whole-number scaling while it fills at least nine tenths of the screen.
  if (whole >= 1 && 10 * static_cast<std::int64_t>(frame.h) * whole >= 9LL * filling.h)
    return Centred(frame, {frame.w * whole, frame.h * whole}, screen);
  return Centred(frame, filling, screen);
}

Placement FitWhole(Size frame, Size area) {
  if (Empty(frame) || Empty(area))
    return {frame, {0, 0, 0, 0}};
  const int whole = WholeZoomThatFits(frame, area);
  if (whole >= 1)
    return Centred(frame, {frame.w * whole, frame.h * whole}, area);
  return Centred(frame, Filling(frame, area), area);
}

Placement PlaceSized(Size frame, Size shown, Size window) {
  if (Empty(shown))
    shown = frame;
  return {frame,
          {std::max(0, (window.w - shown.w) / 2), std::max(0, (window.h - shown.h) / 2), shown.w,
           shown.h},
          FilterFor(frame, shown)};
}

std::vector<Size> WindowSizes(Size frame, Size usable) {
  std::vector<Size> sizes{frame};
  if (Empty(frame) || Empty(usable))
    return sizes;
  for (int zoom = 2; zoom <= WholeZoomThatFits(frame, usable); ++zoom)
    sizes.push_back({frame.w * zoom, frame.h * zoom});
  const Size filling = Filling(frame, usable);
  if (std::find(sizes.begin(), sizes.end(), filling) == sizes.end())
    sizes.push_back(filling);
  // Too small a desktop for 1x has the filling size below it.
  std::sort(sizes.begin(), sizes.end(), [](Size a, Size b) { return a.h < b.h; });
  return sizes;
}

Size NextSize(Size current, Size frame, Size usable) {
  const std::vector<Size> sizes = WindowSizes(frame, usable);
  for (const Size& s : sizes) {
    if (s.h > current.h)
      return s;
  }
  return sizes.front();
}

Size StartSize(Size frame, Size usable) {
  if (Empty(frame))
    return frame;
  const int zoom = std::min(usable.w / frame.w, usable.h * 4 / 5 / frame.h);
  return zoom >= 2 ? Size{frame.w * zoom, frame.h * zoom} : frame;
}

Point KeepWithin(Point corner, Size size, const platform::Rect& usable) {
  const auto axis = [](int at, int length, int start, int room) {
    return std::max(start, std::min(at, start + room - length));
  };
  return {axis(corner.x, size.w, usable.x, usable.w), axis(corner.y, size.h, usable.y, usable.h)};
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

std::optional<Point> ToFrame(const Placement& p, Point window) {
  if (window.x < p.shown.x || window.y < p.shown.y || window.x >= p.shown.x + p.shown.w ||
      window.y >= p.shown.y + p.shown.h)
    return std::nullopt;
  return Point{FrameColumn(p, window.x), FrameRow(p, window.y)};
}

platform::Rect AffectedWindowPixels(const Placement& p, const platform::Rect& r) {
  if (p.filter == Filter::kNearest || r.w <= 0 || r.h <= 0)
    return ToWindow(p, r);
  // A window pixel mixes two neighbouring frame pixels taken from around its centre: at most
  // two frame pixels away from the one ToWindow gives it, more when the frame is shrunk.
  const int reachX = 2 + (p.shown.w > 0 ? p.frame.w / p.shown.w : 0);
  const int reachY = 2 + (p.shown.h > 0 ? p.frame.h / p.shown.h : 0);
  return ToWindow(p, {r.x - reachX, r.y - reachY, r.w + 2 * reachX, r.h + 2 * reachY});
}

std::vector<Tap> AxisTaps(int frameLength, int shownLength) {
  std::vector<Tap> taps(static_cast<std::size_t>(std::max(shownLength, 0)));
  if (frameLength <= 0 || shownLength <= 0)
    return taps;
  // The whole pre-scale: the smallest factor that makes the frame at least as large as shown.
  const std::int64_t k = WholeFactor(frameLength, shownLength);
  const std::int64_t enlarged = frameLength * k;
  // Window pixel i's centre in enlarged pixels, in 512ths to stay in integers:
  // u = (i + 1/2) * enlarged / shown - 1/2.
  for (int i = 0; i < shownLength; ++i) {
    const std::int64_t u512 = ((2 * i + 1) * enlarged * 256) / shownLength - 256;
    const std::int64_t clamped = std::clamp<std::int64_t>(u512, 0, (enlarged - 1) * 512);
    const std::int64_t i0 = clamped / 512;
    const std::int64_t i1 = std::min(i0 + 1, enlarged - 1);
    taps[static_cast<std::size_t>(i)] = {static_cast<int>(i0 / k), static_cast<int>(i1 / k),
                                         static_cast<int>((clamped % 512) / 2)};
    if (taps[static_cast<std::size_t>(i)].a == taps[static_cast<std::size_t>(i)].b)
      taps[static_cast<std::size_t>(i)].weight = 0;
  }
  return taps;
}

int PreScale(Size frame, Size shown) {
  return std::max(WholeFactor(frame.w, shown.w), WholeFactor(frame.h, shown.h));
}

void ScalePixels(const Placement& p, std::span<const std::uint32_t> pixels,
                 std::span<const Tap> columns, std::span<const Tap> rows, platform::Rect area,
                 std::span<std::uint32_t> out) {
  const int fw = p.frame.w;
  const auto at = [&](int row) { return pixels.data() + static_cast<std::size_t>(row) * fw; };
  if (p.filter == Filter::kNearest) {
    // Each window pixel takes the frame pixel under it; runs of window rows that show one frame
    // row are copies of the first.
    thread_local std::vector<int> under;
    under.resize(static_cast<std::size_t>(area.w));
    for (int i = 0; i < area.w; ++i)
      under[static_cast<std::size_t>(i)] = FrameColumn(p, area.x + i);
    int previousRow = -1;
    for (int j = 0; j < area.h; ++j) {
      const int row = FrameRow(p, area.y + j);
      std::uint32_t* target = out.data() + static_cast<std::size_t>(j) * area.w;
      if (row == previousRow) {
        std::copy_n(target - area.w, area.w, target);
        continue;
      }
      const std::uint32_t* from = at(row);
      for (int i = 0; i < area.w; ++i)
        target[i] = from[under[static_cast<std::size_t>(i)]];
      previousRow = row;
    }
    return;
  }
  // Separable: each frame row the area needs is scaled across once, into one of two row buffers,
  // and window rows mix the two they fall between.
  const Tap* across = columns.data() + (area.x - p.shown.x);
  thread_local std::vector<std::uint32_t> scaled[2];
  int held[2] = {-1, -1};
  // `keep` is the row the caller still reads from.
  const auto scaledRow = [&](int row, int keep) -> const std::uint32_t* {
    for (int k = 0; k < 2; ++k) {
      if (held[k] == row)
        return scaled[k].data();
    }
    const int k = held[0] == keep ? 1 : 0;
    scaled[k].resize(static_cast<std::size_t>(area.w));
    const std::uint32_t* from = at(row);
    for (int i = 0; i < area.w; ++i)
      scaled[k][static_cast<std::size_t>(i)] =
          Mix(from[across[i].a], from[across[i].b], across[i].weight);
    held[k] = row;
    return scaled[k].data();
  };
  const Tap* previous = nullptr;
  for (int j = 0; j < area.h; ++j) {
    const Tap& row = rows[static_cast<std::size_t>(area.y + j - p.shown.y)];
    std::uint32_t* target = out.data() + static_cast<std::size_t>(j) * area.w;
    if (previous != nullptr && *previous == row) {
      std::copy_n(target - area.w, area.w, target);
      continue;
    }
    previous = &row;
    const std::uint32_t* upper = scaledRow(row.a, -1);
    if (row.weight == 0) {
      std::copy_n(upper, area.w, target);
      continue;
    }
    const std::uint32_t* lower = scaledRow(row.b, row.a);
    for (int i = 0; i < area.w; ++i)
      target[i] = Mix(upper[i], lower[i], row.weight);
  }
}

}  // namespace glumpo::common
