// The whole game on a recording, as a watch plays it: the headless backend under the player, the
// game made and run inside one try, and a bound on its rests, so that any recording ends. Used by
// the game's fuzzer and by the corpus replay.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace glumpo::fuzz {

struct WholeGame {
  enum class End {
    kRefused,         // the reader refused the file
    kComplete,        // the answers ended at the end mark
    kEarly,           // the answers ended at a cut
    kClosed,          // the recorded Esc or close ended the game
    kPlaysOtherwise,  // the game asked otherwise than recorded
    kBounded,         // still going after the bound
  };
  End end = End::kRefused;
  std::string why;  // the reader's or the player's reason
  std::uint64_t answers = 0;
};

// Plays `recording` on a program folder `folder` (its files are read as the recording says; its
// pictures are never decoded, so the player's black ones of the recorded sizes stand in, as in
// the browser build's tools). At most `rests` sleeps and waits, and ten times as many other
// questions of the clock and the events.
WholeGame PlayWholeGame(std::span<const std::uint8_t> recording,
                        const std::filesystem::path& folder, int rests);

const char* Name(WholeGame::End end);

}  // namespace glumpo::fuzz
