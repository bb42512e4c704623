// Keyboard and game-controller polling and the window's event queue, over SDL's event queue.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/Platform.h"
#include "platform/common/ControllerMap.h"
#include "platform/sdl/KeyMap.h"
#include "platform/common/Scaling.h"
#include "platform/sdl/SdlHandles.h"

namespace glumpo::sdl {

using common::PadEvent;
using common::PadTracker;
using common::Point;

class SdlWindow;

// The game's clock: milliseconds since SDL started, cut to the 32 bits the game reads.
inline std::int32_t NowTicks() {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(SDL_GetTicks64()));
}

class SdlInput {
 public:
  // The window is repainted from its kept frame when an exposure is taken off the queue, and
  // takes the display keys (F10, F11, Alt+Enter), which never reach the game.
  explicit SdlInput(SdlWindow& window);
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // A key counts as down while it or a controller button or direction standing for it is held.
  platform::KeyState PollKey(int keyCode);
  bool EventPending();
  std::optional<platform::InputEvent> NextEvent();
  // Sleeps in SDL until an event that counts is pending or `deadlineMs` (SDL_GetTicks terms) comes.
  void WaitForEvent(std::int32_t deadlineMs);

 private:
  static int SDLCALL WatchKeys(void* self, SDL_Event* event);
  // Takes everything off SDL's queue, keeping in `pending_` only the events the game counts.
  void Drain();
  void Take(const SDL_Event& event);
  void PushPointer(Point at);
  void PumpAndOpenControllers();
  // Opens every game controller not yet open; run outside SDL's pump, after a device was added.
  void OpenControllers();

  struct ControllerDeleter {
    void operator()(SDL_GameController* pad) const { SDL_GameControllerClose(pad); }
  };

  SdlWindow& window_;
  std::deque<platform::InputEvent> pending_;
  // Set by the event watch on a real key-down (not an auto-repeat), cleared when the key is polled.
  std::array<std::atomic<bool>, kVirtualKeyCount> pressedSincePoll_{};
  bool controllersReady_ = false;
  std::map<SDL_JoystickID, std::unique_ptr<SDL_GameController, ControllerDeleter>> controllers_;
  // Two records of the pads, one fed as events are queued (for polling), one as the window takes
  // them (for key-down events); both see the same events, so they agree.
  std::mutex padsMutex_;
  PadTracker polledPads_;
  PadTracker queuedPads_;
  std::atomic<bool> deviceAdded_ = false;
};

}  // namespace glumpo::sdl
