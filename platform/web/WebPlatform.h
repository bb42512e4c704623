// The browser backend: the page's canvas, events, fonts, decoders and Web Audio, with sleeps and
// waits that yield to the browser through ASYNCIFY so the game's blocking loops stay as they are.
#pragma once

#include <memory>

#include "platform/Platform.h"
#include "platform/common/Scaling.h"

namespace glumpo::web {

// The backend for frames of the given size, drawing into the page's canvas.
std::unique_ptr<platform::Backend> CreateWebBackend(common::Size frame);

// Tells the page that the program has ended, so that it can say so and how to start again.
void ReportEnded();

}  // namespace glumpo::web
