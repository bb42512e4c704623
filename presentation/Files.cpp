// The program folder's files: case-blind names, the existence test and picture loading.
#include <algorithm>
#include <cctype>
#include <system_error>

#include "presentation/GameView.h"

namespace glumpo::presentation {
namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

std::filesystem::path ProgramFile(const GameView& v, const std::string& name) {
  std::error_code ec;
  const std::filesystem::path exact = v.ProgramFolder / name;
  if (std::filesystem::exists(exact, ec)) {
    return exact;
  }
  const std::string wanted = Lower(name);
  for (std::filesystem::directory_iterator it(v.ProgramFolder, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (Lower(it->path().filename().string()) == wanted) {
      return it->path();
    }
  }
  return exact;
}

bool FileExists(const std::filesystem::path& file) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  return !ec && size > 0;
}

bool LoadPicture(GameView& v, PictureBox& box, const std::string& name, bool resize) {
  std::optional<platform::Image> picture = v.Os.DecodePicture(ProgramFile(v, name));
  if (!picture) {
    return false;
  }
  box.image.Assign(*picture, box.background, resize);
  box.picture = std::move(picture);
  v.Win.Invalidate(box);
  return true;
}

}  // namespace glumpo::presentation
