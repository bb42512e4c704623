// The start of the display's connection: it cannot hang, and a failure names its own cause.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace glumpo::sdl {

// While it lives, a display that does not answer within `limit` ends the program with status 1
// and one line on standard error naming it: a server whose socket takes the connection and
// never answers would otherwise hold the start for ever (only a signal ended it).
class DisplayDeadline {
 public:
  DisplayDeadline(const std::string& display, std::chrono::milliseconds limit);
  // The display answered in time.
  ~DisplayDeadline();
  DisplayDeadline(const DisplayDeadline&) = delete;
  DisplayDeadline& operator=(const DisplayDeadline&) = delete;

  static constexpr std::chrono::seconds kLimit{5};

 private:
  std::mutex mutex_;
  std::condition_variable answered_;
  bool done_ = false;
  std::thread watch_;
};

// Why the game could not open a window on the X display `name` once SDL failed, asked of the
// display itself instead of guessed: "no display" only when nothing answers there or it refuses,
// the system's reason when no descriptor could be had, else SDL's own `error`.
std::string X11Failure(const std::string& name, const std::string& error);

}  // namespace glumpo::sdl
