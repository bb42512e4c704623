// The recorder's and the player's parts.
#include "platform/common/RecordingParts.h"

#include "platform/common/DeadlineQueue.h"

namespace glumpo::common {
namespace {

Answer Clocked(Ask ask, std::int32_t ms) {
  Answer a;
  a.ask = ask;
  a.clock = ms;
  return a;
}

}  // namespace

Recorder::Recorder(platform::Platform inner, const RecordingHeader& header, RecordingSink sink,
                   RecorderOptions options)
    : inner_(inner), writer_(header), sink_(std::move(sink)), options_(std::move(options)) {
  Flush();
}

void Recorder::Write(const Answer& a, const Question& q) {
  if (options_.asked)
    options_.asked(q);
  if (!finished_ && !stopped_)
    writer_.Add(a, q);
}

// A rest is where the bytes go out (the game waits there anyway), whole blocks of about a second.
void Recorder::Rested() {
  if (MsUntil(writer_.Clock(), writer_.BlockStart()) < kBlockMs)
    return;
  writer_.EndBlock();
  Flush();
}

void Recorder::Flush() {
  if (stopped_)
    return;
  const std::vector<std::uint8_t> bytes = writer_.Take();
  if (bytes.empty())
    return;
  if (const std::optional<std::string> failed = sink_(bytes))
    Stop(*failed);
}

void Recorder::Stop(const std::string& reason) {
  stopped_ = true;
  inner_.display.ShowNote("Recording stopped: " + reason);
  if (options_.stopped)
    options_.stopped(reason);
}

void Recorder::Finish() {
  if (finished_) return;
  writer_.Finish();
  Flush();
  finished_ = true;
}

std::vector<std::uint8_t> Recorder::EndMark() const {
  return finished_ || stopped_ ? std::vector<std::uint8_t>{} : writer_.EndMark();
}

std::int32_t Recorder::NowMs() {
  const std::int32_t now = inner_.clock.NowMs();
  Write(Clocked(Ask::kNow, now), {Ask::kNow});
  return now;
}

void Recorder::SleepMs(int ms) {
  inner_.clock.SleepMs(ms);
  Write(Clocked(Ask::kSleep, inner_.clock.NowMs()), {Ask::kSleep, ms});
  Rested();
}

void Recorder::WaitForEvent(std::int32_t deadlineMs) {
  inner_.events.WaitForEvent(deadlineMs);
  Write(Clocked(Ask::kWait, inner_.clock.NowMs()), {Ask::kWait, deadlineMs});
  Rested();
}

platform::KeyState Recorder::PollKey(int keyCode) {
  Answer a;
  a.ask = Ask::kKey;
  a.key = inner_.keys.PollKey(keyCode);
  Write(a, {Ask::kKey, keyCode});
  return a.key;
}

bool Recorder::EventPending() {
  Answer a;
  a.ask = Ask::kPending;
  a.yes = inner_.events.EventPending();
  Write(a, {Ask::kPending});
  return a.yes;
}

std::optional<platform::InputEvent> Recorder::NextEvent() {
  Answer a;
  a.ask = Ask::kEvent;
  a.event = inner_.events.NextEvent();
  Write(a, {Ask::kEvent});
  return a.event;
}

int Recorder::ShowCursor(bool show) {
  Answer a;
  a.ask = Ask::kCursor;
  a.cursor = inner_.cursor.ShowCursor(show);
  Write(a, {Ask::kCursor, show ? 1 : 0});
  return a.cursor;
}

bool Recorder::ProgramFileExists(std::string_view name) {
  Answer a;
  a.ask = Ask::kExists;
  a.yes = inner_.files.ProgramFileExists(name);
  Write(a, {Ask::kExists, name});
  return a.yes;
}

std::optional<std::vector<std::uint8_t>> Recorder::ReadProgramFile(std::string_view name,
                                                                   std::size_t maxBytes) {
  std::optional<std::vector<std::uint8_t>> bytes = inner_.files.ReadProgramFile(name, maxBytes);
  Answer a;
  a.ask = Ask::kRead;
  if (bytes) a.read = {bytes->size(), Digest(*bytes)};
  Write(a, {Ask::kRead, name, maxBytes});
  return bytes;
}

std::string Recorder::ProgramFileAddress(std::string_view name) {
  return inner_.files.ProgramFileAddress(name);
}

std::optional<platform::Image> Recorder::DecodePicture(std::span<const std::uint8_t> file) {
  std::optional<platform::Image> picture = inner_.pictures.DecodePicture(file);
  Answer a;
  a.ask = Ask::kPicture;
  if (picture) {
    a.width = picture->width;
    a.height = picture->height;
  }
  Write(a, {Ask::kPicture});
  return picture;
}

Player::Player(platform::Platform real, RecordingReader& reader, PlayerOptions options)
    : real_(real), reader_(reader), options_(std::move(options)), offset_(real.clock.NowMs()) {}

void Player::PaceTo(std::int32_t recordedMs) {
  const auto target = static_cast<std::int32_t>(static_cast<std::uint32_t>(recordedMs) +
                                                static_cast<std::uint32_t>(offset_));
  for (;;) {
    while (const std::optional<platform::InputEvent> e = real_.events.NextEvent()) {
      if (EndsWatch(*e)) throw WatchEnded{};
    }
    if (MsUntil(target, real_.clock.NowMs()) <= 0) return;
    real_.events.WaitForEvent(target);
  }
}

std::int32_t Player::NowMs() {
  return reader_.Next({Ask::kNow}).clock;
}

void Player::SleepMs(int ms) {
  PaceTo(reader_.Next({Ask::kSleep, ms}).clock);
}

void Player::WaitForEvent(std::int32_t deadlineMs) {
  PaceTo(reader_.Next({Ask::kWait, deadlineMs}).clock);
}

platform::KeyState Player::PollKey(int keyCode) {
  return reader_.Next({Ask::kKey, keyCode}).key;
}

bool Player::EventPending() {
  return reader_.Next({Ask::kPending}).yes;
}

std::optional<platform::InputEvent> Player::NextEvent() {
  return reader_.Next({Ask::kEvent}).event;
}

int Player::ShowCursor(bool show) {
  const int count = reader_.Next({Ask::kCursor, show ? 1 : 0}).cursor;
  real_.cursor.ShowCursor(show);  // the pointer shows and hides as it did
  return count;
}

bool Player::ProgramFileExists(std::string_view name) {
  return reader_.Next({Ask::kExists, name}).yes;
}

void Player::WarnOtherArtwork(std::string_view what) {
  if (warned_) return;
  warned_ = true;
  if (options_.warn) {
    options_.warn("recorded with other artwork (" + std::string(what) +
                  " differs); the replay may look different");
  }
}

std::optional<std::vector<std::uint8_t>> Player::ReadProgramFile(std::string_view name,
                                                                 std::size_t maxBytes) {
  const FileRead recorded = reader_.Next({Ask::kRead, name, maxBytes}).read;
  if (recorded.length == 0) return std::nullopt;  // the run had no such file
  std::optional<std::vector<std::uint8_t>> bytes = real_.files.ReadProgramFile(name, maxBytes);
  const bool same = bytes && bytes->size() == recorded.length && Digest(*bytes) == recorded.digest;
  if (!same) WarnOtherArtwork(name);
  // The run had the file: whatever is here now, the game gets one, as it did.
  return bytes ? std::move(bytes) : std::vector<std::uint8_t>{};
}

std::optional<platform::Image> Player::DecodePicture(std::span<const std::uint8_t> file) {
  const Answer recorded = reader_.Next({Ask::kPicture});
  if (recorded.width == 0) return std::nullopt;  // it did not decode in the run
  std::optional<platform::Image> picture = real_.pictures.DecodePicture(file);
  if (picture && picture->width == recorded.width && picture->height == recorded.height)
    return picture;
  if (picture) WarnOtherArtwork("a picture");
  const auto pixels = static_cast<std::size_t>(recorded.width) * recorded.height;
  return platform::Image{recorded.width, recorded.height, std::vector<std::uint32_t>(pixels, 0u)};
}

std::string Player::ProgramFileAddress(std::string_view name) {
  return real_.files.ProgramFileAddress(name);
}

void Player::SetWindowIdentity(std::string_view,
                               std::span<const std::vector<std::uint8_t>> iconPngs) {
  real_.desktop.SetWindowIdentity(options_.caption, iconPngs);
}

}  // namespace glumpo::common
