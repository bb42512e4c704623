// The maze pictures: eight themed looks for the enhanced mode (one per level) and the flat
// classic look, all painted over the wall outline of the layout.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/artgen/Bitmap.h"

namespace glumpo::artgen {

inline constexpr int kThemeCount = 8;

// theme 1..8: neon, ocean, forest, lava, ice, sunset, candy, night sky.
Bitmap DrawLevelPicture(int theme);

// The classic look and the small palette its GIF is written with.
Bitmap DrawClassicPicture();
std::vector<std::uint32_t> ClassicPalette();

}  // namespace glumpo::artgen
