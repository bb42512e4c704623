// The game's entry point: the command line, then the real backend, the window and its event loop;
// with --record a recorder around the backend's services, with --watch a player in their place.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameOverWatch.h"
#include "app/WatchedWindow.h"
#include "frontend/Game.h"
#include "platform/common/Printable.h"
#include "platform/common/RecordingFile.h"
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

// Each piece goes to the file at once, so a killed game leaves what it wrote; it reaches the
// disk every few seconds and at every game over. When a write fails the player hears of it at
// once, and the game goes on unrecorded.
int Record(platform::Platform real, common::RecordingFile& out, const std::string& file) {
  const std::string name = common::Printable(file);
  const frontend::Game* game = nullptr;
  app::GameOverWatch over;
  common::RecordingHeader header;
  header.build = "glumpo " GLUMPO_VERSION;
  header.settings = {{"program", "glumpo"}};
  common::RecorderOptions options;
  options.stopped = [&name](const std::string& reason) {
    std::fprintf(stderr,
                 "glumpo: %s: the recording stopped: %s (the file holds the game up to here; "
                 "play goes on)\n",
                 name.c_str(), reason.c_str());
  };
  common::Recorder recorder(
      real, header,
      [&](std::span<const std::uint8_t> bytes) -> std::optional<std::string> {
        if (std::optional<std::string> failed = out.Write(bytes))
          return failed;
        if (game != nullptr && over.Ended(*game))
          return out.Sync();
        return std::nullopt;
      },
      options);
  {
    frontend::Game played(recorder.Services());
    game = &played;
    Run(played);
    game = nullptr;
  }
  recorder.Finish();
  const std::optional<std::string> closed = out.Close();
  if (closed && !recorder.Stopped())
    std::fprintf(stderr, "glumpo: %s: the recording's end could not be written: %s\n", name.c_str(),
                 closed->c_str());
  return recorder.Stopped() || closed ? 1 : 0;
}

// The recording under the watcher's controls, until the watcher leaves.
int Watch(platform::Platform real, std::vector<std::uint8_t> recording, const std::string& file) {
  const std::string name = common::Printable(file);
  common::PlayerOptions options;
  options.warn = [](const std::string& warning) {
    std::fprintf(stderr, "glumpo: %s\n", warning.c_str());
  };
  try {
    common::Watch watch(real, std::move(recording), std::move(options));
    watch.Run(app::WatchedWindow::Make, [&](bool complete) {
      if (!complete)
        std::fprintf(stderr, "glumpo: %s: the replay ended early (the file is cut short)\n",
                     name.c_str());
    });
  } catch (const common::RecordingError& e) {
    std::fprintf(stderr, "glumpo: %s: %s\n", name.c_str(), e.what());
    return 2;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  FillClosedStandardDescriptors();
  common::IgnoreWriteSignals();
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const app::CommandLine line = app::ReadCommandLine(args);
  if (!line.startGame) {
    std::fputs(line.out.c_str(), stdout);
    std::fputs(line.err.c_str(), stderr);
    return std::fflush(stdout) == 0 ? line.status : 1;
  }
  // A recording that cannot be read, and a file that may not be recorded into, are refused
  // before any window opens.
  std::unique_ptr<common::RecordingFile> recording;
  if (!line.record.empty()) {
    std::string error;
    recording = common::RecordingFile::Create(line.record, error);
    if (!recording) {
      std::fprintf(stderr, "glumpo: %s: %s\n", common::Printable(line.record).c_str(),
                   error.c_str());
      return 2;
    }
  }
  std::optional<std::vector<std::uint8_t>> watched;
  if (!line.watch.empty()) {
    try {
      watched = common::LoadRecordingFile(line.watch);
    } catch (const common::RecordingError& e) {
      std::fprintf(stderr, "glumpo: %s: %s\n", common::Printable(line.watch).c_str(), e.what());
      return 2;
    }
  }
  std::unique_ptr<platform::Backend> backend =
      sdl::CreateSdlBackend({presentation::kWindowWidth, presentation::kWindowHeight});
  if (!backend) {
    if (recording)
      recording->Remove();  // nothing was recorded into it
    return 1;
  }
  if (recording)
    return Record(backend->Services(), *recording, line.record);
  if (watched)
    return Watch(backend->Services(), std::move(*watched), line.watch);
  frontend::Game game(backend->Services());
  Run(game);
  return 0;
}
