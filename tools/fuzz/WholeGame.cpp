// The whole game under a player, bounded.
#include "tools/fuzz/WholeGame.h"

#include <optional>
#include <vector>

#include "frontend/Game.h"
#include "platform/common/Watching.h"
#include "platform/headless/HeadlessPlatform.h"

namespace glumpo::fuzz {
namespace {

// No decoder: whatever the artwork, the player's stand-ins keep the game exactly as recorded.
class Undecoded final : public headless::HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  std::optional<platform::Image> DecodePicture(std::span<const std::uint8_t>) override {
    return std::nullopt;
  }
};

struct Bound {};

// The player's clock and events, counted.
class Counted final : public platform::Clock, public platform::EventQueue {
 public:
  Counted(platform::Platform inner, int rests) : inner_(inner), rests_(rests), asks_(10 * rests) {}
  std::int32_t NowMs() override {
    Ask();
    return inner_.clock.NowMs();
  }
  void SleepMs(int ms) override {
    Rest();
    inner_.clock.SleepMs(ms);
  }
  bool EventPending() override {
    Ask();
    return inner_.events.EventPending();
  }
  std::optional<platform::InputEvent> NextEvent() override {
    Ask();
    return inner_.events.NextEvent();
  }
  void WaitForEvent(std::int32_t deadlineMs) override {
    Rest();
    inner_.events.WaitForEvent(deadlineMs);
  }
  platform::Platform Services() {
    return {*this,           inner_.keys, *this,        inner_.cursor,  inner_.files,
            inner_.pictures, inner_.text, inner_.audio, inner_.display, inner_.desktop};
  }

 private:
  void Ask() {
    if (--asks_ < 0)
      throw Bound{};
  }
  void Rest() {
    if (--rests_ < 0)
      throw Bound{};
  }
  platform::Platform inner_;
  int rests_;
  int asks_;
};

}  // namespace

WholeGame PlayWholeGame(std::span<const std::uint8_t> recording,
                        const std::filesystem::path& folder, int rests) {
  WholeGame result;
  std::optional<common::RecordingReader> reader;
  try {
    reader.emplace(std::vector<std::uint8_t>(recording.begin(), recording.end()));
  } catch (const common::RecordingError& e) {
    result.why = e.what();
    return result;
  }
  Undecoded os(folder);
  common::Player player(os.Services(), *reader, {[](const std::string&) {}});
  Counted counted(player.Services(), rests);
  try {
    frontend::Game game(counted.Services());
    frontend::RunWindow(game);
    result.end = WholeGame::End::kComplete;  // the game ran out of a window to run (never)
  } catch (const frontend::ProgramClosed&) {
    result.end = WholeGame::End::kClosed;
  } catch (const common::WatchEnded&) {
    result.end = WholeGame::End::kClosed;  // (the headless backend sends no Esc of its own)
  } catch (const common::RecordingEnd& end) {
    result.end = end.complete ? WholeGame::End::kComplete : WholeGame::End::kEarly;
  } catch (const common::RecordingError& e) {
    result.end = WholeGame::End::kPlaysOtherwise;
    result.why = e.what();
  } catch (const Bound&) {
    result.end = WholeGame::End::kBounded;
  }
  result.answers = reader->Taken();
  return result;
}

const char* Name(WholeGame::End end) {
  switch (end) {
    case WholeGame::End::kRefused:
      return "refused";
    case WholeGame::End::kComplete:
      return "played to its end";
    case WholeGame::End::kEarly:
      return "ended early";
    case WholeGame::End::kClosed:
      return "closed by its Esc";
    case WholeGame::End::kPlaysOtherwise:
      return "plays otherwise";
    case WholeGame::End::kBounded:
      return "bounded";
  }
  return "?";
}

}  // namespace glumpo::fuzz
