// The game's integer arithmetic: float-to-integer conversions round half to even.
#pragma once

#include <cfenv>
#include <cmath>
#include <cstdint>

namespace glumpo::model {

// Nearest integer, halves to the even neighbour (the default rounding mode of the machine).
inline std::int64_t RoundHalfEven(double value) {
  return static_cast<std::int64_t>(std::nearbyint(value));
}

}  // namespace glumpo::model
