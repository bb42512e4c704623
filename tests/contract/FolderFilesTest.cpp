// What only a real file system can put in a file's place: FIFOs, devices, directories, links.
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/common/ProgramFiles.h"

namespace glumpo::common {
namespace {

namespace fs = std::filesystem;

class FolderFilesTest : public ::testing::Test {
 protected:
  FolderFilesTest()
      : folder_(fs::path(::testing::TempDir()) / ("glumpo-files-" + std::to_string(::getpid()))),
        files_(folder_) {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  ~FolderFilesTest() override { fs::remove_all(folder_); }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }

  fs::path folder_;
  FolderFiles files_;
};

struct Stand {
  const char* what;
  void (*make)(const fs::path&);
};

class StandInTest : public FolderFilesTest, public ::testing::WithParamInterface<Stand> {};

// Each stands where level1.jpg should be; a read must refuse it at once, never block on it.
TEST_P(StandInTest, IsNeitherAFileNorReadable) {
  GetParam().make(folder_ / "level1.jpg");
  EXPECT_FALSE(files_.ProgramFileExists("Level1.jpg"));
  EXPECT_FALSE(files_.ReadProgramFile("Level1.jpg", 1u << 20));
}

INSTANTIATE_TEST_SUITE_P(
    FilesystemOddities, StandInTest,
    ::testing::Values(Stand{"Fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
                      Stand{"DevZero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
                      Stand{"Directory", [](const fs::path& p) { fs::create_directory(p); }},
                      Stand{"DanglingLink",
                            [](const fs::path& p) { fs::create_symlink("/nonexistent/x", p); }}),
    [](const ::testing::TestParamInfo<Stand>& info) { return std::string(info.param.what); });

TEST_F(FolderFilesTest, ALinkToARegularFileReadsAsThatFile) {
  Write("real.jpg", "bytes");
  fs::create_symlink(folder_ / "real.jpg", folder_ / "level1.jpg");
  EXPECT_TRUE(files_.ProgramFileExists("LEVEL1.JPG"));
  EXPECT_EQ(files_.ReadProgramFile("level1.jpg", 5), (std::vector<std::uint8_t>{'b', 'y', 't', 'e', 's'}));
}

TEST_F(FolderFilesTest, TheExactNameWinsOverAnotherCase) {
  Write("level1.jpg", "lower");
  Write("Level1.jpg", "Upper");
  const auto bytes = files_.ReadProgramFile("Level1.jpg", 100);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "Upper");
  EXPECT_EQ(files_.ProgramFileAddress("Level1.jpg"), "file://" + (folder_ / "Level1.jpg").string());
}

// A folder that can be entered but not listed (a player's view of an installed folder of mode
// 711, here the owner's own view of 311): the files the game names in another case than they
// are stored are still found by their usual names. Root lists every folder, so as root this
// skips; tests/contract/as-another-user.sh runs it as nobody.
TEST_F(FolderFilesTest, AFolderThatCannotBeListedStillFindsItsFiles) {
  Write("level1.jpg", "lower");
  Write("GLUMPOPICS.JPG", "upper");
  fs::permissions(folder_, fs::perms::owner_write | fs::perms::owner_exec | fs::perms::group_exec |
                               fs::perms::others_exec);
  DIR* listing = ::opendir(folder_.c_str());
  if (listing != nullptr) {
    ::closedir(listing);
    fs::permissions(folder_, fs::perms::owner_all);
    GTEST_SKIP() << "this user lists every folder (root); as-another-user.sh runs this as nobody";
  }
  const bool exists = files_.ProgramFileExists("Level1.jpg");
  const auto lower = files_.ReadProgramFile("Level1.jpg", 100);
  const auto upper = files_.ReadProgramFile("glumpopics.jpg", 100);
  const std::string address = files_.ProgramFileAddress("Level1.jpg");
  fs::permissions(folder_, fs::perms::owner_all);
  EXPECT_TRUE(exists);
  ASSERT_TRUE(lower);
  EXPECT_EQ(std::string(lower->begin(), lower->end()), "lower");
  ASSERT_TRUE(upper);
  EXPECT_EQ(std::string(upper->begin(), upper->end()), "upper");
  EXPECT_EQ(address, "file://" + (folder_ / "level1.jpg").string());
}

TEST_F(FolderFilesTest, AMissingFileIsAddressedByItsOwnName) {
  EXPECT_EQ(files_.ProgramFileAddress("how-to-play.html"),
            "file://" + (folder_ / "how-to-play.html").string());
}

}  // namespace
}  // namespace glumpo::common
