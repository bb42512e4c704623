// The one window of the game: a borderless 527 x 600 SDL window drawn through its window surface.
#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"
#include "platform/sdl/SdlHandles.h"

namespace glumpo::sdl {

inline constexpr int kWindowWidth = 527;
inline constexpr int kWindowHeight = 600;

class SdlWindow {
 public:
  // Creates the window hidden and black; nothing and a reason in `error` when SDL refuses.
  static std::unique_ptr<SdlWindow> Open(std::string& error);
  explicit SdlWindow(WindowHandle window);

  // Copies the dirty rectangles of the frame into the window and sends only them.
  void Present(const platform::Image& frame, std::span<const platform::Rect> dirty);
  // Sends the whole last frame again, for an exposure.
  void RepaintAll();
  void SetIdentity(std::string_view caption, const std::filesystem::path& iconPng);
  void Show();

 private:
  // Copies one rectangle (already clipped) of the kept frame into the window surface.
  bool CopyToSurface(SDL_Surface* surface, const SDL_Rect& rect) const;

  WindowHandle window_;
  // The frame as last presented, so the backend can repaint an exposed window by itself.
  std::vector<std::uint32_t> shown_;
};

}  // namespace glumpo::sdl
