// The table of outputs: the sprite sheet, the nine maze pictures and the icons.
#include "tools/artgen/Outputs.h"

#include <array>

#include "tools/artgen/Icons.h"
#include "tools/artgen/MazeThemes.h"
#include "tools/artgen/SpriteSheet.h"

namespace glumpo::artgen {
namespace {

// Quality 100 and full chroma keep masks and pictures within a level or two of what was drawn.
constexpr int kSheetQuality = 100;
constexpr int kLevelQuality = 95;

Bytes Jpeg(const Bitmap& picture, int quality) {
  return encoders::EncodeJpeg(encoders::FromArgb(picture.width, picture.height, picture.argb, encoders::Layout::kRgb),
                              {.quality = quality, .optimise = true});
}

template <int kTheme>
Bytes Level() { return Jpeg(DrawLevelPicture(kTheme), kLevelQuality); }

template <int kSize>
Bytes Icon() {
  const Bitmap icon = DrawIcon(kSize);
  return encoders::EncodePng(encoders::FromArgb(icon.width, icon.height, icon.argb, encoders::Layout::kRgba),
                             {.srgb = true});
}

Bytes Sheet() { return Jpeg(DrawSpriteSheet(), kSheetQuality); }

Bytes Classic() {
  const Bitmap picture = DrawClassicPicture();
  const auto palette = ClassicPalette();
  const std::vector<std::uint8_t> indices = encoders::NearestIndices(picture.argb, palette);
  const encoders::GifFrame frame{.width = picture.width, .height = picture.height, .indices = indices};
  return encoders::EncodeGif({.width = picture.width, .height = picture.height, .palette = palette}, {&frame, 1});
}

constexpr std::array kOutputs = {
    Output{"glumpopics.jpg", Sheet},     Output{"level1.jpg", Level<1>},
    Output{"level2.jpg", Level<2>},      Output{"level3.jpg", Level<3>},
    Output{"level4.jpg", Level<4>},      Output{"level5.jpg", Level<5>},
    Output{"level6.jpg", Level<6>},      Output{"level7.jpg", Level<7>},
    Output{"level8.jpg", Level<8>},      Output{"levelold.gif", Classic},
    Output{"glumpo-16.png", Icon<16>},   Output{"glumpo-24.png", Icon<24>},
    Output{"glumpo-32.png", Icon<32>},   Output{"glumpo-48.png", Icon<48>},
    Output{"glumpo-64.png", Icon<64>},   Output{"glumpo-128.png", Icon<128>},
    Output{"glumpo-192.png", Icon<192>}, Output{"glumpo-256.png", Icon<256>},
    Output{"glumpo-512.png", Icon<512>},
};

}  // namespace

std::span<const Output> AllOutputs() { return kOutputs; }

bool WriteOutput(std::string_view name, const std::filesystem::path& folder) {
  for (const Output& output : kOutputs) {
    if (output.name != name) continue;
    const Bytes bytes = output.make();
    return !bytes.empty() && encoders::WriteBytes(folder / output.name, bytes);
  }
  return false;
}

}  // namespace glumpo::artgen
