// The game's clock on SDL: milliseconds since SDL started, less the time the game was held while
// its window was away. Its sleeps and the waits are the frame's point of rest, where the window
// takes the mode its display keys asked for and a game whose window is away holds.
#pragma once

#include <cstdint>

#include "platform/common/DeadlineQueue.h"

namespace glumpo::sdl {

class SdlInput;
class SdlWindow;

class SdlClock final : public common::SettlingClock {
 public:
  // The input is only named here, not used, so it may be built after the clock.
  SdlClock(SdlInput& input, SdlWindow& window) : input_(input), window_(window) {}

  // Cut to the 32 bits the game reads.
  std::int32_t NowMs() override;
  // Settles, then sleeps in short slices so that a termination signal ends it early.
  void SleepMs(int ms) override;
  void Settle() override;

 private:
  // While the window is away (it lost the keyboard focus after it had it), neither sleeps nor
  // waits return and the clock stands still; the last frame shows dimmed. A close request or a
  // signal ends the hold.
  void HoldWhileAway();

  SdlInput& input_;
  SdlWindow& window_;
  std::uint64_t heldMs_ = 0;
};

}  // namespace glumpo::sdl
