// The window and desktop icon: a yellow smiling face, as RGBA at any square size.
#pragma once

#include <span>

#include "tools/artgen/Bitmap.h"

namespace glumpo::artgen {

// Every size the icon is drawn in, smallest first.
std::span<const int> IconSizes();
// The icon at one of those sizes; an empty bitmap for any other.
Bitmap DrawIcon(int size);

}  // namespace glumpo::artgen
