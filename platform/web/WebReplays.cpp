// The page's replays: its side is page/replays.js (Module.glumpoReplays).
#include "platform/web/WebReplays.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "platform/common/Recording.h"

namespace glumpo::web {
namespace {

// What the page asks for is known once it has read the recording to watch, if any.
EM_ASYNC_JS(int, web_replay_asked, (), { return await Module.glumpoReplays.asked(); });
EM_JS(std::uint8_t*, web_replay_to_watch, (int* size), {
  const bytes = Module.glumpoReplays.toWatch();
  if (!bytes || bytes.length === 0) return 0;
  const ptr = _malloc(bytes.length);
  if (!ptr) return 0;
  HEAPU8.set(bytes, ptr);
  HEAP32[size >> 2] = bytes.length;
  return ptr;
});
EM_JS(void, web_replay_keep, (const std::uint8_t* bytes, int length),
      { Module.glumpoReplays.keep(HEAPU8.slice(bytes, bytes + length)); });
EM_JS(void, web_replay_full, (double limit), { Module.glumpoReplays.full(limit); });
EM_JS(void, web_replay_game_over, (const std::uint8_t* mark, int length, const char* what, int whatLength), {
  Module.glumpoReplays.gameOver(HEAPU8.slice(mark, mark + length), UTF8ToString(what, whatLength));
});
EM_JS(void, web_replay_watch_ended, (int how, const char* reason, int length),
      { Module.glumpoReplays.watchEnded(how, UTF8ToString(reason, length)); });
EM_JS(void, web_replay_warn, (const char* warning, int length),
      { Module.glumpoReplays.warn(UTF8ToString(warning, length)); });
EM_JS(void, web_replay_mark, (const char* text, int length, int at, int end, int speed, int state),
      { Module.glumpoReplays.mark(UTF8ToString(text, length), at, end, speed, state); });

// Room for the longest end mark (a last block).
constexpr std::size_t kEndMarkRoom = common::kMaxEndMarkBytes;

}  // namespace

PageAsks Asked() {
  switch (web_replay_asked()) {
    case 1:
      return PageAsks::kWatch;
    case 2:
      return PageAsks::kNothing;
    default:
      return PageAsks::kPlay;
  }
}

std::vector<std::uint8_t> RecordingToWatch() {
  int size = 0;
  std::uint8_t* bytes = web_replay_to_watch(&size);
  if (bytes == nullptr) return {};
  std::vector<std::uint8_t> recording(bytes, bytes + size);
  std::free(bytes);
  return recording;
}

void RunKeeper::Keep(std::span<const std::uint8_t> bytes) {
  if (full_) return;
  if (kept_ + bytes.size() + kEndMarkRoom > common::kMaxRecordingBytes) {
    full_ = true;
    web_replay_full(static_cast<double>(common::kMaxRecordingBytes));
    return;
  }
  kept_ += bytes.size();
  web_replay_keep(bytes.data(), static_cast<int>(bytes.size()));
}

void RunKeeper::GameOver(std::span<const std::uint8_t> endMark, std::string_view what) {
  if (full_ || endMark.size() > kEndMarkRoom) return;  // the last game offered stays the one kept
  web_replay_game_over(endMark.data(), static_cast<int>(endMark.size()), what.data(),
                       static_cast<int>(what.size()));
}

void ReportWatchEnd(WatchEnd how, std::string_view reason) {
  web_replay_watch_ended(static_cast<int>(how), reason.data(), static_cast<int>(reason.size()));
}

void ReportWatchWarning(std::string_view warning) {
  web_replay_warn(warning.data(), static_cast<int>(warning.size()));
}

void ReportWatchMark(const common::WatchMark& mark) {
  const std::string text = common::MarkText(mark);
  // Bit 0 paused, 1 seeking, 2 at the end.
  const int state = (mark.paused ? 1 : 0) | (mark.seeking ? 2 : 0) | (mark.ended ? 4 : 0);
  web_replay_mark(text.data(), static_cast<int>(text.size()), mark.atSeconds, mark.lengthSeconds,
                  mark.speed, state);
}

}  // namespace glumpo::web
