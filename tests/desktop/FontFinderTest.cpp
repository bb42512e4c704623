// The font finder: a known installed file wins without starting fontconfig; where none of a
// face's known files is installed, fontconfig's match is taken. And the label text drawn from
// those files: each size the same, whichever was opened first.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/FontFinder.h"
#include "platform/sdl/SdlPlatform.h"

namespace glumpo {
namespace {

using platform::FontFace;

struct FinderCase {
  const char* name;
  std::vector<const char*> installed;  // of the table's files a.ttf, b.ttf, folder
  FontFace face;
  const char* found;  // the table's file taken, or nullptr for fontconfig's answer
};

void PrintTo(const FinderCase& c, std::ostream* os) {
  *os << c.name;
}

// An empty folder for one test.
class FontFinderTable : public ::testing::TestWithParam<FinderCase> {
 protected:
  FontFinderTable()
      : folder_(std::filesystem::temp_directory_path() /
                ("glumpo-fonts-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  ~FontFinderTable() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
};

TEST_P(FontFinderTable, TakesTheFirstInstalledKnownFileElseFontconfig) {
  const FinderCase& c = GetParam();
  const std::string a = (folder_ / "a.ttf").string();
  const std::string b = (folder_ / "b.ttf").string();
  const std::string dir = (folder_ / "folder").string();
  for (const std::string name : c.installed) {
    if (name == "folder")
      std::filesystem::create_directory(dir);
    else
      std::ofstream(folder_ / name) << "font";
  }
  const sdl::KnownFont table[] = {{FontFace::kArialBlack, dir.c_str(), "Folder"},
                                  {FontFace::kArialBlack, a.c_str(), "A Bold"},
                                  {FontFace::kArialBlack, b.c_str(), "B Black"},
                                  {FontFace::kTahoma, b.c_str(), "B Regular"}};
  const sdl::FontFinder finder(table);
  const std::optional<sdl::FontFile> file = finder.Find(c.face);
  ASSERT_TRUE(file.has_value());
  if (c.found != nullptr) {
    EXPECT_EQ(file->path, (folder_ / c.found).string());
    EXPECT_FALSE(finder.AskedFontconfig());
  } else {
    EXPECT_TRUE(finder.AskedFontconfig());
    EXPECT_NE(file->path.find("/usr/"), std::string::npos) << file->path;
    EXPECT_TRUE(std::filesystem::is_regular_file(file->path)) << file->path;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, FontFinderTable,
    ::testing::Values(
        FinderCase{"FirstOfTwo", {"a.ttf", "b.ttf"}, FontFace::kArialBlack, "a.ttf"},
        FinderCase{"SecondWhenFirstMissing", {"b.ttf"}, FontFace::kArialBlack, "b.ttf"},
        FinderCase{"AFolderIsNoFont", {"folder", "b.ttf"}, FontFace::kArialBlack, "b.ttf"},
        FinderCase{"OnlyTheFacesOwnRows", {"b.ttf"}, FontFace::kTahoma, "b.ttf"},
        FinderCase{"NoneInstalled", {}, FontFace::kArialBlack, nullptr},
        FinderCase{"NoRowForTheFace", {"a.ttf", "b.ttf"}, FontFace::kDefault, nullptr}),
    [](const ::testing::TestParamInfo<FinderCase>& info) { return info.param.name; });

// With the packages the game installs, its three faces come from known files, never fontconfig.
TEST(FontFinderTest, TheGamesPackagesNeedNoFontconfig) {
  if (!std::filesystem::exists("/usr/share/wine/fonts/tahoma.ttf") ||
      !std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
    GTEST_SKIP() << "fonts-wine or fonts-dejavu-core is not installed";
  const sdl::FontFinder finder;
  for (const FontFace face : {FontFace::kArialBlack, FontFace::kTahoma, FontFace::kDefault})
    EXPECT_TRUE(finder.Find(face).has_value());
  EXPECT_FALSE(finder.AskedFontconfig());
}

// The fonts of one file share its stream: a size opened after another draws as it would first.
TEST(SdlTextTest, ASizeDrawsTheSameWhateverWasDrawnBefore) {
  const std::string_view line = "(5) Insert Coin   (1) 1 Play   (2) 2 Play";
  for (const FontFace face : {FontFace::kArialBlack, FontFace::kTahoma, FontFace::kDefault}) {
    const std::unique_ptr<platform::Text> first = sdl::CreateTextRenderer();
    const std::unique_ptr<platform::Text> later = sdl::CreateTextRenderer();
    const platform::TextImage alone = first->RenderText(face, 11, line);
    if (alone.width == 0)
      GTEST_SKIP() << "no font for the face";
    later->RenderText(face, 24, "READY!");
    later->RenderText(face, 12, "REPLAY 1x 0:00 / 0:30");
    const platform::TextImage after = later->RenderText(face, 11, line);
    EXPECT_EQ(after.width, alone.width);
    EXPECT_EQ(after.height, alone.height);
    EXPECT_TRUE(after.coverage == alone.coverage) << "face " << static_cast<int>(face);
  }
}

}  // namespace
}  // namespace glumpo
