// The seven sound clips carried inside the executable, as complete RIFF WAVE files.
#pragma once

#include <cstdint>
#include <span>

namespace glumpo::clips {

inline constexpr int kClipCount = 7;

// Clip index 0..6 (resource id 101 + index); empty for an index out of range.
std::span<const std::uint8_t> EmbeddedClip(int index);

}  // namespace glumpo::clips
