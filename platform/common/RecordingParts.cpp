// The recorder's part.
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

}  // namespace glumpo::common
