// A whole one-player game over program folders in which one artwork file is broken: missing,
// empty, cut short, noise, another format under its name, tiny, absurdly large, a folder,
// unreadable, a FIFO or a link to /dev/zero; and the icon and the help page as a FIFO or
// /dev/zero. The game must play on with what it has and keep the images it had.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/codecs/PictureDecoder.h"
#include "tests/unit/TestGame.h"
#include "tools/encoders/Encoders.h"

namespace glumpo {
namespace {

namespace fs = std::filesystem;
using namespace platform::vk;
using Bytes = std::vector<std::uint8_t>;

enum class Breakage {
  kMissing,
  kEmpty,
  kTruncated,
  kRandomBytes,
  kPngInside,
  kGifInside,
  kJpegInside,
  kOnePixel,
  kHuge,
  kFolder,
  kUnreadable,
  kFifo,     // a reader that opens it plainly waits for a writer forever
  kDevZero,  // a link to /dev/zero: endless bytes, and no size to say so
};

const char* Name(Breakage b) {
  switch (b) {
    case Breakage::kMissing:
      return "Missing";
    case Breakage::kEmpty:
      return "Empty";
    case Breakage::kTruncated:
      return "Truncated";
    case Breakage::kRandomBytes:
      return "RandomBytes";
    case Breakage::kPngInside:
      return "PngInside";
    case Breakage::kGifInside:
      return "GifInside";
    case Breakage::kJpegInside:
      return "JpegInside";
    case Breakage::kOnePixel:
      return "OnePixel";
    case Breakage::kHuge:
      return "Huge";
    case Breakage::kFolder:
      return "Folder";
    case Breakage::kUnreadable:
      return "Unreadable";
    case Breakage::kFifo:
      return "Fifo";
    case Breakage::kDevZero:
      return "DevZero";
  }
  return "?";
}

// Whether the decoder makes a picture of the broken file: only the well-formed ones decode,
// whatever their name says.
bool Decodes(Breakage b) {
  return b == Breakage::kPngInside || b == Breakage::kGifInside || b == Breakage::kJpegInside ||
         b == Breakage::kOnePixel;
}

struct Case {
  std::string file;
  Breakage breakage;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.file << " " << Name(c.breakage);
}

std::vector<Case> AllCases() {
  std::vector<Case> cases;
  for (const std::string file : {"glumpopics.jpg", "level1.jpg", "level2.jpg", "levelold.gif"}) {
    const bool gif = file.ends_with(".gif");
    for (const Breakage b :
         {Breakage::kMissing, Breakage::kEmpty, Breakage::kTruncated, Breakage::kRandomBytes,
          Breakage::kPngInside, gif ? Breakage::kJpegInside : Breakage::kGifInside,
          Breakage::kOnePixel, Breakage::kHuge, Breakage::kFolder, Breakage::kUnreadable,
          Breakage::kFifo, Breakage::kDevZero}) {
      cases.push_back({file, b});
    }
  }
  for (const std::string file : {"glumpo-32.png", "how-to-play.html"}) {
    for (const Breakage b : {Breakage::kFifo, Breakage::kDevZero})
      cases.push_back({file, b});
  }
  return cases;
}

Bytes ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& file, const Bytes& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// The JPEG's frame header claims 20000 x 20000; the GIF's logical screen and first image too.
Bytes DeclareHuge(Bytes bytes, bool gif) {
  constexpr int kSide = 20000;
  auto put16 = [&](std::size_t at, bool bigEndian) {
    bytes[at] = static_cast<std::uint8_t>(bigEndian ? kSide >> 8 : kSide & 0xFF);
    bytes[at + 1] = static_cast<std::uint8_t>(bigEndian ? kSide & 0xFF : kSide >> 8);
  };
  if (gif) {
    put16(6, false);
    put16(8, false);
    return bytes;
  }
  // Walk the markers to the first start-of-frame: FF Cn, length, precision, height, width.
  std::size_t at = 2;
  while (at + 9 < bytes.size() && bytes[at] == 0xFF) {
    const int marker = bytes[at + 1];
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      put16(at + 5, true);
      put16(at + 7, true);
      return bytes;
    }
    at += 2 + static_cast<std::size_t>((bytes[at + 2] << 8) | bytes[at + 3]);
  }
  ADD_FAILURE() << "no frame header found";
  return bytes;
}

Bytes OnePixel(bool gif) {
  if (gif) {
    const std::uint8_t index = 0;
    const std::uint32_t palette[2] = {0xFF8000, 0x000000};
    const encoders::GifFrame frame{.width = 1, .height = 1, .indices = {&index, 1}};
    return encoders::EncodeGif({.width = 1, .height = 1, .palette = palette}, {&frame, 1});
  }
  const std::uint8_t orange[3] = {255, 128, 0};
  return encoders::EncodeJpeg({1, 1, 3, {orange, orange + 3}}, {.quality = 90});
}

// Every pass of the play loop, and what the surfaces held when play began.
struct Watcher : play::PlayObserver {
  explicit Watcher(frontend::Game& game) : g(game) {}
  void OnPlayEntered() override {
    ++entries;
    if (entries == 1 && clearFirstLevel) {
      // The next level's picture is the one under test: empty the board so the first pass
      // clears the level.
      for (auto& row : g.Maze) {
        for (model::MazeCell& cell : row) {
          if (cell.Content > 0)
            cell.Content = model::kEmpty;
        }
      }
      g.Player.DotsLeft = 0;
    }
    if (entries == (clearFirstLevel ? 2 : 1)) {
      level = g.Player.Level;
      enhanced = g.Settings.Enhanced;
      tiles = g.Tiles();
      picture = g.Picture();
    }
  }
  void OnPass(const play::PassKeys&, play::PassEnd end) override {
    ++passes;
    catches += end == play::PassEnd::kCaught;
  }
  frontend::Game& g;
  bool clearFirstLevel = false;
  int entries = 0;
  long passes = 0;
  int catches = 0;
  int level = 0;
  model::Flag enhanced = 0;
  presentation::Surface tiles, picture;
};

// The surface as a picture box shows a picture assigned to it at its own size.
presentation::Surface Shown(const presentation::PictureBox& box, const platform::Image& picture,
                            bool resize) {
  presentation::Surface s(box.image.Width(), box.image.Height(), box.background);
  s.Assign(picture, box.background, resize);
  return s;
}

// The box's plain fill at its first size.
presentation::Surface Blank(const presentation::PictureBox& box) {
  return presentation::Surface(box.rect.w, box.rect.h, box.background);
}

bool Same(const presentation::Surface& a, const presentation::Surface& b) {
  return a.Width() == b.Width() && a.Height() == b.Height() && a.Pixels() == b.Pixels();
}

class BrokenArtworkTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    for (const fs::directory_entry& e : fs::directory_iterator(testing::BuildFolder())) {
      const std::string ext = e.path().extension().string();
      if (e.is_regular_file() && (ext == ".jpg" || ext == ".gif" || ext == ".png")) {
        fs::copy_file(e.path(), folder_.Path() / e.path().filename());
      }
    }
    ASSERT_TRUE(fs::exists(folder_.Path() / "level1.jpg")) << "build the artwork first";
  }
  void TearDown() override {
    // chmod 000 files must still be removable with the folder. Only those: a link would lead
    // the change to what it names (/dev/zero).
    if (GetParam().breakage != Breakage::kUnreadable)
      return;
    std::error_code ec;
    fs::permissions(Broken(), fs::perms::owner_all, ec);
  }

  fs::path Good(const std::string& name) const { return testing::BuildFolder() / name; }
  fs::path Broken() const { return folder_.Path() / GetParam().file; }

  void Break() {
    const Case& c = GetParam();
    const fs::path target = Broken();
    const bool gif = c.file.ends_with(".gif");
    const Bytes good = fs::exists(Good(c.file)) ? ReadAll(Good(c.file)) : Bytes{};
    fs::remove(target);
    switch (c.breakage) {
      case Breakage::kMissing:
        break;
      case Breakage::kEmpty:
        WriteAll(target, {});
        break;
      case Breakage::kTruncated:
        WriteAll(target,
                 Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)));
        break;
      case Breakage::kRandomBytes: {
        std::mt19937 random(static_cast<std::uint32_t>(std::hash<std::string>{}(c.file) & 0xFFFF));
        Bytes noise(4096);
        for (std::uint8_t& b : noise)
          b = static_cast<std::uint8_t>(random());
        noise[0] = 0x00;  // not the start of any picture format
        WriteAll(target, noise);
        break;
      }
      case Breakage::kPngInside:
        fs::copy_file(Good("glumpo-256.png"), target);
        break;
      case Breakage::kGifInside:
        fs::copy_file(Good("levelold.gif"), target);
        break;
      case Breakage::kJpegInside:
        fs::copy_file(Good("level1.jpg"), target);
        break;
      case Breakage::kOnePixel:
        WriteAll(target, OnePixel(gif));
        break;
      case Breakage::kHuge:
        WriteAll(target, DeclareHuge(good, gif));
        break;
      case Breakage::kFolder:
        fs::create_directory(target);
        break;
      case Breakage::kUnreadable:
        WriteAll(target, good);
        fs::permissions(target, fs::perms::none);
        break;
      case Breakage::kFifo:
        ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
        break;
      case Breakage::kDevZero:
        fs::create_symlink("/dev/zero", target);
        break;
    }
  }

  testing::TempFolder folder_;
};

TEST_P(BrokenArtworkTest, GamePlaysOnWithWhatItHas) {
  const Case& c = GetParam();
  if (c.breakage == Breakage::kUnreadable && ::geteuid() == 0) {
    GTEST_SKIP() << "running as root, which reads files whatever their permissions";
  }
  Break();
  // The decoder's verdict on the broken file, which the game must live with.
  const std::optional<platform::Image> decoded = codecs::DecodePictureFile(Broken());
  ASSERT_EQ(decoded.has_value(), Decodes(c.breakage));

  testing::TestGame t(folder_.Path());
  Watcher watch(*t);
  watch.clearFirstLevel = c.file == "level2.jpg";
  t->Observer = &watch;
  if (c.file == "levelold.gif")
    t.os.Tap(50, kE);  // the classic look reads this one
  t.os.Tap(100, k5);
  t.os.Tap(300, k1);
  // Back on the attract screen: the credits line, whose click hands the page's address on.
  constexpr std::int32_t kEnd = 15 * 60 * 1000;  // the bound: a game without steering ends well before
  t.os.Click(kEnd - 100, 260, 303);
  t.os.Close(kEnd);
  testing::RunUntilClosed(*t);
  ASSERT_EQ(t.os.OpenedAddresses().size(), 1u);
  EXPECT_NE(t.os.OpenedAddresses()[0].find("how-to-play.html"), std::string::npos);
  // Every size of the icon is handed on that is a file to read.
  EXPECT_EQ(t.os.Icons().size(), c.file == "glumpo-32.png" ? 5u : 6u);

  // The game ran to its end: three lives lost and back on the attract screen.
  EXPECT_GT(watch.passes, 100);
  EXPECT_EQ(watch.catches, 3);
  EXPECT_EQ(t->Settings.InGame, 0);
  EXPECT_GT(t.os.PresentCount(), 0);

  const presentation::Window& w = t->Win;
  // The sheet: the odd picture where it decodes, else the box's blank fill at its first size.
  if (c.file == "glumpopics.jpg") {
    EXPECT_TRUE(Same(watch.tiles, decoded ? Shown(w.pctTiles, *decoded, true) : Blank(w.pctTiles)));
  } else {
    EXPECT_TRUE(Same(watch.tiles,
                     Shown(w.pctTiles, *codecs::DecodePictureFile(Good("glumpopics.jpg")), true)));
  }

  // The maze picture in play.
  const auto good = [&](const std::string& name) {
    return Shown(w.pctpicture, *codecs::DecodePictureFile(Good(name)), false);
  };
  const presentation::Surface blank = Blank(w.pctpicture);
  if (c.file == "level1.jpg") {
    // An empty, missing or unlistable first maze picture, or no file at all, turns the enhanced
    // look off.
    const bool classic = c.breakage == Breakage::kMissing || c.breakage == Breakage::kEmpty ||
                         c.breakage == Breakage::kFolder || c.breakage == Breakage::kFifo ||
                         c.breakage == Breakage::kDevZero;
    EXPECT_EQ(watch.enhanced, classic ? model::kFalse : model::kTrue);
    EXPECT_TRUE(Same(watch.picture, classic   ? good("levelold.gif")
                                    : decoded ? Shown(w.pctpicture, *decoded, false)
                                              : blank));
  } else if (c.file == "level2.jpg") {
    // Level 2 keeps the level-1 picture where its own does not load.
    EXPECT_EQ(watch.level, 2);
    EXPECT_TRUE(
        Same(watch.picture, decoded ? Shown(w.pctpicture, *decoded, false) : good("level1.jpg")));
  } else if (c.file == "levelold.gif") {
    EXPECT_EQ(watch.enhanced, model::kFalse);
    EXPECT_TRUE(Same(watch.picture, decoded ? Shown(w.pctpicture, *decoded, false) : blank));
  } else {
    EXPECT_TRUE(Same(watch.picture, good("level1.jpg")));
  }
}

INSTANTIATE_TEST_SUITE_P(Matrix, BrokenArtworkTest, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           std::string file = info.param.file;
                           std::erase_if(file, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) == 0; });
                           return file + "_" + Name(info.param.breakage);
                         });

}  // namespace
}  // namespace glumpo
