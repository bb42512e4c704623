// Keyboard and game-controller polling and the window's event queue, over SDL's event queue; the
// waits are the shared deadline loop over the SDL clock.
#pragma once

#include <array>
#include <bitset>
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/Platform.h"
#include "platform/common/ControllerMap.h"
#include "platform/common/DeadlineQueue.h"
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

// The longest the backend blocks in SDL at a time, so a signal is seen soon whatever SDL waits on.
inline constexpr int kSdlSliceMs = 10;

class SdlInput final : public common::DeadlineQueue, public platform::Keyboard {
 public:
  // The window is repainted from its kept frame when an exposure is taken off the queue, takes
  // the display keys (F10, F11, Alt+Enter), which never reach the game, and follows a drag.
  SdlInput(SdlWindow& window, common::SettlingClock& clock);
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // A key counts as down while it or a controller button or direction standing for it is held.
  platform::KeyState PollKey(int keyCode) override;
  // Drains SDL's queue; the display keys it finds are only noted, for ApplyDisplayRequests.
  bool EventPending() override;
  std::optional<platform::InputEvent> NextEvent() override;

  // For the clock's point of rest.
  // Gives the window the mode the display keys asked for since the last time, in one change.
  void ApplyDisplayRequests();
  // Takes everything off SDL's queue, keeping in `pending_` only the events the game counts.
  void Drain();
  // The window lost the focus it had; Return ends that.
  bool Away() const { return away_; }
  void Return() { away_ = false; }
  // A close request or a termination signal waits to be taken.
  bool Closing() const;
  // A close that came from a signal is queued and not yet taken.
  bool Signalled() const { return signalled_; }
  // The next key poll pumps again: the frame rested or took its events.
  void EndKeyPass() { keyPassOpen_ = false; }
  // Starts SDL's game controllers (with udev) at the first rest: the window and its first
  // screen need neither, and they cost a library and a millisecond or two of the start.
  void StartControllers();

 private:
  void Block(std::int32_t ms) override;
  // A close from the desktop or a signal goes before everything else the game has not yet seen.
  void PushClose();
  // Moves a close request or a signal that came since the last look to the front of the queue;
  // pumps unless SDL's queue was pumped this millisecond.
  void LookForClose();
  void Press(const SDL_MouseButtonEvent& button);
  void Motion(const SDL_MouseMotionEvent& motion);
  // Puts the dragged window where the pointer on the screen is.
  void FollowDrag();
  static int SDLCALL WatchKeys(void* self, SDL_Event* event);
  void Take(const SDL_Event& event);
  void PushPointer(Point at);
  // SDL_PumpEvents (after the window's transfer), then opens controllers that were added.
  void Pump();
  // Takes close requests and a signal already in SDL's queue.
  void TakeCloseRequests();
  // Opens every game controller not yet open; run outside SDL's pump, after a device was added.
  void OpenControllers();

  struct ControllerDeleter {
    void operator()(SDL_GameController* pad) const { SDL_GameControllerClose(pad); }
  };

  SdlWindow& window_;
  std::deque<platform::InputEvent> pending_;
  // Set by the event watch on a real key-down (not an auto-repeat), cleared when the key is polled.
  std::array<std::atomic<bool>, kVirtualKeyCount> pressedSincePoll_{};
  bool controllersStarted_ = false;
  bool controllersReady_ = false;
  // When SDL's queue was last pumped (SDL_GetTicks64); no pump yet at the start.
  std::uint64_t pumpedAtMs_ = ~std::uint64_t{0};
  // The keys polled since the pass's pump; a rest, a drain or a wait ends the pass.
  bool keyPassOpen_ = false;
  std::bitset<kVirtualKeyCount> polledInPass_;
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
  // What the display keys asked for since the requests were last applied: the full-screen state
  // and zoom steps.
  bool fullscreenAsked_ = false;
  int zoomStepsAsked_ = 0;
  DragGesture drag_;
};

}  // namespace glumpo::sdl
