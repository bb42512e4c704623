// The one pseudo-random generator of the run: uniform in [0, 1), from a fixed state, never
// reseeded. The ghosts' exit side and the attract screen's colour cycling share its sequence.
#pragma once

#include <cstdint>

namespace glumpo::model {

class Random {
 public:
  // xorshift64*; 53 bits of the result make the double.
  double Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    const std::uint64_t r = state_ * 0x2545F4914F6CDD1DULL;
    return static_cast<double>(r >> 11) * (1.0 / 9007199254740992.0);
  }
  std::uint64_t State() const { return state_; }

 private:
  std::uint64_t state_ = 0x9E3779B97F4A7C15ULL;
};

}  // namespace glumpo::model
