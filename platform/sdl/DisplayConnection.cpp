// The display's connection: a deadline for its answer, and the cause of a refusal asked of it.
#include "platform/sdl/DisplayConnection.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <cstring>

namespace glumpo::sdl {

DisplayDeadline::DisplayDeadline(const std::string& display, std::chrono::milliseconds limit) {
  const std::string line =
      "glumpo: cannot open a window: the display " + display + " did not answer within " +
      std::to_string(std::chrono::ceil<std::chrono::seconds>(limit).count()) + " s\n";
  watch_ = std::thread([this, line, limit] {
    std::unique_lock lock(mutex_);
    if (answered_.wait_for(lock, limit, [this] { return done_; }))
      return;
    // The start holds nothing to save, and the game's thread is stuck in a read: write and leave.
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
    ::_exit(1);
  });
}

DisplayDeadline::~DisplayDeadline() {
  {
    const std::lock_guard lock(mutex_);
    done_ = true;
  }
  answered_.notify_one();
  watch_.join();
}

namespace {

// " (at most N in this process, see ulimit -n)", or nothing when the system does not say.
std::string DescriptorLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
    return {};
  return " (at most " + std::to_string(limit.rlim_cur) + " in this process, see ulimit -n)";
}

// Whether one more descriptor could be had: SDL holds two connections to the display.
bool DescriptorToSpare() {
  const int spare = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  if (spare < 0)
    return errno != EMFILE && errno != ENFILE;
  ::close(spare);
  return true;
}

}  // namespace

std::string X11Failure(const std::string& name, const std::string& error) {
  int screen = 0;
  errno = 0;
  xcb_connection_t* connection = xcb_connect(name.c_str(), &screen);
  const int failure = xcb_connection_has_error(connection);
  const int cause = errno;
  std::string why;
  if (failure == XCB_CONN_CLOSED_PARSE_ERR) {
    why = "DISPLAY \"" + name + "\" names no display";
  } else if (failure != 0 && (cause == EMFILE || cause == ENFILE)) {
    why = "cannot connect to " + name + ": " + std::strerror(cause) + DescriptorLimit();
  } else if (failure != 0) {
    why = "no display (cannot connect to " + name + ")";
  } else if (!DescriptorToSpare()) {
    why = std::string(std::strerror(EMFILE)) + DescriptorLimit();
  } else {
    why = error;
  }
  xcb_disconnect(connection);
  return why;
}

}  // namespace glumpo::sdl
