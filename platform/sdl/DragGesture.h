// A press of the left button that stays a click, or becomes a drag of the window once the
// pointer has moved more than a few pixels. Screen arithmetic only, so it is tested on its own.
#pragma once

#include <cstdlib>
#include <optional>

#include "platform/common/Scaling.h"

namespace glumpo::sdl {

using common::Point;

class DragGesture {
 public:
  // How far the pointer may wander, in screen pixels on either axis, and still click.
  static constexpr int kSlop = 4;

  // The button went down with the pointer at `onScreen` and the window's corner at `window`.
  // `click` is where a click would land in the game (nothing on the black border); a window
  // that cannot move (full screen) never drags.
  void Press(Point onScreen, Point window, std::optional<Point> click, bool movable) {
    pressed_ = true;
    moved_ = false;
    pressedAt_ = onScreen;
    windowAt_ = window;
    click_ = click;
    movable_ = movable;
  }

  // The pointer moved while the button is down: where the window's corner goes now, or nothing
  // while the press is still a click (or the window cannot move).
  std::optional<Point> Move(Point onScreen) {
    if (!pressed_)
      return std::nullopt;
    const int dx = onScreen.x - pressedAt_.x;
    const int dy = onScreen.y - pressedAt_.y;
    if (!moved_ && std::abs(dx) <= kSlop && std::abs(dy) <= kSlop)
      return std::nullopt;
    moved_ = true;
    if (!movable_)
      return std::nullopt;
    return Point{windowAt_.x + dx, windowAt_.y + dy};
  }

  // The button went up: the click, when the pointer never went beyond the slop.
  std::optional<Point> Release() {
    const bool wasClick = pressed_ && !moved_;
    pressed_ = false;
    return wasClick ? click_ : std::nullopt;
  }

  bool Dragging() const { return pressed_ && moved_ && movable_; }

 private:
  bool pressed_ = false;
  bool moved_ = false;
  bool movable_ = true;
  Point pressedAt_;
  Point windowAt_;
  std::optional<Point> click_;
};

}  // namespace glumpo::sdl
