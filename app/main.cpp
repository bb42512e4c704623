// The game's entry point: the command line, then the real backend, the window and its event loop;
// with --record a recorder around the backend's services, with --watch a player in their place.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/WatchedWindow.h"
#include "frontend/Game.h"
#include "platform/common/RecordingParts.h"
#include "platform/common/Watching.h"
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

using namespace glumpo;

void Run(frontend::Game& game) {
  try {
    frontend::RunWindow(game);
  } catch (const frontend::ProgramClosed&) {
  }
}

int Record(platform::Platform real, const std::string& file) {
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (out == nullptr) {
    std::fprintf(stderr, "glumpo: cannot write %s\n", file.c_str());
    return 2;
  }
  bool failed = false;
  {
    common::RecordingHeader header;
    header.build = "glumpo " GLUMPO_VERSION;
    header.settings = {{"program", "glumpo"}};
    // Each piece goes to the file at once, so a killed game leaves what it wrote.
    common::Recorder recorder(real, header, [out, &failed](std::span<const std::uint8_t> bytes) {
      failed |= std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size();
      failed |= std::fflush(out) != 0;
    });
    frontend::Game game(recorder.Services());
    Run(game);
  }
  failed |= std::fclose(out) != 0;
  if (failed) {
    std::fprintf(stderr, "glumpo: could not write all of %s\n", file.c_str());
    return 1;
  }
  return 0;
}

// The recording under the watcher's controls, until the watcher leaves.
int Watch(platform::Platform real, std::vector<std::uint8_t> recording, const std::string& file) {
  common::PlayerOptions options;
  options.warn = [](const std::string& warning) {
    std::fprintf(stderr, "glumpo: %s\n", warning.c_str());
  };
  bool told = false;
  try {
    common::Watch watch(real, std::move(recording), std::move(options));
    watch.Run(app::WatchedWindow::Make, [&](bool complete) {
      if (!complete && !told)
        std::fprintf(stderr, "glumpo: %s: the replay ended early (the file is cut short)\n",
                     file.c_str());
      told = true;
    });
  } catch (const common::RecordingError& e) {
    std::fprintf(stderr, "glumpo: %s: %s\n", file.c_str(), e.what());
    return 2;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  FillClosedStandardDescriptors();
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const app::CommandLine line = app::ReadCommandLine(args);
  if (!line.startGame) {
    std::fputs(line.out.c_str(), stdout);
    std::fputs(line.err.c_str(), stderr);
    return std::fflush(stdout) == 0 ? line.status : 1;
  }
  // A recording that cannot be read is refused before any window opens.
  std::optional<std::vector<std::uint8_t>> watched;
  if (!line.watch.empty()) {
    try {
      watched = common::LoadRecordingFile(line.watch);
    } catch (const common::RecordingError& e) {
      std::fprintf(stderr, "glumpo: %s: %s\n", line.watch.c_str(), e.what());
      return 2;
    }
  }
  std::unique_ptr<platform::Backend> backend =
      sdl::CreateSdlBackend({presentation::kWindowWidth, presentation::kWindowHeight});
  if (!backend) {
    return 1;
  }
  if (!line.record.empty()) return Record(backend->Services(), line.record);
  if (watched)
    return Watch(backend->Services(), std::move(*watched), line.watch);
  frontend::Game game(backend->Services());
  Run(game);
  return 0;
}
