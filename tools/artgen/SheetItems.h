// The eight bonus items, one per level, each drawn into a 32 x 32 cell.
#pragma once

#include <cairo.h>

namespace glumpo::artgen {

inline constexpr int kBonusItemCount = 8;

// k 0..7: watermelon slice, pear, grapes, lemon, mushroom, ice cream, gem, crown.
void DrawBonusItem(cairo_t* cr, int k);

}  // namespace glumpo::artgen
