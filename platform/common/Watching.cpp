// The player of a recording under the watcher's controls, and the watch that restarts its game.
#include "platform/common/Watching.h"

#include <algorithm>

#include "platform/common/DeadlineQueue.h"

namespace glumpo::common {
namespace {

// How often an unpaced run looks at the watcher's keys, on the real clock.
constexpr std::int32_t kGlanceEveryMs = 50;
// How long a paused watch waits for the watcher before it looks again.
constexpr std::int32_t kHeldWaitMs = 1000;
// How long before a jump's end the game composes its frame again, so that it is whole there:
// longer than any of the game's rests (its timers tick at least every 500 ms).
constexpr std::int32_t kComposeLeadMs = 1000;

platform::Rect Whole(const platform::Image& frame) {
  return {0, 0, frame.width, frame.height};
}

}  // namespace

WatchCommand WatchCommandOf(const platform::InputEvent& e) {
  if (e.kind == platform::InputEvent::Kind::kClose)
    return WatchCommand::kLeave;
  if (e.kind != platform::InputEvent::Kind::kKeyDown)
    return WatchCommand::kNone;
  switch (e.keyCode) {
    case platform::vk::kEscape:
      return WatchCommand::kLeave;
    case platform::vk::kSpace:
    case platform::vk::kP:
      return WatchCommand::kPause;
    case platform::vk::kUp:
      return WatchCommand::kFaster;
    case platform::vk::kDown:
      return WatchCommand::kSlower;
    case platform::vk::kRight:
      return WatchCommand::kAhead;
    case platform::vk::kLeft:
      return WatchCommand::kBack;
    case platform::vk::kHome:
      return WatchCommand::kFromStart;
    default:
      return WatchCommand::kNone;
  }
}

std::string ClockText(std::int32_t seconds) {
  seconds = std::max(seconds, 0);
  const auto two = [](std::int32_t n) { return (n < 10 ? "0" : "") + std::to_string(n); };
  if (seconds >= 3600)
    return std::to_string(seconds / 3600) + ":" + two(seconds / 60 % 60) + ":" + two(seconds % 60);
  return std::to_string(seconds / 60) + ":" + two(seconds % 60);
}

std::string MarkText(const WatchMark& mark) {
  const char* state = mark.ended     ? " ended"
                      : mark.seeking ? " seeking"
                      : mark.paused  ? " paused"
                                     : "";
  return "REPLAY " + std::to_string(mark.speed) + "\u00d7" + state + " " +
         ClockText(mark.atSeconds) + " / " + ClockText(mark.lengthSeconds);
}

Player::Player(platform::Platform real, RecordingReader& reader, PlayerOptions options)
    : Player(real, std::move(options)) {
  Begin(reader, 0);
}

Player::Player(platform::Platform real, PlayerOptions options)
    : real_(real), options_(std::move(options)) {}

void Player::Begin(RecordingReader& reader, std::int32_t fromMs) {
  reader_ = &reader;
  mode_ = Mode::kPaced;
  ended_ = false;
  frame_ = nullptr;
  cursorShift_ = 0;
  at_ = 0;
  const std::int32_t now = real_.clock.NowMs();
  Rebase(now);
  if (fromMs > 0)
    StartSeek(fromMs);
  ShowMark();
}

void Player::Measure(RecordingReader& reader) {
  reader_ = &reader;
  mode_ = Mode::kMeasuring;
  frame_ = nullptr;
  cursorShift_ = 0;
  glancedAt_ = real_.clock.NowMs();
}

void Player::RunOver(bool atEnd) {
  if (mode_ == Mode::kMeasuring) {
    frame_ = nullptr;
    return;
  }
  // At the end the frame reached is the one to keep, even when a jump ran into the end; for a
  // jump back, the one shown so far.
  if (frame_ != nullptr && (atEnd || !holding_)) {
    holding_ = false;
    Hold();
  }
  if (atEnd) {
    at_ = reader_->Clock();
    mode_ = Mode::kPaced;
    composeAll_ = false;
  } else {
    real_.audio.Silence();
  }
  for (; cursorShift_ < 0; ++cursorShift_)
    real_.cursor.ShowCursor(true);
  for (; cursorShift_ > 0; --cursorShift_)
    real_.cursor.ShowCursor(false);
  frame_ = nullptr;
  reader_ = nullptr;
}

std::optional<std::int32_t> Player::HoldAtEnd() {
  ended_ = true;
  ShowMark();
  for (;;) {
    while (const std::optional<platform::InputEvent> e = real_.events.NextEvent()) {
      switch (WatchCommandOf(*e)) {
        case WatchCommand::kLeave:
          return std::nullopt;
        case WatchCommand::kPause:  // play on from the start, as a video does
          paused_ = false;
          return 0;
        case WatchCommand::kFromStart:
          return 0;
        case WatchCommand::kBack:
          return std::max(at_ - kWatchJumpMs, 0);
        case WatchCommand::kFaster:
          speedStep_ = std::min(speedStep_ + 1, kWatchSpeeds.size() - 1);
          break;
        case WatchCommand::kSlower:
          speedStep_ = speedStep_ > 0 ? speedStep_ - 1 : 0;
          break;
        default:
          break;
      }
      ShowMark();
    }
    real_.events.WaitForEvent(real_.clock.NowMs() + kHeldWaitMs);
  }
}

std::int32_t Player::Position(std::int32_t now, std::int32_t end) const {
  if (paused_)
    return at_;
  const std::int32_t due = baseReal_ + MsUntil(end, baseRec_) / kWatchSpeeds[speedStep_];
  const std::int32_t left = MsUntil(due, now);
  return left <= 0 ? end : end - left * kWatchSpeeds[speedStep_];
}

void Player::Rebase(std::int32_t now) {
  baseRec_ = at_;
  baseReal_ = now;
}

void Player::Rest(std::int32_t end) {
  if (mode_ == Mode::kMeasuring) {
    at_ = end;
    Glance(end);
    return;
  }
  if (mode_ == Mode::kSeeking && MsUntil(end, seekTo_) < 0) {
    at_ = end;
    Glance(end);  // the watcher may move the jump's end, even to this rest
    if (MsUntil(end, seekTo_) < 0)
      return;
  }
  if (mode_ == Mode::kSeeking)
    FinishSeek();
  Pace(end);
}

void Player::Pace(std::int32_t end) {
  for (;;) {
    TakeCommands(end);
    if (mode_ != Mode::kPaced)
      return;  // a jump ahead past this rest: the game runs on
    const std::int32_t now = real_.clock.NowMs();
    if (paused_) {
      ShowMark();
      real_.events.WaitForEvent(now + kHeldWaitMs);
      continue;
    }
    at_ = Position(now, end);
    ShowMark();
    if (at_ == end)
      return;
    const std::int32_t due = baseReal_ + MsUntil(end, baseRec_) / kWatchSpeeds[speedStep_];
    real_.events.WaitForEvent(due);
  }
}

void Player::Glance(std::int32_t end) {
  const std::int32_t now = real_.clock.NowMs();
  if (MsUntil(now, glancedAt_) < kGlanceEveryMs)
    return;
  // A rest of no length: the page gets the thread back, the window its events.
  real_.clock.SleepMs(0);
  glancedAt_ = real_.clock.NowMs();
  TakeCommands(end);
}

void Player::TakeCommands(std::int32_t end) {
  while (const std::optional<platform::InputEvent> e = real_.events.NextEvent()) {
    const WatchCommand c = WatchCommandOf(*e);
    if (mode_ == Mode::kMeasuring) {
      if (c == WatchCommand::kLeave)
        throw WatchEnded{};
      continue;  // nothing shows yet
    }
    if (c != WatchCommand::kNone)
      Command(c, end);
  }
}

void Player::Command(WatchCommand c, std::int32_t end) {
  const std::int32_t now = real_.clock.NowMs();
  if (mode_ == Mode::kPaced)
    at_ = Position(now, end);
  // Where a jump counts from: where the jump under way goes, or where the watch is.
  const std::int32_t from = mode_ == Mode::kSeeking ? seekTo_ : at_;
  switch (c) {
    case WatchCommand::kLeave:
      throw WatchEnded{};
    case WatchCommand::kPause:
      paused_ = !paused_;
      if (paused_) {
        real_.audio.Silence();
      } else {
        Rebase(now);
      }
      ShowActivity();
      break;
    case WatchCommand::kFaster:
    case WatchCommand::kSlower:
      speedStep_ = c == WatchCommand::kFaster ? std::min(speedStep_ + 1, kWatchSpeeds.size() - 1)
                                              : (speedStep_ > 0 ? speedStep_ - 1 : 0);
      if (speedStep_ != 0)
        real_.audio.Silence();
      Rebase(now);
      break;
    case WatchCommand::kAhead: {
      const std::int32_t to = from + kWatchJumpMs;
      if (mode_ == Mode::kSeeking) {
        seekTo_ = to;
      } else if (MsUntil(end, to) >= 0) {  // within this rest: only the pace moves
        at_ = to;
        Rebase(now);
      } else {
        StartSeek(to);
      }
      break;
    }
    case WatchCommand::kBack:
    case WatchCommand::kFromStart: {
      const std::int32_t to = c == WatchCommand::kFromStart ? 0 : std::max(from - kWatchJumpMs, 0);
      // A jump under way that has not yet passed the new time goes on to it instead.
      if (mode_ == Mode::kSeeking && to > 0 && MsUntil(to, at_) >= 0) {
        seekTo_ = to;
        break;
      }
      throw WatchFrom{to};
    }
    case WatchCommand::kNone:
      break;
  }
  ShowMark();
}

void Player::StartSeek(std::int32_t to) {
  mode_ = Mode::kSeeking;
  seekTo_ = to;
  Hold();
  real_.audio.Silence();
  glancedAt_ = real_.clock.NowMs();
  ShowMark();
}

void Player::FinishSeek() {
  if (frameBehind_) {
    // The game presented nothing since it was asked to compose again (a recorded pause, say):
    // its frame lags. The same jump once more, composed all the way.
    composeAll_ = true;
    throw WatchFrom{seekTo_};
  }
  composeAll_ = false;
  mode_ = Mode::kPaced;
  at_ = seekTo_;
  Rebase(real_.clock.NowMs());
  if (frame_ != nullptr) {
    const platform::Rect whole = Whole(*frame_);
    real_.display.Present(*frame_, {&whole, 1});
    holding_ = false;
  }
  ShowMark();
}

void Player::Hold() {
  if (holding_ || frame_ == nullptr)
    return;
  still_ = *frame_;
  const platform::Rect whole = Whole(still_);
  real_.display.Present(still_, {&whole, 1});
  holding_ = true;
}

void Player::ShowMark() {
  if (mode_ == Mode::kMeasuring)
    return;
  WatchMark mark;
  mark.atSeconds = (mode_ == Mode::kSeeking ? seekTo_ : at_) / 1000;
  mark.lengthSeconds = lengthMs_ / 1000;
  if (lengthMs_ > 0)
    mark.atSeconds = std::min(mark.atSeconds, mark.lengthSeconds);
  mark.speed = kWatchSpeeds[speedStep_];
  mark.paused = paused_;
  mark.seeking = mode_ == Mode::kSeeking;
  mark.ended = ended_;
  if (marked_ && *marked_ == mark)
    return;
  marked_ = mark;
  real_.display.ShowNote(MarkText(mark));
  if (options_.mark)
    options_.mark(mark);
}

std::int32_t Player::NowMs() {
  return Next({Ask::kNow}).clock;
}

void Player::SleepMs(int ms) {
  Rest(Next({Ask::kSleep, ms}).clock);
}

void Player::WaitForEvent(std::int32_t deadlineMs) {
  Rest(Next({Ask::kWait, deadlineMs}).clock);
}

platform::KeyState Player::PollKey(int keyCode) {
  return Next({Ask::kKey, keyCode}).key;
}

bool Player::EventPending() {
  return Next({Ask::kPending}).yes;
}

std::optional<platform::InputEvent> Player::NextEvent() {
  return Next({Ask::kEvent}).event;
}

int Player::ShowCursor(bool show) {
  const int count = Next({Ask::kCursor, show ? 1 : 0}).cursor;
  // The pointer shows and hides as it did.
  if (mode_ != Mode::kMeasuring) {
    real_.cursor.ShowCursor(show);
    cursorShift_ += show ? 1 : -1;
  }
  return count;
}

bool Player::ProgramFileExists(std::string_view name) {
  return Next({Ask::kExists, name}).yes;
}

void Player::WarnOtherArtwork(std::string_view what) {
  if (warned_)
    return;
  warned_ = true;
  if (options_.warn) {
    options_.warn("recorded with other artwork (" + std::string(what) +
                  " differs); the replay may look different");
  }
}

std::optional<std::vector<std::uint8_t>> Player::ReadProgramFile(std::string_view name,
                                                                 std::size_t maxBytes) {
  const FileRead recorded = Next({Ask::kRead, name, maxBytes}).read;
  if (recorded.length == 0)
    return std::nullopt;  // the run had no such file
  if (mode_ == Mode::kMeasuring)
    return std::vector<std::uint8_t>{};
  std::optional<std::vector<std::uint8_t>> bytes = real_.files.ReadProgramFile(name, maxBytes);
  const bool same = bytes && bytes->size() == recorded.length && Digest(*bytes) == recorded.digest;
  if (!same)
    WarnOtherArtwork(name);
  // The run had the file: whatever is here now, the game gets one, as it did.
  return bytes ? std::move(bytes) : std::vector<std::uint8_t>{};
}

std::optional<platform::Image> Player::DecodePicture(std::span<const std::uint8_t> file) {
  const Answer recorded = Next({Ask::kPicture});
  if (recorded.width == 0)
    return std::nullopt;  // it did not decode in the run
  std::optional<platform::Image> picture;
  if (mode_ != Mode::kMeasuring)
    picture = real_.pictures.DecodePicture(file);
  if (picture && picture->width == recorded.width && picture->height == recorded.height)
    return picture;
  if (picture)
    WarnOtherArtwork("a picture");
  const auto pixels = static_cast<std::size_t>(recorded.width) * recorded.height;
  return platform::Image{recorded.width, recorded.height, std::vector<std::uint32_t>(pixels, 0u)};
}

std::string Player::ProgramFileAddress(std::string_view name) {
  return real_.files.ProgramFileAddress(name);
}

platform::TextImage Player::RenderText(platform::FontFace face, int pixelSize,
                                       std::string_view text) {
  if (mode_ == Mode::kMeasuring)
    return {};
  return real_.text.RenderText(face, pixelSize, text);
}

void Player::PlayWave(std::span<const std::uint8_t> wave) {
  if (Shown() && speedStep_ == 0 && !paused_)
    real_.audio.PlayWave(wave);
}

void Player::Silence() {
  if (mode_ != Mode::kMeasuring)
    real_.audio.Silence();
}

bool Player::Shows() {
  bool shows = mode_ == Mode::kPaced;
  if (mode_ == Mode::kSeeking) {
    const std::int32_t to = lengthMs_ > 0 && MsUntil(lengthMs_, seekTo_) < 0 ? lengthMs_ : seekTo_;
    shows = composeAll_ || MsUntil(to, at_) <= kComposeLeadMs;
  }
  frameBehind_ = !shows;
  return shows;
}

void Player::Present(const platform::Image& frame, std::span<const platform::Rect> dirty) {
  frame_ = &frame;
  if (!Shown())
    return;
  if (holding_) {
    // The display showed the player's copy: the game's frame goes whole.
    holding_ = false;
    const platform::Rect whole = Whole(frame);
    real_.display.Present(frame, {&whole, 1});
    return;
  }
  real_.display.Present(frame, dirty);
}

void Player::ShowNote(std::string_view note) {
  if (mode_ != Mode::kMeasuring)
    real_.display.ShowNote(note);
}

void Player::SetWindowIdentity(std::string_view,
                               std::span<const std::vector<std::uint8_t>> iconPngs) {
  // Each run's game gives it; the window takes it once, from the first game shown.
  if (mode_ == Mode::kMeasuring || identityGiven_)
    return;
  identityGiven_ = true;
  real_.desktop.SetWindowIdentity(options_.caption, iconPngs);
}

void Player::ShowWindow() {
  if (mode_ == Mode::kMeasuring || windowShown_)
    return;
  windowShown_ = true;
  real_.desktop.ShowWindow();
}

void Player::SetActivity(platform::Activity activity) {
  activity_ = activity;
  ShowActivity();
}

void Player::ShowActivity() {
  if (mode_ == Mode::kMeasuring)
    return;
  // The watcher's pause lets the screen sleep, as the game's own does.
  const bool held = paused_ && activity_ == platform::Activity::kPlaying;
  real_.desktop.SetActivity(held ? platform::Activity::kPaused : activity_);
}

Watch::Watch(platform::Platform real, std::vector<std::uint8_t> recording, PlayerOptions options)
    : recording_(std::move(recording)),
      check_(RecordingReader(recording_).Check()),
      player_(real, std::move(options)) {}

bool Watch::Run(const GameMaker& make, const std::function<void(bool complete)>& ended) {
  make_ = &make;
  const auto over = [this](bool atEnd) {
    player_.RunOver(atEnd);
    game_.reset();
  };
  const auto leave = [this] {
    player_.ShowNote("");
    return true;
  };
  {
    RecordingReader reader(recording_);
    player_.Measure(reader);
    const Outcome measured = RunGame();
    over(true);
    if (measured.how == Outcome::kLeft)
      return leave();
    lengthMs_ = reader.Clock();
    player_.SetLength(lengthMs_);
  }
  std::int32_t from = 0;
  for (;;) {
    RecordingReader reader(recording_);
    player_.Begin(reader, from);
    const Outcome run = RunGame();
    if (run.how == Outcome::kLeft) {
      over(false);
      return leave();
    }
    if (run.how == Outcome::kJump) {
      over(false);
      from = run.ms;
      continue;
    }
    if (player_.Behind()) {  // a jump ran into the end with the frame not yet composed
      over(false);
      player_.ComposeAll();
      from = lengthMs_;
      continue;
    }
    over(true);
    ended(run.complete);
    if (!player_.WindowShown())
      return false;  // nothing to hold: the recording ended before its game showed anything
    const std::optional<std::int32_t> next = player_.HoldAtEnd();
    if (!next)
      return leave();
    from = *next;
  }
}

Watch::Outcome Watch::RunGame() {
  // The game asks its first questions as it is made: a recording may end before it shows.
  try {
    game_ = (*make_)(player_.Services());
    game_->Run();  // the game's own end: its recorded Esc
    return {Outcome::kEnd, true, 0};
  } catch (const RecordingEnd& end) {
    return {Outcome::kEnd, end.complete, 0};
  } catch (const WatchFrom& jump) {
    return {Outcome::kJump, true, jump.ms};
  } catch (const WatchEnded&) {
    return {Outcome::kLeft, true, 0};
  }
}

}  // namespace glumpo::common
