// The opener's answer to a burst of clicks (a double click, a hundred in a second): one page.
// A request opens only after a quiet spell since the one before, opened or not.
#pragma once

#include <cstdint>
#include <optional>

namespace glumpo::sdl {

class OpenerBursts {
 public:
  static constexpr std::uint64_t kQuietMs = 1000;

  // Whether a request at `nowMs` (a monotonic clock) opens, or belongs to the burst before.
  bool Opens(std::uint64_t nowMs) {
    const bool opens = !last_ || nowMs - *last_ >= kQuietMs;
    last_ = nowMs;
    return opens;
  }

 private:
  std::optional<std::uint64_t> last_;
};

}  // namespace glumpo::sdl
