// Picture loading from the program folder, through the platform's file service.
#include "presentation/GameView.h"

namespace glumpo::presentation {
namespace {

// Larger files are not pictures the game could use.
constexpr std::size_t kMaxPictureFileBytes = 64u << 20;

}  // namespace

std::optional<platform::Image> LoadPicture(GameView& v, PictureBox& box, const std::string& name,
                                           bool resize) {
  std::optional<platform::Image> picture;
  {
    // The file's bytes go as soon as they are decoded.
    const std::optional<std::vector<std::uint8_t>> file =
        v.Os.files.ReadProgramFile(name, kMaxPictureFileBytes);
    if (!file) {
      return std::nullopt;
    }
    picture = v.Os.pictures.DecodePicture(*file);
  }
  if (!picture) {
    return std::nullopt;
  }
  box.image.Assign(*picture, box.background, resize);
  box.pictureLoaded = true;
  v.Win.Invalidate(box);
  return picture;
}

}  // namespace glumpo::presentation
