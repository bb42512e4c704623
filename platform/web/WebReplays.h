// The page's replays: the run kept in the page for the player to save (handed over in pieces,
// the end of each game marked in it), and the recording the page was opened to watch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/common/Watching.h"

namespace glumpo::web {

// What the page was opened for.
enum class PageAsks {
  kPlay,     // the game
  kWatch,    // a recording, which RecordingToWatch gives
  kNothing,  // a watch that cannot start (another site's address, a failed fetch): the page said why
};
PageAsks Asked();

// The recording the page read for watching (at most the format's limit and one byte more).
std::vector<std::uint8_t> RecordingToWatch();

// The recorder's sink on the page: the run goes to the page piece by piece, and at each game over
// the page is given what ends the run there, so that it can offer that game. Nothing is kept past
// the format's limit; the console says when that happens.
class RunKeeper {
 public:
  void Keep(std::span<const std::uint8_t> bytes);
  // A game has ended: the run kept so far, then `endMark`, is that game's recording; `what` says
  // who played and their scores.
  void GameOver(std::span<const std::uint8_t> endMark, std::string_view what);

 private:
  std::size_t kept_ = 0;
  bool full_ = false;
};

// How a watch ended, for the page to say.
enum class WatchEnd {
  kLeft,        // the watcher pressed Esc: the watch is over
  kComplete,    // at the recording's end mark; the watch holds there for the watcher's keys
  kEarly,       // the file was cut inside its answers; held likewise
  kUnreadable,  // refused, or the game asked otherwise than recorded: `reason` says why
};
void ReportWatchEnd(WatchEnd how, std::string_view reason = {});
// A warning of the player's (other artwork), for the page to show.
void ReportWatchWarning(std::string_view warning);
// What the watch's mark says, for the page to show beside the frame and its controls to follow.
void ReportWatchMark(const common::WatchMark& mark);

}  // namespace glumpo::web
