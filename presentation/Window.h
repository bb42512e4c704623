// The window frmGlumpo and its controls (labels, picture boxes), composed in software into one
// 527 x 600 frame; every change marks its rectangle dirty and a refresh presents only those.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Platform.h"
#include "presentation/Surface.h"

namespace glumpo::presentation {

inline constexpr int kWindowWidth = 527;
inline constexpr int kWindowHeight = 600;

enum class Align { kLeft, kCentre, kRight };

struct Label {
  platform::Rect rect;
  platform::FontFace face = platform::FontFace::kDefault;
  int pixelSize = 11;
  std::uint32_t colour = 0;
  bool opaque = false;  // opaque labels fill their rectangle with black first
  Align align = Align::kLeft;
  std::string caption;
  bool visible = true;
  bool onScreen = false;  // a child of pctScreen: drawn over the play field's image
  // A 1-px outline of this colour around the letters, so that a transparent label over the
  // play field reads on any wall or dot (the messages READY!, GAME OVER!, PLAYER n).
  std::optional<std::uint32_t> outline;
  // The size the caption is drawn at: pixelSize, or smaller for a score too long to keep apart
  // from its neighbours (see FitScoreRow); `drop` lowers the smaller text onto the baseline.
  int drawnSize = 0;
  int drop = 0;
  std::optional<platform::TextImage> text;  // rendered caption, made when first needed
};

struct PictureBox {
  platform::Rect rect;
  std::uint32_t background = 0;
  bool visible = false;
  Surface image;
  bool pictureLoaded = false;  // a picture was ever loaded into the box
};

// A tool tip: a small note shown over everything near the pointer.
struct ToolTip {
  bool visible = false;
  int x = 0;  // top-left corner in window coordinates
  int y = 0;
  std::string text;
  std::optional<platform::TextImage> image;
};

class Window {
 public:
  // Draws its text with the platform's text service and shows its frame on its display.
  explicit Window(const platform::Platform& platform);

  // The controls, by their names.
  Label lbl1up, lblhighscore, lbl2up, lblHiscore, lblTitle, lblCredits, lblPlayers, lblWibbet,
      lblSpeed, lblCoins, lblKeys, lblReady, lblPlayer;
  std::array<Label, 2> lblScore;
  PictureBox pctScreen, pctWithDots, pctpicture, pctTiles, pctStats;
  ToolTip tip;

  void SetCaption(Label& label, std::string caption);
  void SetColour(Label& label, std::uint32_t colour);
  void SetVisible(Label& label, bool visible);
  void SetVisible(PictureBox& box, bool visible);
  // Shows the tool tip with `text` near (x, y), or hides it.
  void ShowToolTip(const std::string& text, int x, int y);
  void HideToolTip();
  // The rectangle the tool tip covers, kept inside the window.
  platform::Rect ToolTipRect();
  // True when the label is shown and no shown picture box lies over the point.
  bool LabelAt(const Label& label, int x, int y) const;

  // Repaints at once: composes and presents what is dirty, the control's rectangle included.
  void Refresh(Label& label);
  void Refresh(PictureBox& box);
  // Presents whatever changed since the last present (a paint of the pending changes).
  void PresentPending();
  bool PaintPending() const { return !dirty_.empty(); }
  // The whole window needs painting again (exposure).
  void InvalidateAll();
  // A shown box got a new picture: it is painted whole at the next paint, as a toolkit does.
  void Invalidate(const PictureBox& box);

  const platform::Image& Frame() const { return frame_; }
  // A window-coordinate point inside a label's rectangle.
  static bool Contains(const platform::Rect& r, int x, int y);

 private:
  platform::Rect ScreenRect(const Label& label) const;
  // The rendered caption, made when first needed.
  const platform::TextImage& Text(Label& label);
  // Where a text of that width starts in the label's rectangle, by its alignment.
  static int TextLeft(const Label& label, const platform::Rect& rect, int textWidth);
  // Where the label draws: its rectangle, and beside it whatever of its text is wider.
  platform::Rect DrawnRect(Label& label);
  void Invalidate(const platform::Rect& r);
  void Compose(const platform::Rect& r);
  void DrawLabel(Label& label, const platform::Rect& clip);
  void DrawBox(const PictureBox& box, const platform::Rect& clip);
  void DrawToolTip(const platform::Rect& clip);
  // Text coverage tinted with `colour` over the frame, its top-left at (left, top).
  void DrawText(const platform::TextImage& text, int left, int top, const platform::Rect& clip,
                std::uint32_t colour);
  // The 1-px outline around a text's letters, drawn before the letters themselves.
  void DrawOutline(const platform::TextImage& text, int left, int top, const platform::Rect& clip,
                   std::uint32_t colour);
  // Keeps the three scores of the top row (1UP's, the high score, 2UP's) a digit's width apart
  // and inside the window. When they do not fit at their labels' size, all three are drawn
  // at the largest smaller size at which they do, so the row keeps one size.
  void FitScoreRow();
  // The width of a digit of that face and size (the score faces' digits are all one width).
  int DigitWidth(platform::FontFace face, int size);
  // The labels of the window itself, in their stacking order.
  std::array<Label*, 13> WindowLabels();

  platform::Text& text_;
  platform::Display& display_;
  platform::Image frame_;
  std::vector<platform::Rect> dirty_;
  std::map<std::pair<platform::FontFace, int>, int> digitWidths_;
  int scoreStep_ = 0;  // how many sizes below their own the scores were drawn last
  // Changes presented while the display showed nothing, so not yet composed into the frame.
  bool unseen_ = false;
};

}  // namespace glumpo::presentation
