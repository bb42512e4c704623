// The clock, its sleeps and the hold while the window is away.
#include "platform/sdl/SdlClock.h"

#include <SDL.h>

#include <algorithm>

#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/TerminationSignals.h"

namespace glumpo::sdl {

std::int32_t SdlClock::NowMs() {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(SDL_GetTicks64() - heldMs_));
}

void SdlClock::Settle() {
  input_.StartControllers();
  input_.EndKeyPass();
  input_.ApplyDisplayRequests();
  HoldWhileAway();
}

void SdlClock::HoldWhileAway() {
  if (!input_.Away())
    return;
  const std::uint64_t start = SDL_GetTicks64();
  window_.SetDimmed(true);
  // Exposures repaint (dimmed) as they are drained; the focus coming back ends the hold. Held,
  // the game sleeps until an event (a signal pushes one), not a hundred times a second.
  const int slice = TerminationSignals::WakesWaits() ? -1 : kSdlSliceMs;
  while (input_.Away() && !input_.Closing()) {
    window_.AwaitTransfer();
    SDL_WaitEventTimeout(nullptr, slice);
    input_.Drain();
  }
  input_.Return();
  window_.SetDimmed(false);
  heldMs_ += SDL_GetTicks64() - start;
}

void SdlClock::SleepMs(int ms) {
  Settle();
  const std::int32_t deadline = NowMs() + std::max(ms, 0);
  for (;;) {
    // Nothing is saved at the end, so a signal need not wait for the sleep to run out.
    if (input_.Signalled() || TerminationSignals::Arrived())
      break;
    const std::int32_t left = common::MsUntil(deadline, NowMs());
    if (left <= 0)
      break;
    SDL_Delay(static_cast<Uint32>(std::min(left, kSdlSliceMs)));
  }
  // The frame presented before the sleep is on the display when it ends.
  window_.AwaitTransfer();
}

}  // namespace glumpo::sdl
