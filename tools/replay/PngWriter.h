// Writes a composed window frame as a PNG file.
#pragma once

#include <filesystem>

#include "platform/Platform.h"

namespace glumpo::replay {

bool WritePng(const std::filesystem::path& file, const platform::Image& image);

}  // namespace glumpo::replay
