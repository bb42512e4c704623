// The handler stores a flag and starts the grace timer: the work happens on the game's thread.
#include "platform/sdl/TerminationSignals.h"

#include <SDL.h>

#include <unistd.h>

#include <atomic>
#include <mutex>

namespace glumpo::sdl {
namespace {

// A signal handler can reach nothing else; lock-free, so it is safe to use from one.
std::atomic<bool> g_arrived{false};
std::atomic<bool> g_timerReady{false};
timer_t g_timer{};
// Fires at once on a signal, on a thread of its own, to wake a wait that sleeps until an event.
std::atomic<bool> g_wakeReady{false};
timer_t g_wakeTimer{};
// Whether SDL's event queue is there to push into; the push and SDL_Quit never overlap.
std::mutex g_queueMutex;
bool g_queueOpen = false;
static_assert(std::atomic<bool>::is_always_lock_free);

void StartGrace() {
  if (g_timerReady.load()) {
    itimerspec once{};
    once.it_value.tv_nsec = TerminationSignals::kGraceMs * 1000000;
    // timer_settime is async-signal-safe.
    timer_settime(g_timer, 0, &once, nullptr);
  }
}

void StartWake() {
  if (g_wakeReady.load()) {
    itimerspec once{};
    once.it_value.tv_nsec = 1;
    timer_settime(g_wakeTimer, 0, &once, nullptr);
  }
}

extern "C" void OnTerminationSignal(int) {
  g_arrived.store(true);
  StartGrace();
  StartWake();
}

// An event nobody counts: it only ends SDL's wait, which a signal cannot do by itself.
extern "C" void WakeWaits(sigval) {
  const std::lock_guard<std::mutex> lock(g_queueMutex);
  if (!g_queueOpen)
    return;
  SDL_Event wake{};
  wake.type = SDL_USEREVENT;
  SDL_PushEvent(&wake);
}

// Runs on a thread of the timer's own when the grace is over.
extern "C" void EndNow(sigval) {
  _exit(0);
}

}  // namespace

TerminationSignals::TerminationSignals() {
  sigevent event{};
  event.sigev_notify = SIGEV_THREAD;
  event.sigev_notify_function = EndNow;
  timerMade_ = timer_create(CLOCK_MONOTONIC, &event, &timer_) == 0;
  if (timerMade_) {
    g_timer = timer_;
    g_timerReady.store(true);
  }
  sigevent wake{};
  wake.sigev_notify = SIGEV_THREAD;
  wake.sigev_notify_function = WakeWaits;
  wakeMade_ = timer_create(CLOCK_MONOTONIC, &wake, &wakeTimer_) == 0;
  if (wakeMade_) {
    g_wakeTimer = wakeTimer_;
    g_wakeReady.store(true);
  }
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
  // The game ends in its own order after a signal: the grace timer goes with the backend, and
  // the process ends with main's status.
  if (timerMade_) {
    g_timerReady.store(false);
    timer_delete(timer_);
  }
  if (wakeMade_) {
    g_wakeReady.store(false);
    timer_delete(wakeTimer_);
  }
}

bool TerminationSignals::Take() {
  return g_arrived.exchange(false);
}

bool TerminationSignals::Arrived() {
  return g_arrived.load();
}

void TerminationSignals::Honoured() {
  if (g_timerReady.load()) {
    const itimerspec off{};
    timer_settime(g_timer, 0, &off, nullptr);
  }
}

bool TerminationSignals::WakesWaits() {
  const std::lock_guard<std::mutex> lock(g_queueMutex);
  return g_wakeReady.load() && g_queueOpen;
}

void TerminationSignals::QueueOpen(bool open) {
  const std::lock_guard<std::mutex> lock(g_queueMutex);
  g_queueOpen = open;
}

}  // namespace glumpo::sdl
