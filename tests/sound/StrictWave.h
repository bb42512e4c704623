// A strict RIFF WAVE reader for the tests: it walks every chunk and refuses anything a careful
// player might trip over, rather than skipping it.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace glumpo::soundtest {

struct StrictWave {
  std::string error;                // empty when the file is well formed
  std::vector<std::string> chunks;  // top-level chunk ids in file order
  std::uint16_t formatTag = 0;
  std::uint16_t channels = 0;
  std::uint32_t rate = 0;
  std::uint32_t byteRate = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bitsPerSample = 0;
  std::span<const std::uint8_t> samples;
  std::map<std::string, std::string> info;  // LIST/INFO entries, text up to the first NUL
};

StrictWave ReadStrictWave(std::span<const std::uint8_t> file);

}  // namespace glumpo::soundtest
