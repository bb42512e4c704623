// PNG output through libpng.
#include "tools/replay/PngWriter.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace glumpo::replay {

bool WritePng(const std::filesystem::path& file, const platform::Image& image) {
  if (image.width <= 0 || image.height <= 0) return false;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(file.c_str(), "wb"), std::fclose);
  if (!out) return false;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(static_cast<std::size_t>(image.width) * image.height * 3);
  for (std::size_t i = 0; i < image.pixels.size() && i * 3 + 2 < rgb.size(); ++i) {
    rgb[i * 3] = static_cast<png_byte>(image.pixels[i] >> 16);
    rgb[i * 3 + 1] = static_cast<png_byte>(image.pixels[i] >> 8);
    rgb[i * 3 + 2] = static_cast<png_byte>(image.pixels[i]);
  }
  const bool ok = png_image_write_to_stdio(&png, out.get(), 0, rgb.data(), 0, nullptr) != 0;
  png_image_free(&png);
  return ok;
}

}  // namespace glumpo::replay
