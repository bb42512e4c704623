// The window: creation, presenting dirty rectangles through the window surface, repaint, icon.
#include "platform/sdl/SdlWindow.h"

#include <png.h>

#include <algorithm>

namespace glumpo::sdl {
namespace {

// Icons larger than this are not icons; refusing them keeps a broken file from costing memory.
constexpr png_uint_32 kMaxIconSide = 512;

std::vector<std::uint8_t> ReadRgbaPng(const std::filesystem::path& file, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, file.c_str()) == 0)
    return {};
  if (image.width == 0 || image.height == 0 || image.width > kMaxIconSide ||
      image.height > kMaxIconSide) {
    png_image_free(&image);
    return {};
  }
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return {};
  }
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return pixels;
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(std::string& error) {
  WindowHandle window(SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       kWindowWidth, kWindowHeight,
                                       SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS));
  if (!window) {
    error = SDL_GetError();
    return nullptr;
  }
  return std::make_unique<SdlWindow>(std::move(window));
}

SdlWindow::SdlWindow(WindowHandle window)
    : window_(std::move(window)),
      shown_(static_cast<std::size_t>(kWindowWidth) * kWindowHeight, 0) {}

bool SdlWindow::CopyToSurface(SDL_Surface* surface, const SDL_Rect& rect) const {
  if (rect.x + rect.w > surface->w || rect.y + rect.h > surface->h)
    return false;
  const bool lock = SDL_MUSTLOCK(surface);
  if (lock && SDL_LockSurface(surface) != 0)
    return false;
  const std::uint32_t* source =
      shown_.data() + static_cast<std::size_t>(rect.y) * kWindowWidth + rect.x;
  auto* target = static_cast<std::uint8_t*>(surface->pixels) +
                 static_cast<std::size_t>(rect.y) * surface->pitch +
                 static_cast<std::size_t>(rect.x) * surface->format->BytesPerPixel;
  // Same format (the usual case on X11) is a plain row copy inside SDL.
  const bool done =
      SDL_ConvertPixels(rect.w, rect.h, SDL_PIXELFORMAT_RGB888, source, kWindowWidth * 4,
                        surface->format->format, target, surface->pitch) == 0;
  if (lock)
    SDL_UnlockSurface(surface);
  return done;
}

void SdlWindow::Present(const platform::Image& frame, std::span<const platform::Rect> dirty) {
  const int width = std::min(frame.width, kWindowWidth);
  const int height = std::min(frame.height, kWindowHeight);
  if (frame.pixels.size() <
      static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(std::max(frame.height, 0)))
    return;
  std::vector<SDL_Rect> rects;
  rects.reserve(dirty.size());
  for (const platform::Rect& r : dirty) {
    const int x0 = std::max(r.x, 0);
    const int y0 = std::max(r.y, 0);
    const int x1 = std::min(r.x + r.w, width);
    const int y1 = std::min(r.y + r.h, height);
    if (x0 >= x1 || y0 >= y1)
      continue;
    for (int y = y0; y < y1; ++y) {
      const auto from = frame.pixels.begin() + static_cast<std::ptrdiff_t>(y) * frame.width;
      std::copy(from + x0, from + x1,
                shown_.begin() + static_cast<std::ptrdiff_t>(y) * kWindowWidth + x0);
    }
    rects.push_back(SDL_Rect{x0, y0, x1 - x0, y1 - y0});
  }
  if (rects.empty())
    return;

  SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
  bool sent = surface != nullptr;
  for (const SDL_Rect& rect : rects)
    sent = sent && CopyToSurface(surface, rect);
  sent = sent && SDL_UpdateWindowSurfaceRects(window_.get(), rects.data(),
                                              static_cast<int>(rects.size())) == 0;
  // A surface that went invalid (the window changed under us) is fetched anew and filled whole.
  if (!sent)
    RepaintAll();
}

void SdlWindow::RepaintAll() {
  SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
  if (surface == nullptr)
    return;
  const SDL_Rect all{0, 0, std::min(surface->w, kWindowWidth), std::min(surface->h, kWindowHeight)};
  if (all.w <= 0 || all.h <= 0)
    return;
  if (CopyToSurface(surface, all))
    SDL_UpdateWindowSurface(window_.get());
}

void SdlWindow::SetIdentity(std::string_view caption, const std::filesystem::path& iconPng) {
  SDL_SetWindowTitle(window_.get(), std::string(caption).c_str());
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels = ReadRgbaPng(iconPng, width, height);
  if (pixels.empty())
    return;
  SurfaceHandle icon(SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, width * 4,
                                                        SDL_PIXELFORMAT_RGBA32));
  if (icon)
    SDL_SetWindowIcon(window_.get(), icon.get());
}

void SdlWindow::Show() {
  SDL_ShowWindow(window_.get());
  SDL_RaiseWindow(window_.get());
  RepaintAll();
}

}  // namespace glumpo::sdl
