// The label fonts' files: a short table of known files, then fontconfig's match. Fontconfig is
// loaded only when it is asked, which a system with the known files never does.
#include "platform/sdl/FontFinder.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <system_error>

#include "platform/common/SharedLibrary.h"

namespace glumpo::sdl {
namespace {

using platform::FontFace;

#define GLUMPO_FIND(library, function) library.Find<decltype(function)>(#function)

struct FontconfigLibrary {
  decltype(&FcInitLoadConfigAndFonts) InitLoadConfigAndFonts;
  decltype(&FcConfigAppFontAddDir) ConfigAppFontAddDir;
  decltype(&FcConfigDestroy) ConfigDestroy;
  decltype(&FcConfigSubstitute) ConfigSubstitute;
  decltype(&FcDefaultSubstitute) DefaultSubstitute;
  decltype(&FcFontMatch) FontMatch;
  decltype(&FcPatternCreate) PatternCreate;
  decltype(&FcPatternDestroy) PatternDestroy;
  decltype(&FcPatternAddString) PatternAddString;
  decltype(&FcPatternAddInteger) PatternAddInteger;
  decltype(&FcPatternAddBool) PatternAddBool;
  decltype(&FcPatternGetString) PatternGetString;
  decltype(&FcPatternGetInteger) PatternGetInteger;
  bool ok = false;  // every function was found
};

const FontconfigLibrary& Fc() {
  static const FontconfigLibrary library = [] {
    common::SharedLibrary so(GLUMPO_FONTCONFIG_SONAME);
    FontconfigLibrary l{
        GLUMPO_FIND(so, FcInitLoadConfigAndFonts), GLUMPO_FIND(so, FcConfigAppFontAddDir),
        GLUMPO_FIND(so, FcConfigDestroy),          GLUMPO_FIND(so, FcConfigSubstitute),
        GLUMPO_FIND(so, FcDefaultSubstitute),      GLUMPO_FIND(so, FcFontMatch),
        GLUMPO_FIND(so, FcPatternCreate),          GLUMPO_FIND(so, FcPatternDestroy),
        GLUMPO_FIND(so, FcPatternAddString),       GLUMPO_FIND(so, FcPatternAddInteger),
        GLUMPO_FIND(so, FcPatternAddBool),         GLUMPO_FIND(so, FcPatternGetString),
        GLUMPO_FIND(so, FcPatternGetInteger)};
    l.ok = so.Error().empty();
    return l;
  }();
  return library;
}

#undef GLUMPO_FIND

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
  void operator()(FcPattern* pattern) const { Fc().PatternDestroy(pattern); }
};
using PatternHandle = std::unique_ptr<FcPattern, PatternDeleter>;

PatternHandle Request(FontFace face) {
  const FontconfigLibrary& fc = Fc();
  PatternHandle pattern(fc.PatternCreate());
  if (!pattern)
    return pattern;
  const auto addFamily = [&](const char* family) {
    fc.PatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  };
  switch (face) {
    case FontFace::kArialBlack:
      addFamily("Arial Black");
      fc.PatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_BLACK);
      break;
    case FontFace::kTahoma:
      addFamily("Tahoma");
      fc.PatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_REGULAR);
      break;
    case FontFace::kDefault:
      addFamily("sans-serif");
      fc.PatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_REGULAR);
      break;
  }
  fc.PatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
  fc.PatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  return pattern;
}

std::string StringOf(FcPattern* pattern, const char* object) {
  FcChar8* value = nullptr;
  if (Fc().PatternGetString(pattern, object, 0, &value) != FcResultMatch || value == nullptr)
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
  // No library, no fonts: the text is left out, as without any font installed.
  Fontconfig() : config_(Fc().ok ? Fc().InitLoadConfigAndFonts() : nullptr) {
    if (config_)
      Fc().ConfigAppFontAddDir(config_, reinterpret_cast<const FcChar8*>(kExtraFontFolder));
  }
  ~Fontconfig() {
    if (config_)
      Fc().ConfigDestroy(config_);
  }
  Fontconfig(const Fontconfig&) = delete;
  Fontconfig& operator=(const Fontconfig&) = delete;

  std::optional<FontFile> Find(FontFace face) const {
    if (!config_)
      return std::nullopt;
    PatternHandle pattern = Request(face);
    if (!pattern)
      return std::nullopt;
    const FontconfigLibrary& fc = Fc();
    fc.ConfigSubstitute(config_, pattern.get(), FcMatchPattern);
    fc.DefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    PatternHandle match(fc.FontMatch(config_, pattern.get(), &result));
    if (!match || result != FcResultMatch)
      return std::nullopt;
    FontFile file;
    file.path = StringOf(match.get(), FC_FILE);
    if (file.path.empty())
      return std::nullopt;
    fc.PatternGetInteger(match.get(), FC_INDEX, 0, &file.index);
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
