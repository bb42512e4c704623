// The bonus items, one per level, each drawn into a 32 x 32 cell: levels 1 to 8, and levels 13
// to 28 on the rows the item formula reaches below the first part of the sheet (levels 9 to 12
// point at the score figures).
#pragma once

#include <cairo.h>

namespace glumpo::artgen {

// The items k that have pictures of their own: 0..7 and 12..27.
inline constexpr bool HasItemPicture(int k) { return (k >= 0 && k < 8) || (k >= 12 && k < 28); }
inline constexpr int kLastItem = 27;

// k 0..7: watermelon slice, pear, grapes, lemon, mushroom, ice cream, gem, crown; 12..27:
// cherries, strawberry, orange, apple, carrot, banana, acorn, cupcake, bell, key, star, heart,
// trophy, ring, potion, ringed planet.
void DrawBonusItem(cairo_t* cr, int k);

}  // namespace glumpo::artgen
