// Paints the smiling face icon with cairo and unpremultiplies it for PNG.
#include "tools/artgen/Icons.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/artgen/CairoCell.h"

namespace glumpo::artgen {

Bitmap DrawIcon(int size) {
  constexpr double kPi = std::numbers::pi;
  CairoCell cell(size, size);
  cairo_t* cr = *cell;
  cairo_scale(cr, size, size);
  // Small icons get thicker strokes so the face still reads at 16 pixels.
  const double line = std::max(0.04, 1.4 / size);
  cairo_arc(cr, 0.5, 0.5, 0.47 - line / 2, 0, 2 * kPi);
  FillWith(cr, LitGradient(0.5, 0.5, 0.5, 0xFFF8A8, 0xFFD414, 0xE89A00), true);
  cairo_set_line_width(cr, line * 0.8);
  SetRgb(cr, 0x8A4E00);
  cairo_stroke(cr);
  SetRgb(cr, 0x3A2000);
  for (const double x : {0.35, 0.65}) {
    cairo_save(cr);
    cairo_translate(cr, x, 0.38);
    cairo_scale(cr, std::max(0.055, 0.9 / size), std::max(0.09, 1.3 / size));
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_fill(cr);
  }
  cairo_set_line_width(cr, line * 1.2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_arc(cr, 0.5, 0.5, 0.26, 0.18 * kPi, 0.82 * kPi);
  cairo_stroke(cr);
  if (size >= 48) {
    cairo_arc(cr, 0.27, 0.27, 0.07, 0, 2 * kPi);
    SetRgb(cr, 0xFFFFFF, 0.35);
    cairo_fill(cr);
  }

  Bitmap icon(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const std::uint32_t p = cell.Pixel(x, y);
      const int a = Alpha(p);
      const auto un = [a](int c) { return a == 0 ? 0 : std::min(255, (c * 255 + a / 2) / a); };
      icon.At(x, y) = Argb(a, un(Red(p)), un(Green(p)), un(Blue(p)));
    }
  }
  return icon;
}

}  // namespace glumpo::artgen
