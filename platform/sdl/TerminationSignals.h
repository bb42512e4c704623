// SIGTERM, SIGINT and SIGHUP (a closed terminal) as a flag the backend turns into the desktop's
// close request, and that cuts its sleeps and waits short.
#pragma once

#include <csignal>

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

 private:
  static constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
  struct sigaction previous_[3]{};
  bool installed_[3]{};
};

}  // namespace glumpo::sdl
