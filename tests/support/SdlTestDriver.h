// Drives the real SDL backend from tests, without hardware: a virtual game controller, key and
// click events put into SDL's queue as the devices would, and the window surface read back.
// Not part of the game; linked only by tests.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/common/ControllerMap.h"
#include "platform/common/Scaling.h"

namespace glumpo::sdl::testing {

using common::PadAxis;
using common::PadButton;
using common::Point;
using common::Size;

// A game controller attached through SDL's virtual joystick driver, detached when destroyed.
class VirtualPad {
 public:
  // Nothing when SDL offers no virtual joysticks (or its controller subsystem is not running).
  static std::unique_ptr<VirtualPad> Attach();
  ~VirtualPad();
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  // Take effect at SDL's next pump, as a real device's reports would.
  void SetButton(PadButton button, bool down);
  void SetAxis(PadAxis axis, int value);

 private:
  explicit VirtualPad(int deviceIndex, std::int32_t instance)
      : deviceIndex_(deviceIndex), instance_(instance) {}
  int deviceIndex_;
  std::int32_t instance_;
};

enum class Key { kF10, kF11, kReturn, k5, kP };

// A key press (down, then up) as the keyboard would report it to the game's window.
void PushKey(Key key, bool alt = false);
// A left click at a point of the window, and the pointer moving to one.
void PushClick(Point window);
void PushMotion(Point window);
// What the window server tells the window about itself.
enum class WindowEvent { kFocusGained, kFocusLost, kClose };
void PushWindowEvent(WindowEvent what);
// Counts the changes of the window's size SDL reports while it lives.
class SizeChangeCounter {
 public:
  SizeChangeCounter();
  ~SizeChangeCounter();
  SizeChangeCounter(const SizeChangeCounter&) = delete;
  SizeChangeCounter& operator=(const SizeChangeCounter&) = delete;
  int Count() const { return count_; }

 private:
  int count_ = 0;
};

// Whether SDL lets the desktop's screensaver start.
bool ScreenSaverEnabled();

// The game's window surface: its size and one pixel as 0xRRGGBB.
std::optional<Size> WindowSurfaceSize();
std::uint32_t WindowPixel(Point at);

}  // namespace glumpo::sdl::testing
