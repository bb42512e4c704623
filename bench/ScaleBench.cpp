// The window's software scaling: one frame's dirty rectangles and a whole repaint, at the sizes
// full screen takes on the screens of today (whole zooms by nearest neighbour, the rest sharp
// bilinear), on the attract screen's picture as the real game shows it.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/common/Scaling.h"

namespace {

using glumpo::common::Placement;
using glumpo::common::Size;
using glumpo::platform::Rect;

constexpr Size kFrame{527, 600};

// A frame like the game's: mostly flat colour, with detailed rectangles (labels, the maze).
std::vector<std::uint32_t> GameLikeFrame() {
  std::vector<std::uint32_t> frame(527 * 600, 0);
  for (int y = 60; y < 555; ++y)
    for (int x = 38; x < 486; ++x)
      frame[static_cast<std::size_t>(y) * 527 + x] = (x / 16 + y / 16) % 2 ? 0x000080 : 0x2020FF;
  for (int y = 0; y < 600; y += 3)
    for (int x = 0; x < 527; x += 5)
      frame[static_cast<std::size_t>(y) * 527 + x] = 0xFFFF00;
  return frame;
}

void Scale(benchmark::State& state, Size screen, bool whole) {
  const Placement p = glumpo::common::FitFullscreen(kFrame, screen);
  const auto columns = glumpo::common::AxisTaps(527, p.shown.w);
  const auto rows = glumpo::common::AxisTaps(600, p.shown.h);
  const std::vector<std::uint32_t> frame = GameLikeFrame();
  // A frame of play: five sprites' rectangles (32 x 32 and the bonus popup), widened as presented.
  std::vector<Rect> areas;
  if (whole) {
    areas.push_back(p.shown);
  } else {
    for (const Rect r : {Rect{200, 300, 32, 32}, Rect{100, 150, 32, 32}, Rect{300, 400, 32, 32},
                         Rect{250, 200, 32, 32}, Rect{400, 500, 40, 36}}) {
      Rect a = glumpo::common::AffectedWindowPixels(p, r);
      a.x -= p.shown.x;  // painted as if the frame started at the window's corner
      a.y -= p.shown.y;
      areas.push_back(a);
    }
  }
  Placement atCorner = p;
  atCorner.shown.x = 0;
  atCorner.shown.y = 0;
  std::vector<std::uint32_t> out(static_cast<std::size_t>(p.shown.w) * p.shown.h);
  long pixels = 0;
  for (auto _ : state) {
    for (const Rect& a : areas) {
      glumpo::common::ScalePixels(atCorner, frame, columns, rows, a, out);
      pixels += static_cast<long>(a.w) * a.h;
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["window_px"] =
      benchmark::Counter(static_cast<double>(pixels) / static_cast<double>(state.iterations()));
  state.SetLabel(std::to_string(p.shown.w) + "x" + std::to_string(p.shown.h) +
                 (p.filter == glumpo::common::Filter::kNearest ? " nearest" : " sharp bilinear"));
}

BENCHMARK_CAPTURE(Scale, frame_1920x1080, Size{1920, 1080}, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Scale, frame_2560x1440, Size{2560, 1440}, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Scale, frame_3840x2160, Size{3840, 2160}, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Scale, frame_1920x1200, Size{1920, 1200}, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Scale, whole_1920x1080, Size{1920, 1080}, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Scale, whole_3840x2160, Size{3840, 2160}, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Scale, whole_1920x1200, Size{1920, 1200}, true)->Unit(benchmark::kMicrosecond);

}  // namespace
