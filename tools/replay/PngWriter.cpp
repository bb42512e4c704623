// PNG output through the project's picture encoders.
#include "tools/replay/PngWriter.h"

#include "tools/encoders/Encoders.h"

namespace glumpo::replay {

bool WritePng(const std::filesystem::path& file, const platform::Image& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * image.height)
    return false;
  return encoders::WriteBytes(
      file, encoders::EncodePng(encoders::FromArgb(image.width, image.height, image.pixels,
                                                   encoders::Layout::kRgb),
                                {}));
}

}  // namespace glumpo::replay
