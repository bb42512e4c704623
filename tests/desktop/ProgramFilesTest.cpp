// The case-blind lookup of program files: right after every kind of change to the folder, and
// listed once while the folder stays as it was; files that cannot be read or decoded are named
// once, with the reason.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/codecs/PictureDecoder.h"
#include "platform/common/ProgramFiles.h"

namespace {

namespace fs = std::filesystem;
using glumpo::common::FileReport;
using glumpo::common::FolderFiles;

class Lookup : public ::testing::Test {
 protected:
  Lookup() : root_(fs::temp_directory_path() / ("glumpo-lookup-" + std::to_string(::getpid()))) {
    fs::create_directories(root_ / "game");
  }
  ~Lookup() override { fs::remove_all(root_); }
  fs::path Folder() const { return root_ / "game"; }
  void Make(const std::string& name) { std::ofstream(Folder() / name) << "x"; }
  // Dates the folder back by `hours`, as a folder the game has run from for a while.
  void Settle(int hours) {
    const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600L * hours, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, Folder().c_str(), times, 0), 0);
  }
  std::string Found(FolderFiles& files, const std::string& name) {
    return files.Find(name).filename().string();
  }
  fs::path root_;
};

TEST_F(Lookup, FollowsEveryChangeOfTheFolderFreshOrSettled) {
  for (const bool settled : {false, true}) {
    fs::remove_all(Folder());
    fs::create_directories(Folder());
    Make("Level1.JPG");
    if (settled)
      Settle(5);
    FolderFiles files(Folder());
    EXPECT_EQ(Found(files, "level1.jpg"), "Level1.JPG") << settled;
    fs::rename(Folder() / "Level1.JPG", Folder() / "LEVEL1.jpg");
    if (settled)
      Settle(4);
    EXPECT_EQ(Found(files, "level1.jpg"), "LEVEL1.jpg") << settled;
    EXPECT_TRUE(files.ProgramFileExists("Level1.jpg")) << settled;
    fs::remove(Folder() / "LEVEL1.jpg");
    if (settled)
      Settle(3);
    EXPECT_FALSE(files.ProgramFileExists("Level1.jpg")) << settled;
    Make("level1.Jpg");
    if (settled)
      Settle(2);
    EXPECT_EQ(Found(files, "LEVEL1.JPG"), "level1.Jpg") << settled;
    // Another folder put in its place.
    fs::rename(Folder(), root_ / "old");
    fs::create_directories(Folder());
    Make("LeVeL1.jpg");
    if (settled)
      Settle(2);
    EXPECT_EQ(Found(files, "level1.jpg"), "LeVeL1.jpg") << settled;
    fs::remove_all(root_ / "old");
  }
}

TEST_F(Lookup, ASettledFolderIsListedOnceWhileItStaysAsItWas) {
  Make("Level1.JPG");
  Settle(5);
  struct stat before {};
  ASSERT_EQ(::stat(Folder().c_str(), &before), 0);
  FolderFiles files(Folder());
  EXPECT_EQ(Found(files, "level1.jpg"), "Level1.JPG");
  // A file slipped in with the folder's time put back exactly: only a new listing would see
  // it, and none is made.
  Make("Level2.JPG");
  const timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, Folder().c_str(), times, 0), 0);
  EXPECT_EQ(Found(files, "level2.jpg"), "level2.jpg");  // the exact name, as for a missing file
  Settle(1);
  EXPECT_EQ(Found(files, "level2.jpg"), "Level2.JPG");
}

TEST_F(Lookup, InstalledFilesAreFoundFromTheExecutableInAnyPrefix) {
  using glumpo::common::ProgramDataFolder;
  const fs::path prefix = root_ / "any prefix";
  fs::create_directories(prefix / "games");
  // Not installed (no share/games/glumpo): beside the executable, as in the build folder.
  EXPECT_EQ(ProgramDataFolder(prefix / "games"), prefix / "games");
  fs::create_directories(prefix / "share" / "games" / "glumpo");
  EXPECT_EQ(ProgramDataFolder(prefix / "games"), prefix / "share" / "games" / "glumpo");
  // Only an executable in games/ looks there.
  fs::create_directories(prefix / "bin");
  EXPECT_EQ(ProgramDataFolder(prefix / "bin"), prefix / "bin");
  EXPECT_EQ(ProgramDataFolder(Folder()), Folder());
}

struct Unreadable {
  const char* name;
  void (*make)(const fs::path& file);
  const char* line;  // what standard error says of it, once
};

class ReadFailures : public Lookup, public ::testing::WithParamInterface<Unreadable> {};

TEST_P(ReadFailures, NameTheFileOnceWithTheReason) {
  const Unreadable& c = GetParam();
  c.make(Folder() / "level1.jpg");
  FileReport report;
  FolderFiles files(Folder(), &report);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(files.ReadProgramFile("Level1.jpg", 8));
  EXPECT_FALSE(files.ReadProgramFile("Level1.jpg", 8));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), std::string("glumpo: Level1.jpg: ") + c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadFailures,
    ::testing::Values(Unreadable{"Missing", [](const fs::path&) {}, "No such file or directory\n"},
                      Unreadable{"Empty", [](const fs::path& p) { std::ofstream{p}; }, "empty\n"},
                      Unreadable{"TooLarge",
                                 [](const fs::path& p) { std::ofstream(p) << "123456789"; },
                                 "larger than 8 bytes\n"},
                      Unreadable{"Folder", [](const fs::path& p) { fs::create_directory(p); },
                                 "not a regular file\n"},
                      Unreadable{"Fifo",
                                 [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
                                 "not a regular file\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Lookup, AReadFileIsNamedByItsNameWhenItDoesNotDecode) {
  // A frame header of 8 x 8 pixels and nothing of the picture after it.
  std::ofstream(Folder() / "level1.jpg")
      << std::string("\xFF\xD8\xFF\xC0\x00\x0B\x08\x00\x08\x00\x08\x01\x01\x11\x00", 15);
  std::ofstream(Folder() / "notes.txt") << "plain words";
  FileReport report;
  FolderFiles files(Folder(), &report);
  glumpo::codecs::CodecPictures pictures(&report);
  ::testing::internal::CaptureStderr();
  for (const char* name : {"level1.jpg", "notes.txt"}) {
    const std::optional<std::vector<std::uint8_t>> bytes = files.ReadProgramFile(name, 1 << 20);
    ASSERT_TRUE(bytes) << name;
    EXPECT_FALSE(pictures.DecodePicture(*bytes)) << name;
  }
  // Bytes that are no file's just read are named as what they are.
  const std::vector<std::uint8_t> stray{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0};
  EXPECT_FALSE(pictures.DecodePicture(stray));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "glumpo: level1.jpg: a broken JPEG picture\n"
            "glumpo: notes.txt: no JPEG, GIF or PNG picture the game can read\n"
            "glumpo: a picture: a broken GIF picture\n");
}

}  // namespace
