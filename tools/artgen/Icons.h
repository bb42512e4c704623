// The window and desktop icon: a yellow smiling face, as RGBA at any square size.
#pragma once

#include "tools/artgen/Bitmap.h"

namespace glumpo::artgen {

Bitmap DrawIcon(int size);

}  // namespace glumpo::artgen
