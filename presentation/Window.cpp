// The window's controls with their places, fonts and colours, and their software composition.
#include "presentation/Window.h"

#include <algorithm>
#include <utility>

namespace glumpo::presentation {
namespace {

using platform::FontFace;
using platform::Rect;

constexpr std::uint32_t kWhite = Rgb(255, 255, 255);
constexpr std::uint32_t kYellow = Rgb(255, 255, 0);

// Point sizes at 96 dpi.
constexpr int kBig = 21;     // 15.75 pt
constexpr int kSmall = 13;   // 9.75 pt
constexpr int kTiny = 11;    // 8.25 pt
constexpr int kMessage = 24; // 18 pt

Label MakeLabel(Rect rect, FontFace face, int size, std::uint32_t colour, bool opaque, Align align,
                std::string caption, bool visible = true) {
  Label l;
  l.rect = rect;
  l.face = face;
  l.pixelSize = size;
  l.colour = colour;
  l.opaque = opaque;
  l.align = align;
  l.caption = std::move(caption);
  l.visible = visible;
  return l;
}

PictureBox MakeBox(Rect rect, std::uint32_t background, bool visible) {
  PictureBox b;
  b.rect = rect;
  b.background = background;
  b.visible = visible;
  b.image = Surface(rect.w, rect.h, background);
  return b;
}

Rect Intersect(const Rect& a, const Rect& b) {
  const int x0 = std::max(a.x, b.x);
  const int y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.w, b.x + b.w);
  const int y1 = std::min(a.y + a.h, b.y + b.h);
  if (x1 <= x0 || y1 <= y0) {
    return {};
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool Empty(const Rect& r) { return r.w <= 0 || r.h <= 0; }

Rect Union(const Rect& a, const Rect& b) {
  const int x0 = std::min(a.x, b.x);
  const int y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}

// `colour` laid over `under` with coverage a (0..255), channel by channel, rounded.
std::uint32_t Blend(std::uint32_t colour, std::uint32_t under, unsigned a) {
  std::uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const unsigned fg = (colour >> shift) & 0xFF;
    const unsigned bg = (under >> shift) & 0xFF;
    out |= ((fg * a + bg * (255 - a) + 127) / 255) << shift;
  }
  return out;
}

}  // namespace

Window::Window(const platform::Platform& platform)
    : text_(platform.text), display_(platform.display) {
  const auto AB = FontFace::kArialBlack;
  lbl1up = MakeLabel({82, 4, 49, 25}, AB, kBig, kWhite, true, Align::kLeft, "1UP");
  lblhighscore = MakeLabel({182, 4, 165, 25}, AB, kBig, kWhite, true, Align::kLeft, "HIGH SCORE");
  lbl2up = MakeLabel({386, 4, 49, 25}, AB, kBig, kWhite, true, Align::kLeft, "2UP", false);
  lblScore[0] = MakeLabel({70, 24, 77, 29}, AB, kBig, kWhite, true, Align::kRight, "00");
  lblHiscore = MakeLabel({214, 24, 97, 29}, AB, kBig, kWhite, true, Align::kCentre, "0");
  lblScore[1] = MakeLabel({370, 24, 81, 29}, AB, kBig, kWhite, true, Align::kRight, "00", false);
  lblTitle = MakeLabel({38, 256, 441, 29}, AB, kBig, kYellow, true, Align::kCentre, "GLUMPO CLASSIC");
  lblCredits = MakeLabel({126, 288, 270, 30}, FontFace::kDefault, kSmall, Rgb(0, 192, 192), false,
                         Align::kCentre, "How to play Glumpo");
  lblPlayers = MakeLabel({38, 376, 441, 25}, AB, kBig, kWhite, false, Align::kCentre, "");
  lblWibbet = MakeLabel({38, 496, 441, 25}, AB, kBig, kWhite, false, Align::kCentre,
                        "A GLUMPO TEAM GAME 2026");
  lblSpeed = MakeLabel({38, 524, 441, 21}, AB, kSmall, Rgb(0, 0, 255), false, Align::kCentre,
                       "NORMAL SPEED");
  lblCoins = MakeLabel({301, 557, 149, 25}, AB, kBig, kWhite, false, Align::kCentre, "CREDIT   0");
  lblKeys = MakeLabel({38, 585, 441, 13}, FontFace::kTahoma, kTiny, Rgb(192, 192, 192), false,
                      Align::kCentre,
                      "(5) Insert Coin   (1) 1 Play   (2) 2 Play   (S) Speed   (Esc) Exit");
  lblReady = MakeLabel({140, 264, 169, 33}, FontFace::kTahoma, kMessage, kYellow, false,
                       Align::kCentre, "");
  lblPlayer = MakeLabel({140, 312, 169, 33}, FontFace::kTahoma, kMessage, kYellow, false,
                        Align::kCentre, "");
  lblReady.onScreen = true;
  lblPlayer.onScreen = true;
  // The messages get a dark outline, which a transparent label of the toolkit would not draw:
  // thin yellow text alone cannot be read over the bright rims and dots of the maze.
  lblReady.outline = Rgb(0, 0, 0);
  lblPlayer.outline = Rgb(0, 0, 0);

  pctScreen = MakeBox({38, 60, 448, 495}, Rgb(0, 0, 128), false);
  pctWithDots = MakeBox({39, 35, 448, 495}, Rgb(128, 0, 128), false);
  pctpicture = MakeBox({39, 120, 448, 495}, Rgb(0, 0, 128), false);
  pctTiles = MakeBox({39, 130, 256, 352}, Rgb(240, 240, 240), false);
  pctStats = MakeBox({34, 556, 448, 52}, Rgb(0, 0, 0), true);

  frame_.width = kWindowWidth;
  frame_.height = kWindowHeight;
  frame_.pixels.assign(static_cast<std::size_t>(kWindowWidth) * kWindowHeight, 0);
  InvalidateAll();
}

std::array<Label*, 13> Window::WindowLabels() {
  return {&lbl1up,    &lblhighscore, &lbl2up,     &lblScore[0], &lblHiscore,
          &lblScore[1], &lblTitle,   &lblCredits, &lblPlayers,  &lblWibbet,
          &lblSpeed,  &lblCoins,     &lblKeys};
}

Rect Window::ScreenRect(const Label& label) const {
  if (!label.onScreen) {
    return label.rect;
  }
  return {label.rect.x + pctScreen.rect.x, label.rect.y + pctScreen.rect.y, label.rect.w,
          label.rect.h};
}

bool Window::Contains(const Rect& r, int x, int y) {
  return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
}

void Window::Invalidate(const Rect& r) {
  Rect added = Intersect(r, {0, 0, kWindowWidth, kWindowHeight});
  if (Empty(added)) {
    return;
  }
  // Overlapping rectangles (a sprite's old and new place) become one.
  for (bool merged = true; merged;) {
    merged = false;
    for (auto it = dirty_.begin(); it != dirty_.end(); ++it) {
      if (!Empty(Intersect(*it, added))) {
        added = Union(*it, added);
        dirty_.erase(it);
        merged = true;
        break;
      }
    }
  }
  dirty_.push_back(added);
  if (dirty_.size() > 64) {
    Rect all = dirty_.front();
    for (const Rect& d : dirty_) {
      all = Union(all, d);
    }
    dirty_.assign(1, all);
  }
}

void Window::Invalidate(const PictureBox& box) {
  if (box.visible) {
    Invalidate(box.rect);
  }
}

void Window::InvalidateAll() { Invalidate(Rect{0, 0, kWindowWidth, kWindowHeight}); }

const platform::TextImage& Window::Text(Label& label) {
  if (!label.text) {
    const int size = label.drawnSize > 0 ? label.drawnSize : label.pixelSize;
    label.text = text_.RenderText(label.face, size, label.caption);
  }
  return *label.text;
}

int Window::DigitWidth(platform::FontFace face, int size) {
  auto found = digitWidths_.find({face, size});
  if (found == digitWidths_.end())
    found =
        digitWidths_.emplace(std::pair{face, size}, text_.RenderText(face, size, "0").width).first;
  return found->second;
}

void Window::FitScoreRow() {
  constexpr int kSmallest = 8;
  const std::array<Label*, 3> row = {&lblScore[0], &lblHiscore, &lblScore[1]};
  // The row drawn `step` sizes below the labels' own: each shown score's text and columns.
  struct Placed {
    bool shown = false;
    int size = 0;
    int left = 0, right = 0;  // columns [left, right) of its text
    platform::TextImage text;
  };
  std::array<Placed, 3> placed;
  const auto fits = [&](int step) {
    bool smallest = true;
    for (std::size_t k = 0; k < row.size(); ++k) {
      Label& l = *row[k];
      Placed& p = placed[k];
      p.shown = l.visible && !l.caption.empty();
      if (!p.shown)
        continue;
      p.size = std::max(l.pixelSize - step, std::min(l.pixelSize, kSmallest));
      smallest = smallest && p.size <= kSmallest;
      p.text =
          step == 0 && l.drawnSize == 0 ? Text(l) : text_.RenderText(l.face, p.size, l.caption);
      p.left = TextLeft(l, l.rect, p.text.width);
      p.right = p.left + p.text.width;
    }
    // Inside the window, and a digit's width at least between neighbours, so two long scores
    // never read as one number.
    bool apart = true;
    const Placed* before = nullptr;
    const Label* beforeLabel = nullptr;
    for (std::size_t k = 0; k < row.size(); ++k) {
      const Placed& p = placed[k];
      if (!p.shown)
        continue;
      apart = apart && p.left >= 0 && p.right <= kWindowWidth;
      if (before != nullptr) {
        const int digit =
            std::max(DigitWidth(beforeLabel->face, before->size), DigitWidth(row[k]->face, p.size));
        apart = apart && p.left - before->right >= digit;
      }
      before = &p;
      beforeLabel = row[k];
    }
    return apart || smallest;
  };
  // The smallest step that fits, searched from the last one: scores change a little at a time.
  int step = scoreStep_;
  if (fits(step)) {
    while (step > 0 && fits(step - 1))
      --step;
    if (step > 0)
      fits(step);  // placed again: the last try was the step below
  } else {
    while (!fits(++step)) {
    }
  }
  scoreStep_ = step;
  for (std::size_t k = 0; k < row.size(); ++k) {
    Label& l = *row[k];
    const Placed& p = placed[k];
    const int size = step == 0 || !p.shown ? 0 : p.size;  // 0: the label's own size
    int drop = 0;
    if (size != 0 && !p.text.coverage.empty()) {
      const int fullAscent = l.drawnSize == 0
                                 ? Text(l).ascent
                                 : text_.RenderText(l.face, l.pixelSize, l.caption).ascent;
      drop = fullAscent - p.text.ascent;  // on the full size's baseline
    }
    if (size != l.drawnSize || drop != l.drop) {
      Invalidate(DrawnRect(l));
      l.drawnSize = size;
      l.drop = drop;
      l.text.reset();
      Invalidate(DrawnRect(l));
    }
  }
}

int Window::TextLeft(const Label& label, const Rect& rect, int textWidth) {
  if (label.align == Align::kCentre) {
    return rect.x + (rect.w - textWidth) / 2;
  }
  if (label.align == Align::kRight) {
    return rect.x + rect.w - textWidth;
  }
  return rect.x;
}

Rect Window::DrawnRect(Label& label) {
  const Rect rect = ScreenRect(label);
  if (label.caption.empty()) {
    return rect;
  }
  // A text wider than its label runs on over the window beside it, to the left of a
  // right-aligned label and to both sides of a centred one: a score that has outgrown its
  // label still shows every digit.
  const int width = Text(label).width;
  const int left = TextLeft(label, rect, width);
  Rect drawn = Union(rect, {left, rect.y, width, rect.h});
  if (label.outline) {
    drawn = {drawn.x - 1, drawn.y - 1, drawn.w + 2, drawn.h + 2};
  }
  return Intersect(drawn, {0, 0, kWindowWidth, kWindowHeight});
}

namespace {

bool InScoreRow(const Window& w, const Label& label) {
  return &label == &w.lblScore[0] || &label == &w.lblScore[1] || &label == &w.lblHiscore;
}

}  // namespace

void Window::SetCaption(Label& label, std::string caption) {
  if (label.caption == caption) {
    return;
  }
  Invalidate(DrawnRect(label));  // the old text's overhang goes with it
  label.caption = std::move(caption);
  label.text.reset();
  Invalidate(DrawnRect(label));
  if (InScoreRow(*this, label)) {
    FitScoreRow();
  }
}

void Window::SetColour(Label& label, std::uint32_t colour) {
  if (label.colour == colour) {
    return;
  }
  label.colour = colour;
  Invalidate(DrawnRect(label));
}

void Window::SetVisible(Label& label, bool visible) {
  if (label.visible != visible) {
    label.visible = visible;
    Invalidate(DrawnRect(label));
    if (InScoreRow(*this, label)) {
      FitScoreRow();
    }
  }
}

void Window::SetVisible(PictureBox& box, bool visible) {
  if (box.visible != visible) {
    box.visible = visible;
    Invalidate(box.rect);
  }
}

bool Window::LabelAt(const Label& label, int x, int y) const {
  if (!label.visible || !Contains(ScreenRect(label), x, y)) {
    return false;
  }
  for (const PictureBox* box : {&pctScreen, &pctStats}) {
    if (box->visible && Contains(box->rect, x, y)) {
      return false;
    }
  }
  return true;
}

Rect Window::ToolTipRect() {
  if (!tip.image) {
    tip.image = text_.RenderText(platform::FontFace::kDefault, 12, tip.text);
  }
  const int w = tip.image->width + 8;
  const int h = std::max(tip.image->height, 12) + 4;
  const int x = std::clamp(tip.x, 0, std::max(kWindowWidth - w, 0));
  const int y = std::clamp(tip.y, 0, std::max(kWindowHeight - h, 0));
  return {x, y, w, h};
}

void Window::ShowToolTip(const std::string& text, int x, int y) {
  HideToolTip();
  tip.visible = true;
  tip.text = text;
  tip.image.reset();
  tip.x = x;
  tip.y = y;
  Invalidate(ToolTipRect());
}

void Window::HideToolTip() {
  if (tip.visible) {
    Invalidate(ToolTipRect());
    tip.visible = false;
  }
}

void Window::DrawToolTip(const Rect& clip) {
  if (!tip.visible) {
    return;
  }
  const Rect box = ToolTipRect();
  const Rect area = Intersect(clip, box);
  for (int y = area.y; y < area.y + area.h; ++y) {
    for (int x = area.x; x < area.x + area.w; ++x) {
      const bool border = x == box.x || y == box.y || x == box.x + box.w - 1 || y == box.y + box.h - 1;
      frame_.pixels[static_cast<std::size_t>(y) * kWindowWidth + x] =
          border ? 0u : Rgb(255, 255, 225);
    }
  }
  DrawText(*tip.image, box.x + 4, box.y + 2, area, 0);
}

void Window::Refresh(Label& label) {
  Invalidate(DrawnRect(label));
  PresentPending();
}

void Window::Refresh(PictureBox& box) {
  // Only what changed in the box's image since its last refresh goes to the screen.
  for (const Rect& r : box.image.TakeChanged()) {
    Invalidate(Intersect(Rect{box.rect.x + r.x, box.rect.y + r.y, r.w, r.h}, box.rect));
  }
  PresentPending();
}

void Window::PresentPending() {
  if (dirty_.empty() && !unseen_) {
    return;
  }
  if (!display_.Shows()) {
    // Nobody looks: the frame is composed whole once somebody does.
    unseen_ = true;
    dirty_.clear();
    return;
  }
  if (unseen_) {
    unseen_ = false;
    dirty_.assign(1, Rect{0, 0, kWindowWidth, kWindowHeight});
  }
  for (const Rect& r : dirty_) {
    Compose(r);
  }
  display_.Present(frame_, dirty_);
  dirty_.clear();
}


void Window::Compose(const Rect& r) {
  for (int y = r.y; y < r.y + r.h; ++y) {
    std::fill_n(frame_.pixels.begin() + static_cast<std::ptrdiff_t>(y) * kWindowWidth + r.x, r.w,
                0u);
  }
  for (Label* label : WindowLabels()) {
    DrawLabel(*label, r);
  }
  for (const PictureBox* box : {&pctScreen, &pctWithDots, &pctpicture, &pctTiles, &pctStats}) {
    DrawBox(*box, r);
  }
  if (pctScreen.visible) {
    const Rect field = Intersect(r, pctScreen.rect);
    if (!Empty(field)) {
      DrawLabel(lblReady, field);
      DrawLabel(lblPlayer, field);
    }
  }
  DrawToolTip(r);
}

void Window::DrawBox(const PictureBox& box, const Rect& clip) {
  if (!box.visible) {
    return;
  }
  const Rect area = Intersect(clip, box.rect);
  // The part of the box that its image covers; the rest shows black.
  const Rect image = Intersect(area, {box.rect.x, box.rect.y, box.image.Width(), box.image.Height()});
  for (int y = area.y; y < area.y + area.h; ++y) {
    std::uint32_t* row = frame_.pixels.data() + static_cast<std::size_t>(y) * kWindowWidth;
    std::fill_n(row + area.x, area.w, 0u);
    if (y >= image.y && y < image.y + image.h) {
      const std::uint32_t* in = box.image.Pixels().data() +
                                static_cast<std::size_t>(y - box.rect.y) * box.image.Width() +
                                (image.x - box.rect.x);
      std::copy_n(in, image.w, row + image.x);
    }
  }
}

void Window::DrawLabel(Label& label, const Rect& clip) {
  if (!label.visible) {
    return;
  }
  const Rect rect = ScreenRect(label);
  const Rect area = Intersect(clip, DrawnRect(label));
  if (Empty(area)) {
    return;
  }
  // The background fills the label's own rectangle only; an overhang lies on the window.
  const Rect fill = Intersect(area, rect);
  if (label.opaque && !Empty(fill)) {
    for (int y = fill.y; y < fill.y + fill.h; ++y) {
      std::fill_n(frame_.pixels.begin() + static_cast<std::ptrdiff_t>(y) * kWindowWidth + fill.x,
                  fill.w, 0u);
    }
  }
  if (label.caption.empty()) {
    return;
  }
  const platform::TextImage& t = Text(label);
  const int left = TextLeft(label, rect, t.width);
  if (label.outline) {
    DrawOutline(t, left, rect.y + label.drop, area, *label.outline);
  }
  DrawText(t, left, rect.y + label.drop, area, label.colour);
}

void Window::DrawOutline(const platform::TextImage& t, int left, int top, const Rect& clip,
                         std::uint32_t colour) {
  if (t.coverage.size() != static_cast<std::size_t>(t.width) * t.height) {
    return;
  }
  const auto coverage = [&t](int x, int y) -> unsigned {
    if (x < 0 || y < 0 || x >= t.width || y >= t.height) {
      return 0;
    }
    return t.coverage[static_cast<std::size_t>(y) * t.width + x];
  };
  // The letters grown by one pixel all round, laid under them.
  const Rect area = Intersect(clip, {left - 1, top - 1, t.width + 2, t.height + 2});
  for (int y = area.y; y < area.y + area.h; ++y) {
    for (int x = area.x; x < area.x + area.w; ++x) {
      unsigned a = 0;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          a = std::max(a, coverage(x - left + dx, y - top + dy));
        }
      }
      if (a == 0) {
        continue;
      }
      a = std::min(255u, 2 * a);  // solid beside every half-covered letter pixel
      std::uint32_t& px = frame_.pixels[static_cast<std::size_t>(y) * kWindowWidth + x];
      px = Blend(colour, px, a);
    }
  }
}

void Window::DrawText(const platform::TextImage& t, int left, int top, const Rect& clip,
                      std::uint32_t colour) {
  if (t.coverage.size() != static_cast<std::size_t>(t.width) * t.height) {
    return;  // no font: only the background shows
  }
  const Rect area = Intersect(clip, {left, top, t.width, t.height});
  for (int y = area.y; y < area.y + area.h; ++y) {
    for (int x = area.x; x < area.x + area.w; ++x) {
      const unsigned a = t.coverage[static_cast<std::size_t>(y - top) * t.width + (x - left)];
      if (a == 0) {
        continue;
      }
      std::uint32_t& px = frame_.pixels[static_cast<std::size_t>(y) * kWindowWidth + x];
      px = Blend(colour, px, a);
    }
  }
}

}  // namespace glumpo::presentation
