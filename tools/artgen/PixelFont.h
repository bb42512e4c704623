// The score figures' digits: our own square, heavy arcade numerals, drawn as strokes on a unit
// box and rasterised crisp at whatever size the figure's cell leaves, so that "100" can be as
// large as "12800" is narrow.
#pragma once

#include <algorithm>
#include <array>
#include <initializer_list>
#include <vector>

namespace glumpo::artgen {

struct StrokePoint {
  double u, v;  // 0..1 across and down the digit's box, on the strokes' centre lines
};
using Stroke = std::vector<StrokePoint>;  // a polyline

// One digit: its polylines, and whether it is the narrow 1.
struct DigitShape {
  std::vector<Stroke> strokes;
  bool narrow = false;
};

inline const std::array<DigitShape, 10>& Digits() {
  static const std::array<DigitShape, 10> digits = {{
      {{{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}}},
      {{{{0, 0.1}, {1, 0.1}}, {{1, 0}, {1, 1}}}, true},
      {{{{0, 0}, {1, 0}, {1, 0.5}, {0, 0.5}, {0, 1}, {1, 1}}}},
      {{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{0.3, 0.5}, {1, 0.5}}}},
      {{{{0, 0}, {0, 0.6}, {1, 0.6}}, {{1, 0}, {1, 1}}}},
      {{{{1, 0}, {0, 0}, {0, 0.5}, {1, 0.5}, {1, 1}, {0, 1}}}},
      {{{{1, 0}, {0, 0}, {0, 1}, {1, 1}, {1, 0.5}, {0, 0.5}}}},
      {{{{0, 0}, {1, 0}, {1, 1}}}},
      {{{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, {{0, 0.5}, {1, 0.5}}}},
      {{{{1, 0.5}, {0, 0.5}, {0, 0}, {1, 0}, {1, 1}, {0, 1}}}},
  }};
  return digits;
}

// Lights the pixels of digit `digit` in a w x h box at (left, top) of `lit` (row-major,
// `stride` wide), with vertical strokes `across` pixels and horizontal ones `down` pixels
// thick. Strokes are square pens on axis-parallel lines, so every edge is crisp.
inline void RasteriseDigit(std::vector<bool>& lit, int stride, int left, int top, int w, int h, int across,
                           int down, int digit) {
  for (const Stroke& stroke : Digits()[digit].strokes) {
    for (std::size_t k = 0; k + 1 < stroke.size(); ++k) {
      // Pixel columns and rows the pen covers along this piece.
      const auto span = [](double a, double b, int extent, int pen) {
        const int from = static_cast<int>(std::min(a, b) * (extent - pen) + 0.5);
        const int to = static_cast<int>(std::max(a, b) * (extent - pen) + 0.5) + pen;
        return std::array<int, 2>{from, to};
      };
      const auto [x0, x1] = span(stroke[k].u, stroke[k + 1].u, w, across);
      const auto [y0, y1] = span(stroke[k].v, stroke[k + 1].v, h, down);
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) lit[static_cast<std::size_t>(top + y) * stride + left + x] = true;
    }
  }
}

}  // namespace glumpo::artgen
