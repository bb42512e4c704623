// Label text: the font finder picks the file, SDL2_ttf rasterises one line of it.
#include "platform/sdl/SdlText.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/common/ProgramFiles.h"

namespace glumpo::sdl {

using platform::FontFace;

SdlText::SdlText(common::FileReport* report) : report_(report), ready_(TTF_Init() == 0) {}

SdlText::~SdlText() {
  fonts_.clear();
  streams_.clear();
  if (ready_)
    TTF_Quit();
}

TTF_Font* SdlText::Font(FontFace face, int pixelSize) {
  const auto key = std::make_pair(face, pixelSize);
  if (const auto found = fonts_.find(key); found != fonts_.end())
    return found->second.get();
  auto file = files_.find(face);
  if (file == files_.end()) {
    if (!finder_)
      finder_.emplace();
    file = files_.emplace(face, finder_->Find(face)).first;
  }
  FontHandle font;
  // SDL_ttf's default of 72 dpi makes its point size the em size in pixels.
  if (file->second) {
    if (SDL_RWops* stream = Stream(file->second->path)) {
      // SDL_ttf takes the font to begin where the stream stands, which another size's reads of
      // the same file have moved.
      SDL_RWseek(stream, 0, RW_SEEK_SET);
      font.reset(TTF_OpenFontIndexRW(stream, 0, pixelSize, file->second->index));
      if (!font && report_ != nullptr)
        report_->Failed(file->second->path, std::string("no font: ") + TTF_GetError());
    }
  }
  return fonts_.emplace(key, std::move(font)).first->second.get();
}

SDL_RWops* SdlText::Stream(const std::string& path) {
  if (const auto found = streams_.find(path); found != streams_.end())
    return found->second.get();
  // Opened here rather than by SDL_ttf, so a failure has the system's reason.
  StreamHandle stream;
  if (std::FILE* opened = std::fopen(path.c_str(), "rbe"))
    stream.reset(SDL_RWFromFP(opened, SDL_TRUE));
  else if (report_ != nullptr)
    report_->Failed(path, std::strerror(errno));
  return streams_.emplace(path, std::move(stream)).first->second.get();
}

platform::TextImage SdlText::RenderText(FontFace face, int pixelSize, std::string_view text) {
  platform::TextImage image;
  if (!ready_ || pixelSize <= 0)
    return image;
  TTF_Font* font = Font(face, pixelSize);
  if (font == nullptr)
    return image;
  image.ascent = TTF_FontAscent(font);
  if (text.empty()) {
    image.height = TTF_FontHeight(font);
    return image;
  }
  const std::string line(text);
  SurfaceHandle rendered(TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255}));
  if (!rendered)
    return platform::TextImage{};
  SurfaceHandle argb(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!argb || SDL_LockSurface(argb.get()) != 0)
    return platform::TextImage{};
  image.width = argb->w;
  image.height = argb->h;
  image.coverage.resize(static_cast<std::size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(argb->pixels) + static_cast<std::size_t>(y) * argb->pitch);
    for (int x = 0; x < image.width; ++x)
      image.coverage[static_cast<std::size_t>(y) * image.width + x] =
          static_cast<std::uint8_t>(row[x] >> 24);
  }
  SDL_UnlockSurface(argb.get());
  return image;
}

}  // namespace glumpo::sdl
