// Text for the labels: font files from the font finder, rasterised by SDL2_ttf.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/Platform.h"
#include "platform/sdl/FontFinder.h"
#include "platform/sdl/SdlHandles.h"

namespace glumpo::common {
class FileReport;
}

namespace glumpo::sdl {

class SdlText final : public platform::Text {
 public:
  // With a report, a font file that cannot be opened is named there.
  explicit SdlText(common::FileReport* report = nullptr);
  ~SdlText();
  SdlText(const SdlText&) = delete;
  SdlText& operator=(const SdlText&) = delete;

  // White text rendered blended; its alpha is the coverage. Empty when no font can be had.
  platform::TextImage RenderText(platform::FontFace face, int pixelSize,
                                 std::string_view text) override;

 private:
  TTF_Font* Font(platform::FontFace face, int pixelSize);
  // The open font file of that path, shared by its every size; nothing when it cannot be opened.
  SDL_RWops* Stream(const std::string& path);

  common::FileReport* report_;
  bool ready_ = false;
  std::optional<FontFinder> finder_;  // made on the first text, so a run without text never asks
  std::map<platform::FontFace, std::optional<FontFile>> files_;
  // One descriptor per font file, whatever the sizes: SDL_ttf seeks before every read, so the
  // fonts of one file can share its stream. Declared before the fonts, which go first.
  std::map<std::string, StreamHandle> streams_;
  // Each (face, size) is opened once; a failed open is remembered as an empty handle.
  std::map<std::pair<platform::FontFace, int>, FontHandle> fonts_;
};

}  // namespace glumpo::sdl
