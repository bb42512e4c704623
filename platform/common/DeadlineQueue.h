// The wait the real backends share: look at the queue, let the clock settle (where a held game
// waits for its window), look again, then block for what is left of the time, and again.
#pragma once

#include <cstdint>

#include "platform/Platform.h"

namespace glumpo::common {

// Milliseconds from `now` to `deadline` by their signed difference, so a deadline just past a
// wrap of the 32-bit clock still lies ahead.
constexpr std::int32_t MsUntil(std::int32_t deadline, std::int32_t now) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(deadline) -
                                   static_cast<std::uint32_t>(now));
}

// A clock whose sleeps and waits are the frame's point of rest: there the backend applies what
// its window was asked to become and holds the game while the window is away.
class SettlingClock : public platform::Clock {
 public:
  virtual void Settle() = 0;
};

class DeadlineQueue : public platform::EventQueue {
 public:
  void WaitForEvent(std::int32_t deadlineMs) final {
    for (;;) {
      if (EventPending())
        return;
      clock_.Settle();
      if (EventPending())
        return;
      const std::int32_t left = MsUntil(deadlineMs, clock_.NowMs());
      if (left <= 0)
        return;
      Block(left);
    }
  }

 protected:
  explicit DeadlineQueue(SettlingClock& clock) : clock_(clock) {}
  // Blocks at most `ms`, and returns early when something may have arrived.
  virtual void Block(std::int32_t ms) = 0;

 private:
  SettlingClock& clock_;
};

}  // namespace glumpo::common
