// The one window of the game: a borderless SDL window drawn through its window surface, showing
// the game's frame at one of the sizes the desktop holds, or scaled to fill the screen. It is the
// game's display and the way it meets the desktop (its name, its icon, the opener).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"
#include "platform/common/Scaling.h"
#include "platform/sdl/OpenerBursts.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/SurfacePresenter.h"

namespace glumpo::sdl {

using common::Placement;
using common::Point;
using common::Size;

class SdlWindow final : public platform::Display, public platform::Desktop {
 public:
  // Creates the window hidden and black; nothing and a reason in `error` when SDL refuses.
  // The frame is the size of every frame the game presents.
  static std::unique_ptr<SdlWindow> Open(Size frame, std::string& error);
  SdlWindow(WindowHandle window, Size frame);

  // Paints the dirty rectangles of the frame into the window surface and hands only them to the
  // presenter, which sends them while the game goes on; the frame is kept by reference.
  void Present(const platform::Image& frame, std::span<const platform::Rect> dirty) override;
  // Paints and sends the whole last frame again, for an exposure or a change of size.
  void RepaintAll();
  // Waits for the transfer in flight, before any other call into SDL's video or events; a
  // transfer that failed is answered by a whole repaint.
  void AwaitTransfer();
  // The window mode the display keys asked for: full screen on the desktop's resolution (F11,
  // Alt+Enter) or the window, `sizeSteps` presses of F10 on from the size it has (also when full
  // screen stays, for the window it returns to). One change of the window at most, and none
  // when nothing differs. The window keeps the top-left corner the player gave it through every
  // size and back from full screen, moved only as far as its screen needs.
  void SetMode(bool fullscreen, int sizeSteps);
  // The last frame dimmed (while the game holds) or as it is; repaints at once.
  void SetDimmed(bool dimmed);
  // Notes are drawn with `text`, the backend's text part, which outlives the window.
  void UseNoteText(platform::Text& text) { noteText_ = &text; }
  // Drawn over the window pixels of the frame's right margin (which the game leaves black) and
  // the bar beside it; repainted whenever a present covers them. Repaints at once.
  void ShowNote(std::string_view note) override;
  SDL_Window* Handle() const { return window_.get(); }
  // The frame pixel under a point of the window; nothing on the black border.
  std::optional<Point> ToFrame(Point window) const { return common::ToFrame(placement_, window); }
  bool Fullscreen() const { return fullscreen_; }
  // On X11 every size goes to the desktop (_NET_WM_ICON); SDL's own icon takes only one.
  void SetWindowIdentity(std::string_view caption,
                         std::span<const std::vector<std::uint8_t>> iconPngs) override;
  void ShowWindow() override;
  // SDL's screensaver switch, off only while a game is played; a dimmed (held) window always
  // lets the screensaver work.
  void SetActivity(platform::Activity activity) override;
  // SDL starts the desktop's opener (xdg-open) with the address as its one argument, no shell;
  // a burst of requests opens one page.
  void OpenAddress(std::string_view address) override;

 private:
  // Lays the frame out anew when the surface's size is not the one it was laid out for.
  // Returns whether it did, in which case everything must be painted.
  bool Relayout(const SDL_Surface& surface);
  // Paints the window pixels of `area` from the kept frame, scaled, into the window surface and
  // returns the rectangle it covered (clipped to the surface).
  SDL_Rect PaintScaled(SDL_Surface* surface, const platform::Rect& area, bool& ok);
  // The window pixels a note may take: right of the frame's column kNoteColumn (and of the seam
  // a smoothed placement puts there) to the surface's edge, down the shown frame's height.
  SDL_Rect NoteArea(const SDL_Surface& surface) const;
  // Draws the note, if any, over the note area, which it paints black first; returns the area
  // (empty without a note).
  SDL_Rect PaintNote(SDL_Surface* surface, bool& ok);
  // Gives the window its size at the player's corner, kept within the usable area of its display.
  void PlaceWindow();
  // Takes the window's place as the player's corner when somebody else than PlaceWindow put it
  // there (a drag, the window manager).
  void NotePlace();
  // Full screen on the desktop's resolution, by SDL, or by covering the screen with the window
  // where no window manager does it (at once: SDL waits for a window manager's answer).
  void EnterFullscreen();
  // The window itself covers the screen `bounds`.
  void CoverScreen(const SDL_Rect& bounds);
  // The usable area of the window's display; nothing when SDL cannot tell.
  std::optional<platform::Rect> Usable() const;

  WindowHandle window_;
  // Declared after the window: its thread ends before the window goes.
  SurfacePresenter presenter_;
  Size frame_;
  // The frame as last presented, so the backend can repaint an exposed or dimmed window by
  // itself: the caller's own, which holds what was shown until the next present (no copy).
  const platform::Image* shown_ = nullptr;
  bool fullscreen_ = false;
  // Full screen made by covering the screen with the window (no window manager).
  bool coveringScreen_ = false;
  bool dimmed_ = false;
  bool awake_ = false;
  // Turns SDL's screensaver inhibition on or off as awake_ and dimmed_ say.
  void ApplyAwake();
  // The frame's size in the window (F10 changes it), which also is the window's size.
  Size windowSize_;
  // The top-left corner the player gave the window (centred at first), and where PlaceWindow
  // last put it within its screen.
  Point corner_;
  Point placedAt_;
  Size laidOutFor_;
  Placement placement_;
  // The sharp-bilinear taps of the placement's columns and rows.
  std::vector<common::Tap> columns_;
  std::vector<common::Tap> rows_;
  // Scaled pixels on their way into the surface; kept to save an allocation per rectangle.
  std::vector<std::uint32_t> staging_;
  OpenerBursts bursts_;
  std::string note_;
  platform::Text* noteText_ = nullptr;
  // The note rendered at the size of the last placement, as coverage.
  std::string renderedNote_;
  int renderedPx_ = 0;
  platform::TextImage noteImage_;
};

// The mouse cursor over the window, shown while the desktop's count of requests is >= 0.
class SdlCursor final : public platform::Cursor {
 public:
  explicit SdlCursor(SdlWindow& window) : window_(window) {}
  int ShowCursor(bool show) override {
    window_.AwaitTransfer();
    count_ += show ? 1 : -1;
    SDL_ShowCursor(count_ >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return count_;
  }

 private:
  SdlWindow& window_;
  int count_ = 0;
};

}  // namespace glumpo::sdl
