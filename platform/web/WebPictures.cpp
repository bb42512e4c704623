// Pictures: the shared size probe refuses an absurd picture first; then the browser's own
// decoder (createImageBitmap) decodes it and a canvas gives its pixels back. A broken picture
// gives no picture.
#include <emscripten.h>

#include "platform/codecs/PictureSize.h"
#include "platform/web/WebParts.h"

namespace glumpo::web {
namespace {

// Writes width * height XRGB8888 pixels to `pixels`; returns 1 when the picture decoded to
// exactly that size, else 0.
EM_ASYNC_JS(int, web_decode_picture,
            (const std::uint8_t* file, int length, int width, int height, std::uint32_t* pixels),
            { return await Module.glumpo.decodePicture(file, length, width, height, pixels); });

}  // namespace

std::optional<platform::Image> WebPictures::DecodePicture(std::span<const std::uint8_t> file) {
  if (file.empty() || file.size() > codecs::kMaxPictureFileBytes ||
      !codecs::PictureSizeAcceptable(file))
    return std::nullopt;
  const std::optional<codecs::PictureHeader> header = codecs::ProbePicture(file);
  if (!header)
    return std::nullopt;
  platform::Image image;
  image.width = static_cast<int>(header->width);
  image.height = static_cast<int>(header->height);
  image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 0u);
  if (web_decode_picture(file.data(), static_cast<int>(file.size()), image.width, image.height,
                         image.pixels.data()) == 0)
    return std::nullopt;
  return image;
}

}  // namespace glumpo::web
