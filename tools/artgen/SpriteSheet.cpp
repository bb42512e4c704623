// Paints the actors, the death, the score figures and the dots, cell by cell, and lays them
// out with their masks where the sheet map says.
#include "tools/artgen/SpriteSheet.h"

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "model/SheetMap.h"
#include "tools/artgen/CairoCell.h"
#include "tools/artgen/Colour.h"
#include "tools/artgen/PixelFont.h"
#include "tools/artgen/SheetItems.h"

namespace glumpo::artgen {
namespace {

namespace sheet = model::sheet;
constexpr double kPi = std::numbers::pi;

// Unit steps of the four directions: up, down, left, right.
constexpr double kDirX[4] = {0, 0, -1, 1};
constexpr double kDirY[4] = {-1, 1, 0, 0};

// --- Ghosts -------------------------------------------------------------------------------

constexpr double kGhostLeft = 3.0, kGhostRight = 29.0, kGhostDomeY = 14.0;
constexpr double kHemTop = 26.0;  // first row of the skirt strips

// Bottom edge of the skirt in frame f: rounded feet that travel sideways as f advances, so
// the ten frames in a row make the hem ripple.
double HemBottom(double x, int f) {
  const double phase = 2 * kPi * (x - kGhostLeft) / 6.5 - 2 * kPi * f / 10.0;
  const double wave = 0.5 + 0.5 * std::cos(phase);
  return 27.0 + 3.0 * std::pow(wave, 0.7);
}

void GhostBodyPath(cairo_t* cr) {
  cairo_new_path(cr);
  cairo_arc(cr, 16.0, kGhostDomeY, 13.0, kPi, 2 * kPi);
  cairo_line_to(cr, kGhostRight, kHemTop);
  cairo_line_to(cr, kGhostLeft, kHemTop);
  cairo_close_path(cr);
}

void GhostSkirtPath(cairo_t* cr, int f) {
  cairo_new_path(cr);
  cairo_move_to(cr, kGhostLeft, kHemTop - 0.5);
  cairo_line_to(cr, kGhostRight, kHemTop - 0.5);
  for (double x = kGhostRight; x >= kGhostLeft - 1e-9; x -= 0.25) cairo_line_to(cr, x, HemBottom(x, f));
  cairo_close_path(cr);
}

// Every body gets a dark edge of its own hue, so a ghost never dissolves into a wall of its
// colour. The frightened body is a light blue: the classic look's walls are a deep blue, and a
// deep blue ghost would melt into them where it crosses one.
struct GhostColours {
  std::uint32_t light, base, shade, edge;
};
constexpr GhostColours kGhostColours[4] = {
    {0xFFB4A4, 0xFF4A40, 0xD02A2A, 0x2C0006},  // red
    {0xFFD8F0, 0xFF7CC8, 0xC8489A, 0x2C0620},  // pink
    {0xC8FFFF, 0x30D8F0, 0x1488A8, 0x001A26},  // cyan
    {0xFFE0A0, 0xFF9A24, 0xC06410, 0x2A1000},  // orange
};
constexpr GhostColours kFrightColours = {0xD0DAFF, 0x8CA2FF, 0x6A80F6, 0x080C34};
constexpr std::uint32_t kEyesEdge = 0x0A0C2A;
constexpr std::uint32_t kMuncherEdge = 0x2A1400;
constexpr std::uint32_t kItemEdge = 0x1A0C06;

void FillGhostBody(cairo_t* cr, const GhostColours& c, int skirtFrame) {
  GhostBodyPath(cr);
  FillWith(cr, LitGradient(16.0, 15.0, 16.0, c.light, c.base, c.shade));
  if (skirtFrame >= 0) {
    GhostSkirtPath(cr, skirtFrame);
    FillWith(cr, LitGradient(16.0, 15.0, 16.0, c.light, c.base, c.shade));
  }
}

// Eye whites and pupils looking along direction d.
void DrawEyes(cairo_t* cr, int d) {
  for (const double ex : {10.5, 21.5}) {
    const double wx = ex + 1.2 * kDirX[d], wy = 12.5 + 1.2 * kDirY[d];
    cairo_save(cr);
    cairo_translate(cr, wx, wy);
    cairo_scale(cr, 4.1, 5.0);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_pattern_t* white = cairo_pattern_create_radial(wx - 1, wy - 1.5, 0, wx, wy, 5.5);
    AddStop(white, 0, 0xFFFFFF);
    AddStop(white, 1, 0xC8D0E8);
    FillWith(cr, white);
    const double px = wx + 2.2 * kDirX[d], py = wy + 2.6 * kDirY[d];
    cairo_arc(cr, px, py, 2.3, 0, 2 * kPi);
    SetRgb(cr, 0x1A2C9C);
    cairo_fill(cr);
    cairo_arc(cr, px - 0.8, py - 0.9, 0.7, 0, 2 * kPi);
    SetRgb(cr, 0xFFFFFF, 0.9);
    cairo_fill(cr);
  }
}

// What tells the four apart besides their colour: a sheen on every dome, then cross brows on
// the red one, blushing cheeks on the pink one, a grin on the cyan one, freckles on the orange.
void DrawGhostCharacter(cairo_t* cr, int i, int d) {
  cairo_save(cr);
  cairo_translate(cr, 9.5, 5.0);
  cairo_rotate(cr, -0.45);
  cairo_scale(cr, 4.0, 1.8);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
  SetRgb(cr, 0xFFFFFF, 0.3);
  cairo_fill(cr);
  const double lx = 1.2 * kDirX[d], ly = 1.2 * kDirY[d];
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  switch (i) {
    case 1:
      cairo_set_line_width(cr, 1.6);
      cairo_move_to(cr, 6.0 + lx, 6.2 + ly);
      cairo_line_to(cr, 13.5 + lx, 8.6 + ly);
      cairo_move_to(cr, 26.0 + lx, 6.2 + ly);
      cairo_line_to(cr, 18.5 + lx, 8.6 + ly);
      SetRgb(cr, 0x5A0008);
      cairo_stroke(cr);
      break;
    case 2:
      for (const double cx : {6.0, 26.0}) {
        cairo_save(cr);
        cairo_translate(cr, cx, 19.5);
        cairo_scale(cr, 2.6, 1.5);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        SetRgb(cr, 0xFF2A6A, 0.8);
        cairo_fill(cr);
      }
      break;
    case 3:
      cairo_set_line_width(cr, 1.3);
      cairo_arc(cr, 16 + lx * 0.5, 18.0 + ly * 0.5, 3.2, 0.2 * kPi, 0.8 * kPi);
      SetRgb(cr, 0x064A60);
      cairo_stroke(cr);
      break;
    default:
      SetRgb(cr, 0x7A3000);
      for (const auto& [fx, fy] : {std::pair{5.0, 19.0}, {7.5, 20.5}, {5.5, 22.0}, {27.0, 19.0}, {24.5, 20.5}, {26.5, 22.0}}) {
        cairo_arc(cr, fx, fy, 0.75, 0, 2 * kPi);
        cairo_fill(cr);
      }
      break;
  }
}

// The frightened face: small dark eyes under worried brows and a trembling mouth.
void DrawWorriedFace(cairo_t* cr, int d) {
  const double lookX = 0.8 * kDirX[d], lookY = 0.8 * kDirY[d];
  constexpr std::uint32_t kFace = 0x141C5C;
  SetRgb(cr, kFace);
  for (const double ex : {11.0, 21.0}) {
    cairo_arc(cr, ex + lookX, 13.0 + lookY, 2.1, 0, 2 * kPi);
    cairo_fill(cr);
  }
  cairo_set_line_width(cr, 1.6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, 7.5 + lookX, 10.0 + lookY);
  cairo_line_to(cr, 13.0 + lookX, 8.0 + lookY);
  cairo_move_to(cr, 24.5 + lookX, 10.0 + lookY);
  cairo_line_to(cr, 19.0 + lookX, 8.0 + lookY);
  cairo_stroke(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_move_to(cr, 7.0 + lookX, 21.0 + lookY);
  for (int k = 1; k <= 6; ++k) cairo_line_to(cr, 7.0 + 3.0 * k + lookX, (k % 2 ? 18.8 : 21.0) + lookY);
  cairo_stroke(cr);
}

void PutGhosts(Bitmap& s) {
  for (int d = 0; d < 4; ++d) {
    const int y = sheet::BodyY(d);
    // Bodies with their eyes; the full cell, skirt frame 0 included, serves the start
    // positions, where the whole 32 x 32 cell is drawn.
    for (int i = 1; i <= 5; ++i) {
      CairoCell cell(32, 32);
      const bool fright = i == 5;
      FillGhostBody(*cell, fright ? kFrightColours : kGhostColours[i - 1], 0);
      if (fright) {
        DrawWorriedFace(*cell, d);
      } else {
        DrawEyes(*cell, d);
        DrawGhostCharacter(*cell, i, d);
      }
      const GhostColours& c = fright ? kFrightColours : kGhostColours[i - 1];
      const int x = fright ? sheet::kFrightBodyX : sheet::GhostBodyX(i);
      cell.PutOn(s, x, y, i == 1 ? sheet::kBodyMaskX : -1, y, 0, -1, {EdgeKind::kInner, c.edge});
    }
    CairoCell eyes(32, sheet::kBodyRows);
    DrawEyes(*eyes, d);
    eyes.PutOn(s, sheet::kEyesX, y, sheet::kEyesMaskX, y, 0, -1, {EdgeKind::kOuter, kEyesEdge});
  }
  // Skirt strips: the rows from kHemTop of a whole ghost with that skirt, one per frame, so the
  // edge runs on from the body around the hem.
  for (int f = 0; f < 10; ++f) {
    for (int i = 1; i <= 5; ++i) {
      CairoCell cell(32, 32);
      const GhostColours& c = i == 5 ? kFrightColours : kGhostColours[i - 1];
      FillGhostBody(*cell, c, f);
      const int x = i == 5 ? sheet::kFrightBodyX : sheet::GhostBodyX(i);
      cell.PutOn(s, x, sheet::SkirtY(f), i == 1 ? sheet::kBodyMaskX : -1, sheet::SkirtY(f),
                 static_cast<int>(kHemTop), sheet::kSkirtRows, {EdgeKind::kInner, c.edge});
    }
  }
}

// --- The muncher and its death --------------------------------------------------------------

constexpr double kMuncherRadius = 13.5;
constexpr double kMouthHalfAngle[4] = {0.0, 17.0, 33.0, 50.0};  // degrees, frame 0 closed

// The muncher is placed pixel by pixel, not painted: a pixel circle about the cell's centre
// (16, 16) is the same under every mirror and quarter turn, so its outline has no bumps, and
// the eye and the light are whole pixels that stay crisp at any whole or fractional scale.

// A pixel's centre in the frame of a muncher facing right: u along the way it faces, v across
// (negative v is the side its eye is on: the top, or the left when it faces up or down).
struct Facing {
  double u, v;
};
Facing FacingFrame(int x, int y, int d) {
  const double px = x + 0.5 - 16.0, py = y + 0.5 - 16.0;
  switch (d) {
    case 0: return {-py, px};
    case 1: return {py, px};
    case 2: return {-px, py};
    default: return {px, py};
  }
}

// Inside the body with its mouth open by halfAngle degrees; the mouth's corner lies 1.5 px
// behind the centre.
bool InMuncher(int x, int y, int d, double halfAngle, double radius) {
  const double px = x + 0.5 - 16.0, py = y + 0.5 - 16.0;
  if (px * px + py * py > radius * radius) return false;
  if (halfAngle <= 0.0) return true;
  const Facing f = FacingFrame(x, y, d);
  return std::atan2(std::abs(f.v), f.u + 1.5) * 180.0 / kPi >= halfAngle;
}

struct MuncherPalette {
  std::uint32_t highlight, light, base, shade, deep;
};
constexpr MuncherPalette kMuncherYellow = {0xFFFBC8, 0xFFEC5A, 0xFFD814, 0xF0B400, 0xD09000};
constexpr MuncherPalette kMuncherPale = {0xFFF4C0, 0xFFE060, 0xFFC41C, 0xE8A000, 0xC88000};
constexpr std::uint32_t kMuncherEye = 0x2A1600;
constexpr std::uint32_t kMuncherGlint = 0xFFFFFF;
constexpr std::uint32_t kMuncherLips = 0xA05A00;

// Flat bands of light from the top left, whichever way the muncher faces.
std::uint32_t MuncherShade(int x, int y, double radius, const MuncherPalette& c) {
  const double lx = x + 0.5 - (16.0 - 0.35 * radius), ly = y + 0.5 - (16.0 - 0.4 * radius);
  const double l = std::sqrt(lx * lx + ly * ly) / radius;
  return l < 0.22 ? c.highlight : l < 0.55 ? c.light : l < 1.05 ? c.base : l < 1.4 ? c.shade : c.deep;
}

enum class Eye { kNone, kOpen, kDizzy };

// The eye's pixels: two wide and three tall with a glint at its upper front, or a small cross.
std::uint32_t EyePixel(int x, int y, int d, Eye eye) {
  if (eye == Eye::kNone) return 0;
  const Facing f = FacingFrame(x, y, d);
  const double du = f.u - 2.0, dv = f.v + 8.5;
  if (eye == Eye::kOpen) {
    if (std::abs(du) > 1.0 || std::abs(dv) > 1.5) return 0;
    return du > 0 && dv < -0.5 ? kMuncherGlint : kMuncherEye;
  }
  const double cu = f.u - 2.0, cv = f.v + 8.0;
  return std::abs(cu) <= 1.5 && std::abs(cv) <= 1.5 && std::abs(std::abs(cu) - std::abs(cv)) < 0.1 ? kMuncherEye : 0;
}

// Writes a placed-pixel shape into the sheet at (x0, y0) with its mask 128 px to the right:
// `inside` decides the mask, `colour` the picture, and the edge is one pixel of `edge` on the
// shape's rim (inner) or around it (outer).
template <typename Inside, typename Paint>
void PutPixels(Bitmap& s, int x0, int y0, Inside inside, Paint colour, EdgeKind kind, std::uint32_t edge) {
  const auto in = [&](int x, int y) { return x >= 0 && y >= 0 && x < 32 && y < 32 && inside(x, y); };
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      bool near = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) near = near || (kind == EdgeKind::kInner ? !in(x + dx, y + dy) : in(x + dx, y + dy));
      const bool shape = in(x, y);
      const bool onEdge = kind == EdgeKind::kInner ? shape && near : !shape && near;
      const bool opaque = shape || onEdge;
      s.At(x0 + x, y0 + y) = !opaque ? 0xFF000000u : (onEdge ? edge : colour(x, y)) | 0xFF000000u;
      s.At(x0 + x + sheet::kMaskOffset, y0 + y) = opaque ? 0xFF000000u : 0xFFFFFFFFu;
    }
  }
}

void PutMuncherCell(Bitmap& s, int x0, int y0, int d, double halfAngle, double radius, const MuncherPalette& c,
                    Eye eye, bool lips, EdgeKind kind) {
  PutPixels(
      s, x0, y0, [&](int x, int y) { return InMuncher(x, y, d, halfAngle, radius); },
      [&](int x, int y) -> std::uint32_t {
        if (const std::uint32_t e = EyePixel(x, y, d, eye)) return e;
        const Facing f = FacingFrame(x, y, d);
        if (lips && f.v > 0 && f.v < 1 && f.u > radius - 6.5) return kMuncherLips;
        return MuncherShade(x, y, radius, c);
      },
      kind, kMuncherEdge);
}

void PutMuncher(Bitmap& s) {
  for (int d = 0; d < 4; ++d)
    for (int m = 0; m < 4; ++m)
      PutMuncherCell(s, sheet::MuncherX(d), sheet::MuncherY(m), d, kMouthHalfAngle[m], kMuncherRadius, kMuncherYellow,
                     Eye::kOpen, m == 0, EdgeKind::kInner);
}

// Death: the mouth opens wider and wider until the muncher folds away to nothing (PutDeath),
// then a small spark bursts where it was. Facing up, the way it is caught. This paints the
// spark, frames 10 to 15.
void DrawDeathFrame(cairo_t* cr, int n) {
  if (n == 10) {
    // All that is left: a small bright bead.
    cairo_arc(cr, 16, 17, 2.2, 0, 2 * kPi);
    FillWith(cr, LitGradient(16, 17, 2.2, 0xFFFFF0, 0xFFE040, 0xE0A000));
    return;
  }
  if (n == 11) {
    cairo_pattern_t* flash = cairo_pattern_create_radial(16, 18, 0, 16, 18, 4.5);
    AddStop(flash, 0, 0xFFFFFF);
    AddStop(flash, 0.6, 0xFFF0A0);
    AddStop(flash, 1, 0xFFC830);
    cairo_arc(cr, 16, 18, 4.5, 0, 2 * kPi);
    FillWith(cr, flash);
    return;
  }
  // Frames 12..15: eight rays fly out; they thin and shrink but stay bright to the last, so
  // the burst never turns into dark spikes.
  const int k = n - 12;
  const double inner = 4.0 + 2.6 * k, outer = inner + 3.6 - 0.6 * k;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 1.5 - 0.15 * k);
  for (int r = 0; r < 8; ++r) {
    if (k == 3 && r % 2) continue;  // the last sparks: only the four long rays
    const double a = r * kPi / 4 + (k % 2) * 0.08;
    const double len = r % 2 ? 0.7 : 1.0;
    cairo_move_to(cr, 16 + inner * std::cos(a), 16 + inner * std::sin(a));
    cairo_line_to(cr, 16 + (inner + (outer - inner) * len) * std::cos(a),
                  16 + (inner + (outer - inner) * len) * std::sin(a));
  }
  SetRgb(cr, k < 2 ? 0xFFF4B0 : 0xFFE070);
  cairo_stroke(cr);
  if (k < 3) {
    cairo_arc(cr, 16, 16, 1.3 - 0.3 * k, 0, 2 * kPi);
    SetRgb(cr, 0xFFFFF0);
    cairo_fill(cr);
  }
}

void PutDeath(Bitmap& s) {
  for (int n = 0; n < 16; ++n) {
    const int x = sheet::DeathX(n), y = sheet::DeathY(n);
    if (n <= 9) {
      // The body, placed like the muncher's; the last slivers get their edge around them, so
      // they start smaller.
      const double t = n / 9.5;
      const double half = 50.0 + 130.0 * std::pow(t, 0.85);
      const double radius = kMuncherRadius - 2.5 * t - (n >= 8 ? 2.5 : 0.0);
      PutMuncherCell(s, x, y, 0, half, radius, n < 5 ? kMuncherYellow : kMuncherPale, half < 80.0 ? Eye::kDizzy : Eye::kNone,
                     false, n <= 7 ? EdgeKind::kInner : EdgeKind::kOuter);
      continue;
    }
    CairoCell cell(32, 32);
    DrawDeathFrame(*cell, n);
    // The bead and the burst are thin enough to need the edge around them.
    cell.PutOn(s, x, y, x + sheet::kMaskOffset, y, 0, -1, {EdgeKind::kOuter, kMuncherEdge});
  }
}

void PutBonusItems(Bitmap& s) {
  for (int k = 0; k <= kLastItem; ++k) {
    if (!HasItemPicture(k)) continue;
    CairoCell cell(32, 32);
    DrawBonusItem(*cell, k);
    const int x = sheet::ItemX(k), y = sheet::ItemY(k);
    cell.PutOn(s, x, y, x + sheet::kMaskOffset, y, 0, -1, {EdgeKind::kOuter, kItemEdge});
  }
}

// --- Score figures and dots --------------------------------------------------------------

// The figure "100 << j": digits as large as the 32 x 16 cell allows (14 rows, and as wide as
// the figure's length leaves, the 1 narrow), lit from white at the top to sky blue at the bottom,
// with a one-pixel dark edge around the outside and the counters of 0, 4, 6, 8 and 9 closed and
// dark: nothing behind a popup (a wall's rim, a dot, an older popup) shows inside its figures.
void PutPopups(Bitmap& s) {
  constexpr int kW = 32, kH = sheet::kPopupHeight;
  constexpr int kDigitRows = kH - 2;  // a row of edge above and below
  constexpr int kMaxDigitWidth = 8, kGap = 1;
  constexpr std::uint32_t kEdge = 0x00001C;
  for (int j = 0; j < 8; ++j) {
    const std::string text = std::to_string(100 << j);
    const auto digitWidth = [](char c, int w, int across) { return c == '1' ? across + 2 : w; };
    const auto across = [](int w) { return w >= 8 ? 3 : 2; };
    const auto total = [&](int w) {
      int t = kGap * static_cast<int>(text.size() - 1);
      for (const char c : text) t += digitWidth(c, w, across(w));
      return t;
    };
    // One column of edge at each side, and the cell's outermost columns left free.
    int w = kMaxDigitWidth;
    while (total(w) + 2 > kW - 2) --w;
    std::vector<bool> lit(kW * kH, false);
    int x = (kW - total(w)) / 2;
    for (const char c : text) {
      const int dw = digitWidth(c, w, across(w));
      RasteriseDigit(lit, kW, x, 1, dw, kDigitRows, across(w), 2, c - '0');
      x += dw + kGap;
    }
    std::vector<int> todo;
    // Opaque: the figure, its edge, and whatever they shut in (the counters, and the bays that
    // the edge between two figures closes off), dark like the edge.
    std::vector<bool> opaque(kW * kH, false);
    for (int p = 0; p < kW * kH; ++p) {
      const int px = p % kW, py = p / kW;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int qx = px + dx, qy = py + dy;
          if (qx >= 0 && qy >= 0 && qx < kW && qy < kH && lit[qy * kW + qx]) opaque[p] = true;
        }
    }
    std::vector<bool> clear(kW * kH, false);
    for (int p = 0; p < kW * kH; ++p) {
      const int px = p % kW, py = p / kW;
      if ((px == 0 || py == 0 || px == kW - 1 || py == kH - 1) && !opaque[p]) clear[p] = true, todo.push_back(p);
    }
    while (!todo.empty()) {
      const int p = todo.back();
      todo.pop_back();
      const int px = p % kW, py = p / kW;
      for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        const int qx = px + dx, qy = py + dy;
        if (qx < 0 || qy < 0 || qx >= kW || qy >= kH) continue;
        const int q = qy * kW + qx;
        if (!opaque[q] && !clear[q]) clear[q] = true, todo.push_back(q);
      }
    }
    const int x0 = sheet::PopupX(j);
    for (int py = 0; py < kH; ++py) {
      for (int px = 0; px < kW; ++px) {
        const int p = py * kW + px;
        const double t = (py - 1) / double(kDigitRows - 1);
        const std::uint32_t face = ToArgb(Mix(Hex(0xFFFFFF), Hex(0x78D2FF), t));
        s.At(x0 + px, sheet::kPopupY + py) = lit[p] ? face : (clear[p] ? 0xFF000000u : (kEdge | 0xFF000000u));
        s.At(x0 + px, sheet::kPopupMaskY + py) = clear[p] ? 0xFFFFFFFFu : 0xFF000000u;
      }
    }
  }
}

struct DotScheme {
  std::uint32_t dot, dotCore, pill, pillCore;
};
// Scheme s (1..8) goes with maze look s; scheme 3 also with the classic look.
constexpr DotScheme kDotSchemes[8] = {
    {0xFF7CE0, 0xFFE8FA, 0xFF4AD0, 0xFFFFFF},  // neon pink
    {0xCFF4FF, 0xFFFFFF, 0x40E8F0, 0xE8FFFF},  // pearl and aqua
    {0xFFC890, 0xFFF0D8, 0xFFC080, 0xFFF4E0},  // warm cream
    {0xFFA030, 0xFFE8A0, 0xFF7A10, 0xFFF0A0},  // embers
    {0xD8F0FF, 0xFFFFFF, 0x9ADCFF, 0xFFFFFF},  // frost
    {0xFFD070, 0xFFF4C8, 0xFF8A50, 0xFFF0B0},  // gold and coral
    {0x8CFFC8, 0xF0FFF8, 0x50F0B0, 0xF0FFF8},  // mint
    {0xC8D4FF, 0xFFFFFF, 0xFFE890, 0xFFFFF0},  // silver and moon gold
};

void DrawRound(cairo_t* cr, double radius, std::uint32_t base, std::uint32_t core) {
  cairo_pattern_t* p = cairo_pattern_create_radial(8 - 0.35 * radius, 8 - 0.35 * radius, 0, 8, 8, radius);
  AddStop(p, 0, core);
  AddStop(p, 0.55, base);
  AddStop(p, 1, base, 1.0);
  cairo_arc(cr, 8, 8, radius, 0, 2 * kPi);
  FillWith(cr, p);
}

void PutDots(Bitmap& s) {
  for (int scheme = 1; scheme <= 8; ++scheme) {
    const DotScheme& c = kDotSchemes[scheme - 1];
    CairoCell dot(16, 16);
    DrawRound(*dot, 2.6, c.dot, c.dotCore);
    dot.PutOn(s, sheet::DotX(scheme), sheet::kDotY, sheet::DotX(scheme), sheet::kDotMaskY);
    CairoCell pill(16, 16);
    DrawRound(*pill, 5.6, c.pill, c.pillCore);
    pill.PutOn(s, sheet::PillX(scheme), sheet::kDotY, sheet::PillX(scheme), sheet::kDotMaskY);
  }
}

// Mask columns start white: outside every shape.
void ClearMaskAreas(Bitmap& s) {
  const auto white = [&](int x, int y, int w, int h) {
    for (int r = y; r < y + h; ++r)
      for (int c = x; c < x + w; ++c) s.At(c, r) = 0xFFFFFFFFu;
  };
  white(sheet::kBodyMaskX, 0, 64, 168);                           // body, eyes and skirt masks
  white(sheet::MuncherX(0) + sheet::kMaskOffset, 0, 128, 256);    // muncher and death masks
  white(sheet::ItemX(0) + sheet::kMaskOffset, sheet::ItemY(0), 128, 64);
  white(0, sheet::kPopupMaskY, sheet::kWidth, 16);                // popup and dot masks
  // Below: the masks of the items of levels 13 to 28, and a white half beside them, so that a
  // cell nothing is drawn from still reads as "draw nothing" (black picture, white mask).
  white(sheet::ItemX(12) + sheet::kMaskOffset, sheet::ItemY(12), 128, sheet::kHeight - sheet::ItemY(12));
  white(384, sheet::ItemY(12), 128, sheet::kHeight - sheet::ItemY(12));
}

}  // namespace

Bitmap DrawSpriteSheet() {
  Bitmap s(sheet::kWidth, sheet::kHeight);
  ClearMaskAreas(s);
  PutGhosts(s);
  PutMuncher(s);
  PutDeath(s);
  PutBonusItems(s);
  PutPopups(s);
  PutDots(s);
  return s;
}

}  // namespace glumpo::artgen
