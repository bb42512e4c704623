// The headless backend: a virtual clock that moves only by sleeps and waits, a script of
// time-stamped input, and a record of everything the game showed and played.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/common/ProgramFiles.h"

namespace glumpo::headless {

struct ScriptEvent {
  std::int32_t ms = 0;
  enum class Kind { kKeyDown, kKeyUp, kClick, kClose, kPointer } kind = Kind::kKeyDown;
  int keyCode = 0;
  int x = 0;
  int y = 0;
};

struct SoundStart {
  std::int32_t ms;
  std::size_t bytes;
  const std::uint8_t* data;
};

// One object serves every service but the files, since its virtual clock drives its script, its
// waits and the stamps of its sounds; the files come from the program folder as on the desktop.
class HeadlessPlatform : public platform::Backend,
                         public platform::Clock,
                         public platform::Keyboard,
                         public platform::EventQueue,
                         public platform::Cursor,
                         public platform::Pictures,
                         public platform::Text,
                         public platform::Audio,
                         public platform::Display,
                         public platform::Desktop {
 public:
  explicit HeadlessPlatform(std::filesystem::path programFolder);

  platform::Platform Services() override {
    return {*this, *this, *this, *this, files_, *this, *this, *this, *this, *this};
  }
  common::FolderFiles& ProgramFiles() { return files_; }

  // Input script; events may be added in any order and at any time before they are due.
  void KeyDown(std::int32_t ms, int keyCode);
  void KeyUp(std::int32_t ms, int keyCode);
  void Tap(std::int32_t ms, int keyCode, std::int32_t holdMs = 50);  // down, then up
  void Click(std::int32_t ms, int x, int y);
  void Pointer(std::int32_t ms, int x, int y);  // the pointer moves to (x, y)
  void Close(std::int32_t ms);
  void Add(const ScriptEvent& e);
  // Moves the clock forward to `ms`, applying what falls due (no-op for a past time).
  void AdvanceTo(std::int32_t ms);
  // Draws label text with `text` (which must outlive the platform) instead of drawing none.
  void UseText(platform::Text* text) { text_ = text; }
  // Keeps a screen of its own that each present updates with only its dirty rectangles, as a
  // real display would; off by default, since the game's own frame is usually all a test needs.
  void KeepScreen() { keepScreen_ = true; }
  const platform::Image& Screen() const { return screen_; }
  // Calls `fn` when the clock reaches `ms` (before input due at the same time); it may throw to
  // stop the run there.
  void At(std::int32_t ms, std::function<void()> fn);

  // What the game did.
  const std::vector<SoundStart>& Sounds() const { return sounds_; }
  // The times at which the game silenced what played.
  const std::vector<std::int32_t>& Silences() const { return silences_; }
  int CursorCount() const { return cursor_; }
  const std::vector<int>& CursorRequests() const { return cursorRequests_; }
  const std::vector<std::string>& OpenedAddresses() const { return addresses_; }
  int PresentCount() const { return presents_; }
  // The frame as last presented (the window's own frame, which stays alive with the game).
  const platform::Image* LastFrame() const { return lastFrame_; }
  const std::string& Caption() const { return caption_; }
  // Every note shown beside the frame (Display::ShowNote), in order: the last one shows.
  const std::vector<std::string>& Notes() const { return notes_; }
  // The icon file's bytes the game gave with its caption.
  // The icon files handed on, one per size.
  const std::vector<std::vector<std::uint8_t>>& Icons() const { return icons_; }
  bool WindowShown() const { return shown_; }
  // Every activity the game announced, in order.
  const std::vector<platform::Activity>& Activities() const { return activities_; }
  std::int32_t Now() const { return now_; }

  // Platform.
  std::int32_t NowMs() override { return now_; }
  void SleepMs(int ms) override;
  platform::KeyState PollKey(int keyCode) override;
  bool EventPending() override;
  std::optional<platform::InputEvent> NextEvent() override;
  void WaitForEvent(std::int32_t deadlineMs) override;
  int ShowCursor(bool show) override;
  std::optional<platform::Image> DecodePicture(std::span<const std::uint8_t> file) override;
  platform::TextImage RenderText(platform::FontFace face, int pixelSize,
                                 std::string_view text) override;
  void PlayWave(std::span<const std::uint8_t> wave) override;
  void Silence() override { silences_.push_back(now_); }
  void Present(const platform::Image& frame, std::span<const platform::Rect> dirty) override;
  void ShowNote(std::string_view note) override { notes_.emplace_back(note); }
  void OpenAddress(std::string_view address) override;
  void SetWindowIdentity(std::string_view caption,
                         std::span<const std::vector<std::uint8_t>> iconPngs) override;
  void ShowWindow() override { shown_ = true; }
  void SetActivity(platform::Activity activity) override { activities_.push_back(activity); }

 private:
  struct Key {
    bool down = false;
    bool pressed = false;
  };

  void Apply(const ScriptEvent& e);

  common::FolderFiles files_;
  std::int32_t now_ = 0;
  std::multimap<std::int32_t, ScriptEvent> script_;
  std::multimap<std::int32_t, std::function<void()>> alarms_;
  std::deque<platform::InputEvent> queue_;
  std::map<int, Key> keys_;
  std::vector<SoundStart> sounds_;
  std::vector<std::int32_t> silences_;
  int cursor_ = 0;
  std::vector<int> cursorRequests_;
  std::vector<std::string> addresses_;
  int presents_ = 0;
  const platform::Image* lastFrame_ = nullptr;
  std::string caption_;
  std::vector<std::string> notes_;
  std::vector<std::vector<std::uint8_t>> icons_;
  bool shown_ = false;
  std::vector<platform::Activity> activities_;
  platform::Text* text_ = nullptr;
  bool keepScreen_ = false;
  platform::Image screen_;
};

}  // namespace glumpo::headless
