// The game's entry point: the command line, then the real backend, the window and its event loop.
#include <cstdio>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "frontend/Game.h"
#include "platform/sdl/SdlPlatform.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const glumpo::app::CommandLine line = glumpo::app::ReadCommandLine(args);
  if (!line.startGame) {
    std::fputs(line.out.c_str(), stdout);
    std::fputs(line.err.c_str(), stderr);
    return std::fflush(stdout) == 0 ? line.status : 1;
  }
  std::unique_ptr<glumpo::platform::Backend> backend = glumpo::sdl::CreateSdlBackend(
      {glumpo::presentation::kWindowWidth, glumpo::presentation::kWindowHeight});
  if (!backend) {
    return 1;
  }
  {
    glumpo::frontend::Game game(backend->Services());
    try {
      glumpo::frontend::RunWindow(game);
    } catch (const glumpo::frontend::ProgramClosed&) {
    }
  }
  return 0;
}
