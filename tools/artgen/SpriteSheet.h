// The 512 x 416 sprite sheet: every picture and mask at its place in the sheet map.
#pragma once

#include "tools/artgen/Bitmap.h"

namespace glumpo::artgen {

Bitmap DrawSpriteSheet();

}  // namespace glumpo::artgen
