// The seam to the operating system: exactly the services the game needs, as small interfaces.
// A backend (platform/sdl, platform/web, platform/headless) is the list of its parts, each one
// implementing one of them; the game holds the set of those services as a `Platform`.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace glumpo::platform {

// Windows-style virtual-key codes, the numbers the game's key handler compares with.
namespace vk {
inline constexpr int kEscape = 27;
inline constexpr int kSpace = 32;
inline constexpr int kHome = 36;
inline constexpr int kLeft = 37;
inline constexpr int kUp = 38;
inline constexpr int kRight = 39;
inline constexpr int kDown = 40;
inline constexpr int k1 = 49;
inline constexpr int k2 = 50;
inline constexpr int k5 = 53;
inline constexpr int kE = 69;
inline constexpr int kM = 77;
inline constexpr int kP = 80;
inline constexpr int kS = 83;
}  // namespace vk

struct Rect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// A 32-bit XRGB8888 picture, row-major, width * height pixels.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

// One line of text as coverage (0 transparent .. 255 solid), to be tinted by the caller.
struct TextImage {
  int width = 0;
  int height = 0;
  int ascent = 0;  // pixels from the top of the image to the baseline
  std::vector<std::uint8_t> coverage;
};

enum class FontFace { kArialBlack, kTahoma, kDefault };

struct InputEvent {
  enum class Kind { kKeyDown, kClick, kClose, kExpose, kPointer };
  Kind kind = Kind::kExpose;
  int keyCode = 0;  // kKeyDown: virtual-key code
  int x = 0;        // kClick, kPointer (the pointer moved): window coordinates
  int y = 0;
};

// What the game does with the screen, as the desktop's screensaver and power saving need it.
enum class Activity {
  kIdle,     // the attract screen: the desktop's own settings rule
  kPlaying,  // a game in play: the screen stays on
  kPaused,   // a paused game: the screen may sleep, as when idle, though the game goes on after
};

struct KeyState {
  bool downNow = false;
  bool pressedSincePreviousQuery = false;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since start, as the game reads it: 32-bit signed.
  virtual std::int32_t NowMs() = 0;
  virtual void SleepMs(int ms) = 0;
};

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Polls one key; never consumes the events that the window dispatches.
  virtual KeyState PollKey(int keyCode) = 0;
};

class EventQueue {
 public:
  virtual ~EventQueue() = default;
  virtual bool EventPending() = 0;
  virtual std::optional<InputEvent> NextEvent() = 0;
  // Returns when an event is pending or the clock has reached deadlineMs.
  virtual void WaitForEvent(std::int32_t deadlineMs) = 0;
};

class Cursor {
 public:
  virtual ~Cursor() = default;
  // Counts requests as the desktop does: the cursor shows while the count is >= 0.
  // Returns the count after the request.
  virtual int ShowCursor(bool show) = 0;
};

// The program's own files, named as the game names them; letter case does not count
// ("Level1.jpg" and "level1.jpg" name one file).
class Files {
 public:
  virtual ~Files() = default;
  // Whether the program file exists with a length above 0.
  virtual bool ProgramFileExists(std::string_view name) = 0;
  // The whole program file; nothing when it is missing, not a regular file, empty, longer than
  // maxBytes or unreadable.
  virtual std::optional<std::vector<std::uint8_t>> ReadProgramFile(std::string_view name,
                                                                   std::size_t maxBytes) = 0;
  // An address of the program file that the desktop's opener understands.
  virtual std::string ProgramFileAddress(std::string_view name) = 0;
};

class Pictures {
 public:
  virtual ~Pictures() = default;
  // Decodes a JPEG, GIF or PNG file's bytes; nothing for broken or absurdly large pictures.
  virtual std::optional<Image> DecodePicture(std::span<const std::uint8_t> file) = 0;
};

class Text {
 public:
  virtual ~Text() = default;
  virtual TextImage RenderText(FontFace face, int pixelSize, std::string_view text) = 0;
};

class Audio {
 public:
  virtual ~Audio() = default;
  // Starts a RIFF WAVE held in memory at once and returns at once, cutting off the clip that
  // plays: that one fades out within 5 ms under the new one, so the cut does not click.
  // The bytes stay alive for the whole run.
  virtual void PlayWave(std::span<const std::uint8_t> wave) = 0;
  // Cuts off the clip that plays, fading it out within 5 ms.
  virtual void Silence() = 0;
};

// The first column of the frame's right margin: the game draws nothing from here to the frame's
// right edge (its play field ends here), so a note (Display::ShowNote) shown there covers none
// of the game.
inline constexpr int kNoteColumn = 487;

class Display {
 public:
  virtual ~Display() = default;
  // Shows the composed window frame; only the dirty rectangles need sending. Never waits for
  // vertical sync. It may return before the display has the pixels; they are there by the end of
  // the next sleep or wait (in a browser, at its next animation frame, when it paints). The frame
  // outlives the display and holds what was shown until the next Present, so a backend may
  // repaint from it instead of keeping a copy.
  virtual void Present(const Image& frame, std::span<const Rect> dirty) = 0;
  // Whether a frame presented now is seen: a watch that runs the game on to a later time says
  // no, and the frame need not be composed until it is seen again (composing changes nothing the
  // game does). Every display that shows what it is given says yes.
  virtual bool Shows() { return true; }
  // A short line of the program's own, shown beside the game and never over it, until the next
  // note; an empty one takes it away. It tells what the game cannot: that the recording stopped,
  // or (for a watch) the replay's pace and place. A window draws it in the frame's right margin,
  // from kNoteColumn on (in full screen across the bar beside the frame too), across when it fits
  // and down the margin when not; the page shows it over that margin. The frame the game
  // presents is never changed by it.
  virtual void ShowNote(std::string_view note) = 0;
};

class Desktop {
 public:
  virtual ~Desktop() = default;
  virtual void OpenAddress(std::string_view address) = 0;
  // The desktop's listing name of the window and its icon at every size there is (the bytes of
  // RGBA PNG files, smallest first); called once at start-up. Empty or broken ones are left out;
  // none leaves the desktop's default.
  virtual void SetWindowIdentity(std::string_view caption,
                                 std::span<const std::vector<std::uint8_t>> iconPngs) = 0;
  virtual void ShowWindow() = 0;
  // While a game is being played the screen stays on (no screensaver, no power saving); on the
  // attract screen and while a game is paused the desktop's own settings rule. A held game lets
  // the screen sleep whatever was asked.
  virtual void SetActivity(Activity activity) = 0;
};

// The services the game runs on, each a part of the backend that serves it. Cheap to copy: it
// only names the parts, which the backend owns.
struct Platform {
  Clock& clock;
  Keyboard& keys;
  EventQueue& events;
  Cursor& cursor;
  Files& files;
  Pictures& pictures;
  Text& text;
  Audio& audio;
  Display& display;
  Desktop& desktop;
};

// What a backend's creator returns: the owner of the parts, for as long as the game runs.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual Platform Services() = 0;
};

}  // namespace glumpo::platform
