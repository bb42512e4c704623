// The label fonts' files: a short table of known files, then fontconfig's match.
#include "platform/sdl/FontFinder.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <system_error>

namespace glumpo::sdl {
namespace {

using platform::FontFace;

constexpr KnownFont kDebianFonts[] = {
    {FontFace::kArialBlack, "/usr/share/fonts/truetype/msttcorefonts/Arial_Black.ttf",
     "Arial Black Regular"},
    // Where the face itself is missing, the heaviest weight of the stand-in comes closest.
    {FontFace::kArialBlack, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
     "DejaVu Sans Bold"},
    {FontFace::kTahoma, "/usr/share/wine/fonts/tahoma.ttf", "Tahoma Regular"},
    {FontFace::kDefault, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "DejaVu Sans Book"},
};

// Wine's fonts (among them a Tahoma) live outside fontconfig's usual folders.
constexpr const char* kExtraFontFolder = "/usr/share/wine/fonts";

struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternHandle = std::unique_ptr<FcPattern, PatternDeleter>;

PatternHandle Request(FontFace face) {
  PatternHandle pattern(FcPatternCreate());
  if (!pattern)
    return pattern;
  const auto addFamily = [&](const char* family) {
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  };
  switch (face) {
    case FontFace::kArialBlack:
      addFamily("Arial Black");
      FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_BLACK);
      break;
    case FontFace::kTahoma:
      addFamily("Tahoma");
      FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_REGULAR);
      break;
    case FontFace::kDefault:
      addFamily("sans-serif");
      FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_REGULAR);
      break;
  }
  FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  return pattern;
}

std::string StringOf(FcPattern* pattern, const char* object) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || value == nullptr)
    return {};
  return reinterpret_cast<const char*>(value);
}

bool Installed(const char* path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

std::span<const KnownFont> DebianFonts() {
  return kDebianFonts;
}

class FontFinder::Fontconfig {
 public:
  Fontconfig() : config_(FcInitLoadConfigAndFonts()) {
    if (config_)
      FcConfigAppFontAddDir(config_, reinterpret_cast<const FcChar8*>(kExtraFontFolder));
  }
  ~Fontconfig() {
    if (config_)
      FcConfigDestroy(config_);
  }
  Fontconfig(const Fontconfig&) = delete;
  Fontconfig& operator=(const Fontconfig&) = delete;

  std::optional<FontFile> Find(FontFace face) const {
    if (!config_)
      return std::nullopt;
    PatternHandle pattern = Request(face);
    if (!pattern)
      return std::nullopt;
    FcConfigSubstitute(config_, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    PatternHandle match(FcFontMatch(config_, pattern.get(), &result));
    if (!match || result != FcResultMatch)
      return std::nullopt;
    FontFile file;
    file.path = StringOf(match.get(), FC_FILE);
    if (file.path.empty())
      return std::nullopt;
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &file.index);
    file.description = StringOf(match.get(), FC_FAMILY) + " " + StringOf(match.get(), FC_STYLE);
    return file;
  }

 private:
  FcConfig* config_;
};

FontFinder::FontFinder(std::span<const KnownFont> known) : known_(known) {}

FontFinder::~FontFinder() = default;

std::optional<FontFile> FontFinder::Find(FontFace face) const {
  for (const KnownFont& font : known_)
    if (font.face == face && Installed(font.path))
      return FontFile{font.path, 0, font.description};
  if (!fontconfig_)
    fontconfig_ = std::make_unique<Fontconfig>();
  return fontconfig_->Find(face);
}

}  // namespace glumpo::sdl
