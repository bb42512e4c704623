// The browser's entry point: the web backend, then what the page was opened for. To play, the
// game runs under a recorder whose run the page keeps, so that the player can save a game after
// it ends; to watch, a player answers the game from the recording the page read, with the page's
// display, text and audio. When the program ends (Esc), the page is told, so that it can say how
// to start again. Only main and the watch catch: the game ends by an exception, and so does a
// watch.
#include <optional>
#include <string>

#include "app/GameOverWatch.h"
#include "app/WatchedWindow.h"
#include "frontend/Game.h"
#include "platform/common/RecordingParts.h"
#include "platform/common/Watching.h"
#include "platform/web/WebPlatform.h"
#include "platform/web/WebReplays.h"

namespace {

using namespace glumpo;

// Who played the game that has just ended and what they scored, as the page offers it.
std::string GameOverText(const frontend::Game& g) {
  const int players = g.Settings.Players == 2 ? 2 : 1;
  if (players == 1) return "1 player, score " + std::to_string(g.SavedPlayers[0].Score);
  return "2 players, scores " + std::to_string(g.SavedPlayers[0].Score) + " and " +
         std::to_string(g.SavedPlayers[1].Score);
}

// The page's sink for the recorder: the run, and at each game over its end there.
struct KeptRun {
  web::RunKeeper keeper;
  const frontend::Game* game = nullptr;
  const common::Recorder* recorder = nullptr;
  app::GameOverWatch over;

  // Memory takes every piece; past the page's limit the keeper keeps no more and says so.
  std::optional<std::string> Take(std::span<const std::uint8_t> bytes) {
    keeper.Keep(bytes);
    if (game != nullptr && recorder != nullptr && over.Ended(*game))
      keeper.GameOver(recorder->EndMark(), GameOverText(*game));
    return std::nullopt;
  }
};

}  // namespace

int main() {
  std::unique_ptr<platform::Backend> backend =
      web::CreateWebBackend({presentation::kWindowWidth, presentation::kWindowHeight});
  const platform::Platform real = backend->Services();
  switch (web::Asked()) {
    case web::PageAsks::kNothing:
      return 0;
    case web::PageAsks::kWatch: {
      common::PlayerOptions options;
      options.warn = [](const std::string& warning) { web::ReportWatchWarning(warning); };
      options.mark = [](const common::WatchMark& mark) { web::ReportWatchMark(mark); };
      try {
        common::Watch watch(real, web::RecordingToWatch(), std::move(options));
        const bool left = watch.Run(app::WatchedWindow::Make, [](bool complete) {
          web::ReportWatchEnd(complete ? web::WatchEnd::kComplete : web::WatchEnd::kEarly);
        });
        if (left)
          web::ReportWatchEnd(web::WatchEnd::kLeft);
      } catch (const common::RecordingError& e) {
        web::ReportWatchEnd(web::WatchEnd::kUnreadable, e.what());
      }
      return 0;
    }
    case web::PageAsks::kPlay:
      break;
  }
  KeptRun kept;
  {
    common::RecordingHeader header;
    header.build = "glumpo " GLUMPO_VERSION;
    header.settings = {{"program", "glumpo (browser)"}};
    common::Recorder recorder(
        real, header, [&kept](std::span<const std::uint8_t> bytes) { return kept.Take(bytes); });
    kept.recorder = &recorder;
    frontend::Game game(recorder.Services());
    kept.game = &game;
    try {
      frontend::RunWindow(game);
    } catch (const frontend::ProgramClosed&) {
    }
    kept.game = nullptr;
  }
  web::ReportEnded();
  return 0;
}
