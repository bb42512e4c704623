// The game's entry point: the real backend, the window and its event loop.
#include <cstdio>

#include "frontend/Game.h"
#include "platform/sdl/SdlPlatform.h"

int main() {
  std::unique_ptr<glumpo::platform::Platform> platform = glumpo::sdl::CreateSdlPlatform(
      {glumpo::presentation::kWindowWidth, glumpo::presentation::kWindowHeight});
  if (!platform) {
    return 1;
  }
  {
    glumpo::frontend::Game game(*platform);
    try {
      glumpo::frontend::RunWindow(game);
    } catch (const glumpo::frontend::ProgramClosed&) {
    }
  }
  return 0;
}
