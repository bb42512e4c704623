// The case-blind lookup of program files: right after every kind of change to the folder, and
// listed once while the folder stays as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/common/ProgramFiles.h"

namespace {

namespace fs = std::filesystem;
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

}  // namespace
