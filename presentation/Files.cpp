// Picture loading from the program folder, through the platform's file service.
#include "presentation/GameView.h"

namespace glumpo::presentation {
namespace {

// Larger files are not pictures the game could use.
constexpr std::size_t kMaxPictureFileBytes = 64u << 20;

}  // namespace

bool LoadPicture(GameView& v, PictureBox& box, const std::string& name, bool resize) {
  const std::optional<std::vector<std::uint8_t>> file =
      v.Os.files.ReadProgramFile(name, kMaxPictureFileBytes);
  if (!file) {
    return false;
  }
  std::optional<platform::Image> picture = v.Os.pictures.DecodePicture(*file);
  if (!picture) {
    return false;
  }
  box.image.Assign(*picture, box.background, resize);
  box.picture = std::move(picture);
  v.Win.Invalidate(box);
  return true;
}

}  // namespace glumpo::presentation
