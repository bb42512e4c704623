// SIGTERM, SIGINT and SIGHUP (a closed terminal) as a flag the backend turns into the desktop's
// close request, and that cuts its sleeps and waits short. The program keeps nothing to save, so
// when the game has not ended by itself soon after a signal (SDL can spend 100 ms in one change
// of the window mode, waiting for a window manager's answer), the program ends there and then,
// with status 0.
// Owned by the platform and destroyed last, after SDL itself. Once the game has taken the close,
// it ends in its own order: a grace then would cut short whatever its caller still prints.
#pragma once

#include <csignal>
#include <ctime>

namespace glumpo::sdl {

class TerminationSignals {
 public:
  // Catches the signals that are not ignored; one that was ignored at start stays ignored.
  TerminationSignals();
  // Puts back what was there before.
  ~TerminationSignals();
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

  // Whether a signal came since the last Take, and forgets it.
  static bool Take();
  // Whether a signal came and has not been taken yet.
  static bool Arrived();
  // The game has taken the close a signal made and ends in its own order: no grace timer.
  static void Honoured();
  // Whether a signal also ends a wait that sleeps until SDL's next event (it pushes one).
  static bool WakesWaits();
  // SDL's event queue is up (after SDL_Init) or about to go (before SDL_Quit).
  static void QueueOpen(bool open);

  // How long the game has to end by itself after a signal.
  static constexpr long kGraceMs = 30;

 private:
  static constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
  struct sigaction previous_[3]{};
  bool installed_[3]{};
  bool timerMade_ = false;
  timer_t timer_{};
  bool wakeMade_ = false;
  timer_t wakeTimer_{};
};

}  // namespace glumpo::sdl
