// Keyboard and game-controller polling, the window's event queue, and the clock with its sleeps
// and waits, over SDL's event queue. The waits are where the game holds while the window is away.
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
#include "platform/common/Scaling.h"
#include "platform/sdl/DragGesture.h"
#include "platform/sdl/KeyMap.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/TerminationSignals.h"

namespace glumpo::sdl {

using common::PadEvent;
using common::PadTracker;
using common::Point;

class SdlWindow;


class SdlInput {
 public:
  // The window is repainted from its kept frame when an exposure is taken off the queue, takes
  // the display keys (F10, F11, Alt+Enter), which never reach the game, and follows a drag.
  explicit SdlInput(SdlWindow& window);
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // A key counts as down while it or a controller button or direction standing for it is held.
  platform::KeyState PollKey(int keyCode);
  bool EventPending();
  std::optional<platform::InputEvent> NextEvent();
  // Sleeps in SDL until an event that counts is pending or the clock reaches `deadlineMs`.
  void WaitForEvent(std::int32_t deadlineMs);
  // The game's clock: milliseconds since SDL started, less the time held while away, cut to the
  // 32 bits the game reads.
  std::int32_t NowMs() const;
  void SleepMs(int ms);

 private:
  // While the window is away (it lost the keyboard focus after it had it), neither sleeps nor
  // waits return and the clock stands still; the last frame shows dimmed. A close request or a
  // signal ends the hold.
  void HoldWhileAway();
  // A close from the desktop or a signal goes before everything else the game has not yet seen.
  void PushClose();
  // Moves a close request or a signal that came since the last look to the front of the queue.
  void LookForClose();
  // Applies the last window mode the drain asked for, once.
  void ApplyDisplayRequests();
  void Press(const SDL_MouseButtonEvent& button);
  void Motion(const SDL_MouseMotionEvent& motion);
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

  // A close that came from a signal is queued and not yet taken: sleeps and waits do not wait.
  bool signalled_ = false;

  bool focused_ = false;
  bool away_ = false;
  std::uint64_t heldMs_ = 0;
  // What the display keys of one drain asked for: the full-screen state and zoom steps.
  bool fullscreenAsked_ = false;
  int zoomStepsAsked_ = 0;
  DragGesture drag_;
};

}  // namespace glumpo::sdl
