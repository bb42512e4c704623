// RIFF WAVE files of an exact total size: 8-bit unsigned mono PCM plus a LIST/INFO chunk that
// names the clip and takes up the bytes the size asks for.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace glumpo::soundgen {

// Texts for the INFO list, in the order they are kept when room is short.
struct WaveInfo {
  std::string name;      // INAM
  std::string software;  // ISFT
  std::string comment;   // ICMT
};

// Header and chunk sizes of the layout: RIFF + WAVE, a PCM fmt chunk with cbSize, a data header.
inline constexpr int kRiffHeaderBytes = 12;
inline constexpr int kFmtChunkBytes = 8 + 18;
inline constexpr int kDataHeaderBytes = 8;

// Maps samples in [-1, 1] to unsigned 8-bit, 128 being silence.
std::vector<std::uint8_t> Quantise(std::span<const double> samples);

// Lays out fmt, LIST/INFO (omitted when there is no room to spare) and data, so that the file is
// exactly storedBytes long. The last INFO entry kept is NUL-padded to absorb the slack; texts
// that do not fit are dropped, the name shortened last of all. Empty when no layout can reach
// storedBytes (too small, or an odd slack, which no even-sized chunk can take).
std::optional<std::vector<std::uint8_t>> LayOutWave(int rate, std::span<const std::uint8_t> samples,
                                                    int storedBytes, const WaveInfo& info);

}  // namespace glumpo::soundgen
