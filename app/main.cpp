// The game's entry point: the command line, then the real backend, the window and its event loop.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "frontend/Game.h"
#include "platform/sdl/SdlPlatform.h"

namespace {

// Started with standard input, output or error closed, the next file opened would take its
// number: the X connection as descriptor 2 gets every library message to standard error written
// into its stream, and the game hangs. /dev/null fills each gap first (open takes the lowest free
// number, so the gaps fill in order).
void FillClosedStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = open("/dev/null", O_RDWR);
    if (opened > 2) close(opened);  // not expected: a lower one was free after all
  }
}

}  // namespace

int main(int argc, char** argv) {
  FillClosedStandardDescriptors();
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
