// The handler only stores a flag: all the work happens on the game's thread.
#include "platform/sdl/TerminationSignals.h"

#include <atomic>

namespace glumpo::sdl {
namespace {

// A signal handler can reach nothing else; lock-free, so it is safe to store from one.
std::atomic<bool> g_arrived{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void OnTerminationSignal(int) { g_arrived.store(true); }

}  // namespace

TerminationSignals::TerminationSignals() {
  for (int i = 0; i < 3; ++i) {
    struct sigaction current {};
    if (sigaction(kSignals[i], nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
      continue;
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls go on; the sleeps and waits look at the flag in short slices.
    action.sa_flags = SA_RESTART;
    installed_[i] = sigaction(kSignals[i], &action, &previous_[i]) == 0;
  }
}

TerminationSignals::~TerminationSignals() {
  for (int i = 0; i < 3; ++i) {
    if (installed_[i])
      sigaction(kSignals[i], &previous_[i], nullptr);
  }
}

bool TerminationSignals::Take() { return g_arrived.exchange(false); }

bool TerminationSignals::Arrived() { return g_arrived.load(); }

}  // namespace glumpo::sdl
