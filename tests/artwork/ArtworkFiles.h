// Shared helpers of the artwork tests: the generated files, decoded once, and pixel access.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <filesystem>
#include <map>
#include <string>

#include "platform/codecs/PictureDecoder.h"

namespace glumpo::artwork_tests {

// The build's artwork, or the folder that GLUMPO_ARTWORK_DIR names: the checks, and the
// figures they print, can be had for any set of pictures.
inline const std::filesystem::path kAssetDir = [] {
  const char* other = std::getenv("GLUMPO_ARTWORK_DIR");
  return std::filesystem::path(other != nullptr && *other != '\0' ? other : GLUMPO_ASSET_DIR);
}();

// The decoded picture of a generated file; fails the test if it does not decode.
inline const platform::Image& Generated(const std::string& name) {
  static std::map<std::string, platform::Image> cache;
  auto found = cache.find(name);
  if (found == cache.end()) {
    std::optional<platform::Image> image = codecs::DecodePictureFile(kAssetDir / name);
    EXPECT_TRUE(image.has_value()) << name << " does not decode";
    found = cache.emplace(name, image.value_or(platform::Image{})).first;
  }
  return found->second;
}

struct Rgb {
  int r, g, b;
  int Max() const { return std::max({r, g, b}); }
  int Min() const { return std::min({r, g, b}); }
};

inline Rgb At(const platform::Image& image, int x, int y) {
  const std::uint32_t p = image.pixels[static_cast<std::size_t>(y) * image.width + x];
  return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
}

inline int Distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

}  // namespace glumpo::artwork_tests
