// The real backend: SDL2 window, events, time, audio; SDL2_ttf with fontconfig for text.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/Platform.h"
#include "platform/common/Scaling.h"

namespace glumpo::sdl {

// Creates the backend with its window (hidden until ShowWindow) for frames of the given size.
// Returns nothing and writes one line to standard error when no display can be had.
std::unique_ptr<platform::Backend> CreateSdlBackend(common::Size frame);

// The folder the desktop backend reads the program's files from: the executable's, or the
// installed tree's share folder beside it.
std::filesystem::path SdlProgramFolder();

// One line per font face: the face the game asks for, the file fontconfig chose and its family
// and style. Needs no window.
std::string DescribeFonts();

// The label text of the real backend on its own, without a window: the headless tools use it
// so that their screenshots show the labels as the game does.
std::unique_ptr<platform::Text> CreateTextRenderer();

}  // namespace glumpo::sdl
