// A small cairo canvas for one sprite cell, read back as a picture over black and a hard-edged
// mask, the pair the game's masked draw needs. Shapes end on their own colour or on a designed
// edge, never on a fade: the mask has no partial transparency. Paths are filled without
// anti-aliasing and each picture keeps a small palette, so every pixel is a placed one that
// stays crisp when the screen is scaled up.
#pragma once

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "tools/artgen/Bitmap.h"

namespace glumpo::artgen {

// A pixel at least this much covered is inside the shape; the mask is binary.
inline constexpr int kMaskAlphaThreshold = 96;
// Colours of a sprite's picture besides its edge.
inline constexpr int kSpriteColours = 8;

// The nearest of `palette` (by squared RGB distance) to an 0xAARRGGBB colour.
inline std::uint32_t Nearest(const std::vector<std::uint32_t>& palette, std::uint32_t c) {
  std::uint32_t best = c;
  long bestD = -1;
  for (const std::uint32_t p : palette) {
    const long dr = Red(p) - Red(c), dg = Green(p) - Green(c), db = Blue(p) - Blue(c);
    const long d = dr * dr + dg * dg + db * db;
    if (bestD < 0 || d < bestD) bestD = d, best = p;
  }
  return best;
}

// A palette of at most n colours for `colours`: k-means from luminance quantiles, a fixed number
// of rounds, so the same drawing always gives the same palette.
inline std::vector<std::uint32_t> ReducePalette(const std::vector<std::uint32_t>& colours, int n) {
  std::vector<std::uint32_t> sorted = colours;
  const auto lum = [](std::uint32_t c) { return 2126 * Red(c) + 7152 * Green(c) + 722 * Blue(c); };
  std::sort(sorted.begin(), sorted.end(), [&](std::uint32_t a, std::uint32_t b) {
    return lum(a) != lum(b) ? lum(a) < lum(b) : a < b;
  });
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  if (static_cast<int>(sorted.size()) <= n) return sorted;
  std::vector<std::uint32_t> centres;
  for (int k = 0; k < n; ++k) centres.push_back(sorted[(sorted.size() - 1) * k / (n - 1)]);
  for (int round = 0; round < 10; ++round) {
    std::vector<std::array<long, 4>> sums(centres.size(), {0, 0, 0, 0});
    for (const std::uint32_t c : colours) {
      const std::uint32_t near = Nearest(centres, c);
      const auto k = std::find(centres.begin(), centres.end(), near) - centres.begin();
      sums[k][0] += Red(c), sums[k][1] += Green(c), sums[k][2] += Blue(c), sums[k][3] += 1;
    }
    for (std::size_t k = 0; k < centres.size(); ++k) {
      const long m = sums[k][3];
      if (m > 0)
        centres[k] = Argb(255, static_cast<int>((sums[k][0] + m / 2) / m), static_cast<int>((sums[k][1] + m / 2) / m),
                          static_cast<int>((sums[k][2] + m / 2) / m));
    }
  }
  return centres;
}

// A designed edge: one pixel all round in its colour, inside the mask, on the shape's own rim
// (kInner: the shape keeps its outline) or around it (kOuter: for thin shapes that the edge
// would otherwise swallow).
enum class EdgeKind { kNone, kInner, kOuter };
struct Edge {
  EdgeKind kind = EdgeKind::kNone;
  std::uint32_t colour = 0;
};

class CairoCell {
 public:
  CairoCell(int width, int height)
      : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
        cr_(cairo_create(surface_)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
  }
  ~CairoCell() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  CairoCell(const CairoCell&) = delete;
  CairoCell& operator=(const CairoCell&) = delete;

  cairo_t* operator*() const { return cr_; }
  int Width() const { return cairo_image_surface_get_width(surface_); }
  int Height() const { return cairo_image_surface_get_height(surface_); }

  // Premultiplied ARGB: its colour is already the drawing composited over black.
  std::uint32_t Pixel(int x, int y) const {
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    return *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
  }
  bool Inside(int x, int y) const {
    return x >= 0 && y >= 0 && x < Width() && y < Height() && Alpha(Pixel(x, y)) >= kMaskAlphaThreshold;
  }
  // The colour of an inside pixel at full strength: a hard mask shows no partial coverage, so
  // an anti-aliased rim would otherwise turn into a dark fringe.
  std::uint32_t SolidColour(int x, int y) const {
    const std::uint32_t p = Pixel(x, y);
    const int a = Alpha(p);
    if (a == 0) return 0xFF000000u;
    const auto un = [a](int c) { return std::min(255, (c * 255 + a / 2) / a); };
    return Argb(255, un(Red(p)), un(Green(p)), un(Blue(p)));
  }
  // An inside pixel with an outside one among its eight neighbours (or the cell's end).
  bool OnRim(int x, int y) const {
    if (!Inside(x, y)) return false;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (!Inside(x + dx, y + dy)) return true;
    return false;
  }
  // An outside pixel with an inside one among its eight neighbours.
  bool Around(int x, int y) const {
    if (Inside(x, y)) return false;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (Inside(x + dx, y + dy)) return true;
    return false;
  }

  // Copies rows [fromRow, fromRow + rows) to (x, y) of the sheet: the picture, black outside
  // the shape, and, if maskX >= 0, the mask at (maskX, maskY), black inside and white outside.
  // With an edge, the shape ends on it.
  void PutOn(Bitmap& sheet, int x, int y, int maskX = -1, int maskY = -1, int fromRow = 0, int rows = -1,
             Edge edge = {}) const {
    if (rows < 0) rows = Height() - fromRow;
    const auto onEdge = [&](int c, int row) {
      return (edge.kind == EdgeKind::kInner && OnRim(c, row)) || (edge.kind == EdgeKind::kOuter && Around(c, row));
    };
    // The palette is the whole cell's, so strips cut from one drawing share it.
    std::vector<std::uint32_t> body;
    for (int row = 0; row < Height(); ++row)
      for (int c = 0; c < Width(); ++c)
        if (Inside(c, row) && !onEdge(c, row)) body.push_back(SolidColour(c, row));
    const std::vector<std::uint32_t> palette = ReducePalette(body, kSpriteColours);
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < Width(); ++c) {
        const int row = fromRow + r;
        const bool edged = onEdge(c, row);
        const bool inside = Inside(c, row) || edged;
        std::uint32_t colour = 0xFF000000u;
        if (inside) colour = edged ? (edge.colour | 0xFF000000u) : Nearest(palette, SolidColour(c, row));
        sheet.At(x + c, y + r) = colour;
        if (maskX >= 0) sheet.At(maskX + c, maskY + r) = inside ? 0xFF000000u : 0xFFFFFFFFu;
      }
    }
  }

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// Cairo helpers shared by the sprite painters.
inline void SetRgb(cairo_t* cr, std::uint32_t rgb, double alpha = 1.0) {
  cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                        (rgb & 0xFF) / 255.0, alpha);
}
inline void AddStop(cairo_pattern_t* pattern, double offset, std::uint32_t rgb, double alpha = 1.0) {
  cairo_pattern_add_color_stop_rgba(pattern, offset, ((rgb >> 16) & 0xFF) / 255.0,
                                    ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha);
}
// A radial gradient lit from the top left of a shape centred at (cx, cy) with radius r.
inline cairo_pattern_t* LitGradient(double cx, double cy, double r, std::uint32_t light,
                                    std::uint32_t base, std::uint32_t shade) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - 0.35 * r, cy - 0.4 * r, 0.0, cx, cy, r * 1.05);
  AddStop(p, 0.0, light);
  AddStop(p, 0.45, base);
  AddStop(p, 1.0, shade);
  return p;
}
inline void FillWith(cairo_t* cr, cairo_pattern_t* pattern, bool preserve = false) {
  cairo_set_source(cr, pattern);
  preserve ? cairo_fill_preserve(cr) : cairo_fill(cr);
  cairo_pattern_destroy(pattern);
}

}  // namespace glumpo::artgen
