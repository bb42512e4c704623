// The bonus items: small still lifes painted with cairo paths and gradients, fruit for the
// early levels and treasures later on.
#include "tools/artgen/SheetItems.h"

#include <cmath>
#include <numbers>
#include <tuple>
#include <utility>

#include "tools/artgen/CairoCell.h"

namespace glumpo::artgen {
namespace {

constexpr double kPi = std::numbers::pi;

void Circle(cairo_t* cr, double x, double y, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * kPi);
}

void Ellipse(cairo_t* cr, double x, double y, double rx, double ry, double angle = 0) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
}

void Leaf(cairo_t* cr, double x, double y, double length, double angle) {
  Ellipse(cr, x, y, length, length * 0.45, angle);
  cairo_pattern_t* p = cairo_pattern_create_linear(x - length, y - length, x + length, y + length);
  AddStop(p, 0, 0x8CE060);
  AddStop(p, 1, 0x2A8A2A);
  FillWith(cr, p);
}

void Highlight(cairo_t* cr, double x, double y, double rx, double ry, double alpha = 0.75) {
  Ellipse(cr, x, y, rx, ry, -0.6);
  SetRgb(cr, 0xFFFFFF, alpha);
  cairo_fill(cr);
}

void Watermelon(cairo_t* cr) {
  const double cx = 16, cy = 9.5;
  const auto half = [&](double r) {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, kPi);
    cairo_close_path(cr);
  };
  half(13.5);
  FillWith(cr, LitGradient(cx, cy + 6, 14, 0x90F080, 0x40C04C, 0x1E7A28));
  half(11.6);
  SetRgb(cr, 0xDDF6B8);
  cairo_fill(cr);
  half(10.2);
  FillWith(cr, LitGradient(cx, cy + 3, 11, 0xFFB8BC, 0xFF5060, 0xD83048));
  SetRgb(cr, 0x2A0E0A);
  for (const auto& [x, y] : {std::pair{10.0, 12.5}, {14.5, 15.5}, {19.0, 13.0}, {22.5, 11.0}, {16.5, 11.5}, {12.0, 17.5}, {20.0, 17.0}}) {
    Ellipse(cr, x, y, 0.9, 1.5, 0.3);
    cairo_fill(cr);
  }
  cairo_rectangle(cr, cx - 13.5, cy - 0.8, 27, 1.2);
  SetRgb(cr, 0xFFC0C8, 0.7);
  cairo_fill(cr);
}

void Pear(cairo_t* cr) {
  cairo_new_path(cr);
  cairo_move_to(cr, 16, 7.5);
  cairo_curve_to(cr, 20.5, 7.5, 20.0, 13.0, 23.0, 16.5);
  cairo_curve_to(cr, 27.5, 21.5, 24.5, 29.5, 16, 29.5);
  cairo_curve_to(cr, 7.5, 29.5, 4.5, 21.5, 9.0, 16.5);
  cairo_curve_to(cr, 12.0, 13.0, 11.5, 7.5, 16, 7.5);
  cairo_close_path(cr);
  FillWith(cr, LitGradient(16, 20, 13, 0xF4FFA0, 0xC8D838, 0x6A8A14));
  Highlight(cr, 12.0, 18.5, 1.6, 3.2, 0.55);
  cairo_set_line_width(cr, 1.8);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, 16, 8.5);
  cairo_curve_to(cr, 16, 6, 16.5, 4, 18, 2.5);
  SetRgb(cr, 0x6A4020);
  cairo_stroke(cr);
  Leaf(cr, 21.0, 5.0, 3.6, -0.5);
}

void Grapes(cairo_t* cr) {
  cairo_set_line_width(cr, 1.6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, 16, 8);
  cairo_curve_to(cr, 16, 5, 15, 3.5, 13.5, 2.5);
  SetRgb(cr, 0x5A3A18);
  cairo_stroke(cr);
  Leaf(cr, 20.5, 5.0, 4.2, -0.25);
  // Back rows first so that the nearer grapes overlap them.
  struct Grape { double x, y; };
  constexpr Grape kBunch[] = {{6.5, 10.5}, {12.8, 10.0}, {19.2, 10.0}, {25.5, 10.5}, {9.6, 15.8}, {16, 15.5},
                              {22.4, 15.8}, {12.8, 21.2}, {19.2, 21.2}, {16, 26.3}};
  for (const Grape& g : kBunch) {
    Circle(cr, g.x, g.y, 3.7);
    FillWith(cr, LitGradient(g.x, g.y, 3.9, 0xF4D8FF, 0xBC78F4, 0x7030B8));
    Highlight(cr, g.x - 1.2, g.y - 1.3, 0.9, 0.6, 0.7);
  }
}

void Lemon(cairo_t* cr) {
  cairo_save(cr);
  cairo_translate(cr, 16, 17.5);
  cairo_rotate(cr, -0.35);
  cairo_new_path(cr);
  cairo_move_to(cr, -13.5, 0);
  cairo_curve_to(cr, -12, -3, -9, -9, 0, -9);
  cairo_curve_to(cr, 9, -9, 12, -3, 13.5, 0);
  cairo_curve_to(cr, 12, 3, 9, 9, 0, 9);
  cairo_curve_to(cr, -9, 9, -12, 3, -13.5, 0);
  cairo_close_path(cr);
  cairo_restore(cr);
  FillWith(cr, LitGradient(16, 17.5, 13, 0xFFFBC8, 0xFFE228, 0xC09400));
  SetRgb(cr, 0xB08800, 0.35);
  for (const auto& [x, y] : {std::pair{11.0, 14.0}, {18.0, 12.0}, {21.0, 19.0}, {14.0, 21.0}, {24.0, 14.5}}) {
    Circle(cr, x, y, 0.6);
    cairo_fill(cr);
  }
  Highlight(cr, 11.5, 13.5, 3.0, 1.4, 0.6);
  Leaf(cr, 23.5, 7.5, 4.0, -0.9);
}

void Mushroom(cairo_t* cr) {
  cairo_new_path(cr);
  cairo_move_to(cr, 11.0, 16);
  cairo_line_to(cr, 21.0, 16);
  cairo_curve_to(cr, 21.5, 22, 22.5, 26, 21.5, 28.5);
  cairo_curve_to(cr, 18, 30, 14, 30, 10.5, 28.5);
  cairo_curve_to(cr, 9.5, 26, 10.5, 22, 11.0, 16);
  cairo_close_path(cr);
  cairo_pattern_t* stem = cairo_pattern_create_linear(10, 0, 22, 0);
  AddStop(stem, 0, 0xFFF8EA);
  AddStop(stem, 1, 0xC8B094);
  FillWith(cr, stem);
  cairo_new_path(cr);
  cairo_move_to(cr, 2.5, 17.5);
  cairo_curve_to(cr, 2.5, 8, 9, 3.5, 16, 3.5);
  cairo_curve_to(cr, 23, 3.5, 29.5, 8, 29.5, 17.5);
  cairo_curve_to(cr, 22, 19.5, 10, 19.5, 2.5, 17.5);
  cairo_close_path(cr);
  FillWith(cr, LitGradient(16, 11, 14, 0xFF8A78, 0xE8202C, 0x8A0A16));
  SetRgb(cr, 0xFFF6F0);
  for (const auto& [x, y, r] : {std::tuple{9.5, 11.5, 2.2}, {16.5, 7.5, 2.0}, {22.5, 12.0, 2.4}, {15.0, 14.5, 1.5}, {5.5, 15.5, 1.1}, {26.5, 16.0, 1.0}}) {
    Circle(cr, x, y, r);
    cairo_fill(cr);
  }
}

void IceCream(cairo_t* cr) {
  cairo_new_path(cr);
  cairo_move_to(cr, 8.5, 15.5);
  cairo_line_to(cr, 23.5, 15.5);
  cairo_line_to(cr, 16.5, 30.5);
  cairo_line_to(cr, 15.5, 30.5);
  cairo_close_path(cr);
  cairo_pattern_t* cone = cairo_pattern_create_linear(8, 0, 24, 0);
  AddStop(cone, 0, 0xF4C078);
  AddStop(cone, 1, 0xB87830);
  FillWith(cr, cone, true);
  cairo_save(cr);
  cairo_clip(cr);
  cairo_set_line_width(cr, 0.9);
  SetRgb(cr, 0x8A5418, 0.8);
  for (int k = -3; k <= 4; ++k) {
    cairo_move_to(cr, 4 + 4.0 * k, 15);
    cairo_line_to(cr, 4 + 4.0 * k + 16, 31);
    cairo_move_to(cr, 28 - 4.0 * k, 15);
    cairo_line_to(cr, 28 - 4.0 * k - 16, 31);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
  cairo_new_path(cr);
  // The scoop, with a drip running down over the rim.
  Circle(cr, 16, 10.5, 8.5);
  Circle(cr, 10.0, 15.5, 2.2);
  Circle(cr, 21.5, 16.5, 2.0);
  Ellipse(cr, 16, 15.5, 8.8, 2.2);
  FillWith(cr, LitGradient(16, 11, 10, 0xFFE4F0, 0xFF96C4, 0xC8487E));
  constexpr std::uint32_t kSprinkles[] = {0xFFF04A, 0x4AD8FF, 0x7CFF6A, 0xFFFFFF, 0xFF7A3A};
  cairo_set_line_width(cr, 1.1);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  int colour = 0;
  for (const auto& [x, y, a] : {std::tuple{12.0, 7.0, 0.4}, {17.5, 5.5, -0.6}, {20.5, 9.5, 1.2}, {14.0, 11.5, -1.0},
                                {10.0, 11.0, 1.4}, {18.0, 13.0, 0.2}, {22.0, 13.5, -0.8}}) {
    cairo_move_to(cr, x - 1.1 * std::cos(a), y - 1.1 * std::sin(a));
    cairo_line_to(cr, x + 1.1 * std::cos(a), y + 1.1 * std::sin(a));
    SetRgb(cr, kSprinkles[colour++ % 5]);
    cairo_stroke(cr);
  }
}

void Gem(cairo_t* cr) {
  struct Point { double x, y; };
  const auto facet = [&](std::initializer_list<Point> points, std::uint32_t rgb) {
    cairo_new_path(cr);
    bool first = true;
    for (const Point& p : points) {
      first ? cairo_move_to(cr, p.x, p.y) : cairo_line_to(cr, p.x, p.y);
      first = false;
    }
    cairo_close_path(cr);
    SetRgb(cr, rgb);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.6);
    SetRgb(cr, 0xE8FFFF, 0.7);
    cairo_stroke(cr);
  };
  facet({{9, 6}, {23, 6}, {29.5, 13}, {2.5, 13}}, 0x5CE0F0);
  facet({{9, 6}, {16, 13}, {2.5, 13}}, 0xA8F4FF);
  facet({{23, 6}, {16, 13}, {29.5, 13}}, 0x30B8D8);
  facet({{2.5, 13}, {29.5, 13}, {16, 29.5}}, 0x1A8CC0);
  facet({{2.5, 13}, {11, 13}, {16, 29.5}}, 0x48C4E8);
  facet({{21, 13}, {29.5, 13}, {16, 29.5}}, 0x0E5C96);
  // A sparkle at the top left.
  cairo_set_line_width(cr, 1.0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetRgb(cr, 0xFFFFFF);
  cairo_move_to(cr, 9, 6.5);
  cairo_line_to(cr, 9, 12.5);
  cairo_move_to(cr, 6, 9.5);
  cairo_line_to(cr, 12, 9.5);
  cairo_stroke(cr);
}

void Crown(cairo_t* cr) {
  cairo_new_path(cr);
  cairo_move_to(cr, 5.5, 24);
  cairo_line_to(cr, 4.0, 10);
  cairo_line_to(cr, 10.5, 16);
  cairo_line_to(cr, 16, 6.5);
  cairo_line_to(cr, 21.5, 16);
  cairo_line_to(cr, 28.0, 10);
  cairo_line_to(cr, 26.5, 24);
  cairo_close_path(cr);
  FillWith(cr, LitGradient(16, 16, 14, 0xFFF8C0, 0xFFC21C, 0xA86800));
  cairo_rectangle(cr, 5.0, 22.5, 22, 5.5);
  cairo_pattern_t* band = cairo_pattern_create_linear(0, 22.5, 0, 28);
  AddStop(band, 0, 0xFFE070);
  AddStop(band, 1, 0xB07000);
  FillWith(cr, band);
  for (const auto& [x, y] : {std::pair{4.0, 9.0}, {16.0, 5.5}, {28.0, 9.0}}) {
    Circle(cr, x, y, 1.9);
    FillWith(cr, LitGradient(x, y, 2, 0xFFFFFF, 0xFFE070, 0xC08800));
  }
  const auto jewel = [&](double x, double y, double r, std::uint32_t light, std::uint32_t base, std::uint32_t shade) {
    Circle(cr, x, y, r);
    FillWith(cr, LitGradient(x, y, r, light, base, shade));
  };
  jewel(16, 25.2, 2.2, 0xFFB0B8, 0xE01830, 0x780818);
  jewel(9.5, 25.2, 1.5, 0xB0F0FF, 0x2090E8, 0x0A3C80);
  jewel(22.5, 25.2, 1.5, 0xB8FFB8, 0x20C040, 0x0A5A18);
  jewel(16, 16.5, 1.7, 0xFFB0B8, 0xE01830, 0x780818);
}


// --- The items of levels 13 to 28 ----------------------------------------------------------

void Stem(cairo_t* cr, double x0, double y0, double cx, double cy, double x1, double y1, double width = 1.6) {
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, x0, y0);
  cairo_curve_to(cr, cx, cy, cx, cy, x1, y1);
  SetRgb(cr, 0x7A5A20);
  cairo_stroke(cr);
}

void Cherries(cairo_t* cr) {
  Stem(cr, 10, 19, 12, 8, 19, 3.5);
  Stem(cr, 22.5, 20, 21, 9, 19, 3.5);
  Leaf(cr, 23.0, 5.0, 4.0, -0.3);
  for (const auto& [x, y] : {std::pair{9.5, 22.5}, {22.5, 23.5}}) {
    Circle(cr, x, y, 6.0);
    FillWith(cr, LitGradient(x, y, 6.2, 0xFFC0C4, 0xFF4858, 0xD02838));
    Highlight(cr, x - 2.2, y - 2.2, 1.6, 1.0, 0.8);
  }
}

void Strawberry(cairo_t* cr) {
  cairo_new_path(cr);
  cairo_move_to(cr, 16, 30);
  cairo_curve_to(cr, 8, 26, 3, 18, 4.5, 12.5);
  cairo_curve_to(cr, 6, 7.5, 12, 7.5, 16, 9);
  cairo_curve_to(cr, 20, 7.5, 26, 7.5, 27.5, 12.5);
  cairo_curve_to(cr, 29, 18, 24, 26, 16, 30);
  cairo_close_path(cr);
  FillWith(cr, LitGradient(16, 17, 14, 0xFFC0B8, 0xFF4E5A, 0xD82C3A));
  SetRgb(cr, 0xFFF0A0);
  for (const auto& [x, y] : {std::pair{10.0, 14.0}, {16.0, 14.5}, {22.0, 14.0}, {8.5, 19.0}, {13.0, 19.5}, {19.0, 19.5},
                             {23.5, 19.0}, {11.5, 24.0}, {16.0, 24.5}, {20.5, 24.0}}) {
    Ellipse(cr, x, y, 0.7, 1.1);
    cairo_fill(cr);
  }
  // The green calyx.
  for (const double a : {-2.4, -1.57, -0.75}) Leaf(cr, 16 + 5.0 * std::cos(a), 8.5 + 2.6 * std::sin(a) + 1.5, 4.2, a);
  Stem(cr, 16, 7, 16, 4, 17.5, 2.0);
}

void Orange(cairo_t* cr) {
  Circle(cr, 16, 18, 12.5);
  FillWith(cr, LitGradient(16, 18, 12.5, 0xFFD890, 0xFF9010, 0xC05800));
  SetRgb(cr, 0xD06A08, 0.5);
  for (const auto& [x, y] : {std::pair{11.0, 16.0}, {19.0, 13.0}, {22.0, 21.0}, {14.0, 24.0}, {25.0, 15.0}, {9.0, 22.0}}) {
    Circle(cr, x, y, 0.6);
    cairo_fill(cr);
  }
  Highlight(cr, 11.0, 12.5, 3.0, 1.6, 0.6);
  Stem(cr, 16, 6.5, 16.5, 5, 17, 3.5, 1.8);
  Leaf(cr, 21.5, 4.5, 4.3, -0.35);
}

void Apple(cairo_t* cr) {
  cairo_new_path(cr);
  cairo_move_to(cr, 16, 10);
  cairo_curve_to(cr, 21, 6.5, 29, 8, 28.5, 17);
  cairo_curve_to(cr, 28, 25, 22, 30.5, 16, 28.5);
  cairo_curve_to(cr, 10, 30.5, 4, 25, 3.5, 17);
  cairo_curve_to(cr, 3, 8, 11, 6.5, 16, 10);
  cairo_close_path(cr);
  FillWith(cr, LitGradient(16, 18, 13, 0xE8FFA0, 0x8CDC34, 0x3E8A14));
  Highlight(cr, 10.0, 14.0, 2.2, 3.4, 0.55);
  Stem(cr, 16, 11, 15.5, 7, 14, 3, 1.8);
  Leaf(cr, 20.0, 5.5, 4.0, -0.5);
}

void Carrot(cairo_t* cr) {
  for (const double a : {-2.0, -1.5, -1.0}) Leaf(cr, 23 + 4.5 * std::cos(a), 9 + 4.5 * std::sin(a), 4.6, a);
  cairo_new_path(cr);
  cairo_move_to(cr, 19, 6.5);
  cairo_curve_to(cr, 24, 6, 27, 9.5, 26, 13);
  cairo_line_to(cr, 6, 29);
  cairo_curve_to(cr, 4.5, 29.5, 3.5, 28.5, 4, 27);
  cairo_close_path(cr);
  FillWith(cr, LitGradient(18, 14, 14, 0xFFD080, 0xFF8A1C, 0xC85A08), true);
  cairo_save(cr);
  cairo_clip(cr);
  cairo_set_line_width(cr, 1.0);
  SetRgb(cr, 0xB04A00, 0.8);
  for (const double t : {0.25, 0.45, 0.65}) {
    const double x = 25 - 19 * t, y = 10 + 17 * t;
    cairo_move_to(cr, x - 2.5, y - 3.0);
    cairo_line_to(cr, x + 1.0, y + 0.5);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

void Banana(cairo_t* cr) {
  cairo_new_path(cr);
  cairo_move_to(cr, 26.5, 4.5);
  cairo_curve_to(cr, 30, 14, 24, 27, 8, 28);
  cairo_curve_to(cr, 4.5, 28, 3.5, 26, 6, 25);
  cairo_curve_to(cr, 18, 22, 23, 14, 23.5, 5);
  cairo_close_path(cr);
  FillWith(cr, LitGradient(18, 16, 14, 0xFFFAB0, 0xFFE030, 0xC8A000));
  cairo_set_line_width(cr, 1.0);
  SetRgb(cr, 0xB89000, 0.8);
  cairo_move_to(cr, 25.5, 8);
  cairo_curve_to(cr, 26, 16, 20, 23, 10, 26);
  cairo_stroke(cr);
  cairo_rectangle(cr, 23.0, 2.5, 3.5, 3.0);
  SetRgb(cr, 0x6A4A10);
  cairo_fill(cr);
}

void Acorn(cairo_t* cr) {
  cairo_new_path(cr);
  cairo_move_to(cr, 6.5, 14);
  cairo_curve_to(cr, 6.5, 24, 12, 29.5, 16, 30);
  cairo_curve_to(cr, 20, 29.5, 25.5, 24, 25.5, 14);
  cairo_close_path(cr);
  FillWith(cr, LitGradient(16, 19, 12, 0xFFE8B0, 0xE8A850, 0xA06420));
  cairo_new_path(cr);
  cairo_move_to(cr, 4, 15.5);
  cairo_curve_to(cr, 4, 7, 10, 5, 16, 5);
  cairo_curve_to(cr, 22, 5, 28, 7, 28, 15.5);
  cairo_close_path(cr);
  FillWith(cr, LitGradient(16, 10, 12, 0xE0B080, 0xB07840, 0x704418));
  SetRgb(cr, 0x6A4018, 0.8);
  cairo_set_line_width(cr, 0.9);
  for (int k = 0; k < 5; ++k) {
    cairo_move_to(cr, 7 + 4.5 * k, 14.5);
    cairo_line_to(cr, 9 + 4.5 * k, 8);
  }
  cairo_stroke(cr);
  Stem(cr, 16, 5.5, 16.5, 3.5, 18.5, 2, 1.8);
  Highlight(cr, 11.5, 20.0, 1.4, 2.8, 0.5);
}

void Cupcake(cairo_t* cr) {
  cairo_new_path(cr);
  cairo_move_to(cr, 6, 17);
  cairo_line_to(cr, 26, 17);
  cairo_line_to(cr, 23, 30);
  cairo_line_to(cr, 9, 30);
  cairo_close_path(cr);
  FillWith(cr, LitGradient(16, 22, 12, 0xC8F0FF, 0x58B8F0, 0x2878B8), true);
  cairo_save(cr);
  cairo_clip(cr);
  cairo_set_line_width(cr, 1.2);
  SetRgb(cr, 0xE8F8FF, 0.8);
  for (const double x : {10.0, 14.0, 18.0, 22.0}) {
    cairo_move_to(cr, x, 17);
    cairo_line_to(cr, x + (16 - x) * 0.15, 30);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
  cairo_new_path(cr);
  Circle(cr, 16, 11.5, 7.5);
  Ellipse(cr, 16, 16.5, 11.5, 3.5);
  FillWith(cr, LitGradient(16, 12, 11, 0xFFF0F8, 0xFFA8D4, 0xD05A98));
  Circle(cr, 16.5, 4.5, 2.8);
  FillWith(cr, LitGradient(16.5, 4.5, 2.8, 0xFFB0B0, 0xF02030, 0x900818));
}

void Bell(cairo_t* cr) {
  cairo_new_path(cr);
  cairo_move_to(cr, 16, 5);
  cairo_curve_to(cr, 23, 5, 24, 11, 24.5, 17);
  cairo_curve_to(cr, 25, 21.5, 27, 23.5, 28.5, 25);
  cairo_line_to(cr, 3.5, 25);
  cairo_curve_to(cr, 5, 23.5, 7, 21.5, 7.5, 17);
  cairo_curve_to(cr, 8, 11, 9, 5, 16, 5);
  cairo_close_path(cr);
  FillWith(cr, LitGradient(16, 15, 13, 0xFFF8C0, 0xFFC820, 0xB07800));
  Circle(cr, 16, 27, 3.0);
  FillWith(cr, LitGradient(16, 27, 3, 0xFFF0C0, 0xE0A020, 0x906000));
  Circle(cr, 16, 3.5, 2.2);
  FillWith(cr, LitGradient(16, 3.5, 2.2, 0xFFF0C0, 0xE0A020, 0x906000));
  Highlight(cr, 12.0, 13.0, 1.5, 4.0, 0.6);
}

void Key(cairo_t* cr) {
  cairo_new_path(cr);
  Circle(cr, 10, 11, 7.0);
  Circle(cr, 10, 11, 3.2);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  FillWith(cr, LitGradient(10, 11, 7, 0xFFF8C0, 0xFFC820, 0xB07800));
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_new_path(cr);
  cairo_move_to(cr, 14, 13);
  cairo_line_to(cr, 28, 27);
  cairo_line_to(cr, 25.5, 29.5);
  cairo_line_to(cr, 11.5, 15.5);
  cairo_close_path(cr);
  // The bit: two teeth.
  cairo_move_to(cr, 22, 21);
  cairo_line_to(cr, 18, 25);
  cairo_line_to(cr, 20, 27);
  cairo_line_to(cr, 24, 23);
  cairo_close_path(cr);
  cairo_move_to(cr, 26, 25);
  cairo_line_to(cr, 23, 28);
  cairo_line_to(cr, 24.5, 29.5);
  cairo_line_to(cr, 27.5, 26.5);
  cairo_close_path(cr);
  FillWith(cr, LitGradient(18, 20, 14, 0xFFF0B0, 0xFFC020, 0xB07000));
}

void Star(cairo_t* cr) {
  constexpr double kPi = std::numbers::pi;
  cairo_new_path(cr);
  for (int k = 0; k < 10; ++k) {
    const double a = -kPi / 2 + k * kPi / 5;
    const double r = k % 2 ? 6.0 : 14.5;
    const double x = 16 + r * std::cos(a), y = 17 + r * std::sin(a);
    k == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
  FillWith(cr, LitGradient(16, 17, 14, 0xFFFFE0, 0xFFE040, 0xD09800));
  Highlight(cr, 12.5, 13.5, 2.0, 1.2, 0.7);
}

void Heart(cairo_t* cr) {
  cairo_new_path(cr);
  cairo_move_to(cr, 16, 29);
  cairo_curve_to(cr, 8, 23, 2.5, 18, 3, 11.5);
  cairo_curve_to(cr, 3.5, 5, 12, 3, 16, 9.5);
  cairo_curve_to(cr, 20, 3, 28.5, 5, 29, 11.5);
  cairo_curve_to(cr, 29.5, 18, 24, 23, 16, 29);
  cairo_close_path(cr);
  FillWith(cr, LitGradient(16, 15, 14, 0xFFC0D8, 0xFF4A8C, 0xC01850));
  Highlight(cr, 9.0, 10.0, 2.6, 1.6, 0.7);
}

void Trophy(cairo_t* cr) {
  cairo_set_line_width(cr, 2.2);
  cairo_new_path(cr);
  cairo_arc(cr, 7.0, 10.5, 4.0, 0.5 * std::numbers::pi, 1.5 * std::numbers::pi);
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, 25.0, 10.5, 4.0, 0.5 * std::numbers::pi, -0.5 * std::numbers::pi);
  SetRgb(cr, 0xE8A810);
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, 7, 4.5);
  cairo_line_to(cr, 25, 4.5);
  cairo_curve_to(cr, 25, 14, 21, 19, 16, 19);
  cairo_curve_to(cr, 11, 19, 7, 14, 7, 4.5);
  cairo_close_path(cr);
  FillWith(cr, LitGradient(16, 10, 11, 0xFFF8C0, 0xFFC820, 0xB07800));
  cairo_rectangle(cr, 14, 18, 4, 6);
  cairo_rectangle(cr, 9, 24, 14, 5);
  FillWith(cr, LitGradient(16, 24, 8, 0xFFF0B0, 0xE8A810, 0x906000));
  Highlight(cr, 11.5, 9.0, 1.3, 3.0, 0.6);
}

void Ring(cairo_t* cr) {
  cairo_new_path(cr);
  Ellipse(cr, 16, 20, 11, 9.5);
  Ellipse(cr, 16, 20, 7.5, 6.0);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  FillWith(cr, LitGradient(16, 20, 11, 0xFFF8C0, 0xFFC820, 0xB07800));
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_new_path(cr);
  cairo_move_to(cr, 16, 2.5);
  cairo_line_to(cr, 22, 7.5);
  cairo_line_to(cr, 16, 13.5);
  cairo_line_to(cr, 10, 7.5);
  cairo_close_path(cr);
  FillWith(cr, LitGradient(15, 7, 6, 0xF0FFFF, 0x7CE8FF, 0x2898D0));
}

void Potion(cairo_t* cr) {
  cairo_new_path(cr);
  Circle(cr, 16, 20, 9.5);
  cairo_rectangle(cr, 13, 5, 6, 8);
  FillWith(cr, LitGradient(16, 18, 11, 0xE8FFF0, 0xB8F0D8, 0x70B8A0));
  cairo_new_path(cr);
  cairo_arc(cr, 16, 20, 8.0, -0.15, std::numbers::pi + 0.15);
  cairo_close_path(cr);
  FillWith(cr, LitGradient(16, 22, 9, 0xC8FF90, 0x60E040, 0x209020));
  cairo_rectangle(cr, 12, 2.5, 8, 3.5);
  SetRgb(cr, 0xC88850);
  cairo_fill(cr);
  Highlight(cr, 11.5, 17.0, 1.3, 2.8, 0.7);
}

void Planet(cairo_t* cr) {
  constexpr double kPi = std::numbers::pi;
  // The back half of the ring, the planet, then the front half over it.
  const auto ring = [&](double from, double to) {
    cairo_save(cr);
    cairo_translate(cr, 16, 17);
    cairo_rotate(cr, -0.35);
    cairo_scale(cr, 15.0, 4.5);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 1, from, to);
    cairo_restore(cr);
    cairo_set_line_width(cr, 2.4);
    SetRgb(cr, 0xFFE8B0);
    cairo_stroke(cr);
  };
  ring(kPi, 2 * kPi);
  Circle(cr, 16, 17, 9.0);
  FillWith(cr, LitGradient(16, 17, 9, 0xFFE0C0, 0xF08A50, 0xA04A20));
  ring(0, kPi);
}

}  // namespace

void DrawBonusItem(cairo_t* cr, int k) {
  switch (k) {
    case 0: Watermelon(cr); break;
    case 1: Pear(cr); break;
    case 2: Grapes(cr); break;
    case 3: Lemon(cr); break;
    case 4: Mushroom(cr); break;
    case 5: IceCream(cr); break;
    case 6: Gem(cr); break;
    case 7: Crown(cr); break;
    case 12: Cherries(cr); break;
    case 13: Strawberry(cr); break;
    case 14: Orange(cr); break;
    case 15: Apple(cr); break;
    case 16: Carrot(cr); break;
    case 17: Banana(cr); break;
    case 18: Acorn(cr); break;
    case 19: Cupcake(cr); break;
    case 20: Bell(cr); break;
    case 21: Key(cr); break;
    case 22: Star(cr); break;
    case 23: Heart(cr); break;
    case 24: Trophy(cr); break;
    case 25: Ring(cr); break;
    case 26: Potion(cr); break;
    default: Planet(cr); break;
  }
}

}  // namespace glumpo::artgen
