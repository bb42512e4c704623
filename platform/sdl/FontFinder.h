// Where the label fonts' files are: the known files of Debian's font packages first, fontconfig
// only where none of them is installed.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/Platform.h"

namespace glumpo::sdl {

struct FontFile {
  std::string path;
  int index = 0;            // face within a collection
  std::string description;  // family and style, for reports
};

// A file tried for a face before fontconfig is asked, in the order of a table.
struct KnownFont {
  platform::FontFace face;
  const char* path;
  const char* description;
};

// The faces themselves where Debian's packages install them, then the stand-ins of the packages
// the game depends on and recommends (fonts-dejavu-core, fonts-wine).
std::span<const KnownFont> DebianFonts();

// Fontconfig's best installed match for a face: a heavy sans for Arial Black, Tahoma (wine ships
// one outside fontconfig's folders), any sans for the default. Nothing when no font is installed.
// Fontconfig's start reads its whole configuration, several milliseconds, so it is asked only when
// no known file of the face is installed, and then once for the run.
class FontFinder {
 public:
  explicit FontFinder(std::span<const KnownFont> known = DebianFonts());
  ~FontFinder();
  FontFinder(const FontFinder&) = delete;
  FontFinder& operator=(const FontFinder&) = delete;

  std::optional<FontFile> Find(platform::FontFace face) const;
  // Whether fontconfig had to be started.
  bool AskedFontconfig() const { return fontconfig_ != nullptr; }

 private:
  class Fontconfig;
  std::span<const KnownFont> known_;
  mutable std::unique_ptr<Fontconfig> fontconfig_;
};

}  // namespace glumpo::sdl
