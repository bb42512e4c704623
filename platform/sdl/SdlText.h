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

namespace glumpo::sdl {

class SdlText final : public platform::Text {
 public:
  SdlText();
  ~SdlText();
  SdlText(const SdlText&) = delete;
  SdlText& operator=(const SdlText&) = delete;

  // White text rendered blended; its alpha is the coverage. Empty when no font can be had.
  platform::TextImage RenderText(platform::FontFace face, int pixelSize,
                                 std::string_view text) override;

 private:
  TTF_Font* Font(platform::FontFace face, int pixelSize);

  bool ready_ = false;
  std::optional<FontFinder> finder_;  // made on the first text, so a run without text never asks
  std::map<platform::FontFace, std::optional<FontFile>> files_;
  // Each (face, size) is opened once; a failed open is remembered as an empty handle.
  std::map<std::pair<platform::FontFace, int>, FontHandle> fonts_;
};

}  // namespace glumpo::sdl
