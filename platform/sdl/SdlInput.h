// Keyboard polling and the window's event queue, over SDL's event queue.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <optional>

#include "platform/Platform.h"
#include "platform/sdl/KeyMap.h"
#include "platform/sdl/SdlHandles.h"

namespace glumpo::sdl {

class SdlWindow;

// The game's clock: milliseconds since SDL started, cut to the 32 bits the game reads.
inline std::int32_t NowTicks() {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(SDL_GetTicks64()));
}

class SdlInput {
 public:
  // The window is repainted from its kept frame when an exposure is taken off the queue.
  explicit SdlInput(SdlWindow& window);
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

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

  SdlWindow& window_;
  std::deque<platform::InputEvent> pending_;
  // Set by the event watch on a real key-down (not an auto-repeat), cleared when the key is polled.
  std::array<std::atomic<bool>, kVirtualKeyCount> pressedSincePoll_{};
};

}  // namespace glumpo::sdl
