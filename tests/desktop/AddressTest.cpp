// The help page's address: percent-encoded for the opener from any folder name, readable in the
// tool tip; and one page per burst of clicks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "frontend/Game.h"
#include "platform/common/ProgramFiles.h"
#include "platform/sdl/OpenerBursts.h"

namespace {

namespace fs = std::filesystem;

struct AddressCase {
  const char* path;
  const char* address;
};

class Addresses : public ::testing::TestWithParam<AddressCase> {};

TEST_P(Addresses, EncodedForTheOpenerAndReadBackAsThePath) {
  const AddressCase& c = GetParam();
  EXPECT_EQ(glumpo::common::FileAddress(c.path), c.address);
  EXPECT_EQ(glumpo::frontend::ReadableAddress(c.address), c.path);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, Addresses,
    ::testing::Values(AddressCase{"/usr/share/games/glumpo/how-to-play.html",
                                  "file:///usr/share/games/glumpo/how-to-play.html"},
                      AddressCase{"/tmp/sp ace \xC3\xBC #1%41?x/how-to-play.html",
                                  "file:///tmp/sp%20ace%20%C3%BC%20%231%2541%3Fx/how-to-play.html"},
                      AddressCase{"/a+b;c=d&e'f\"g(h)/~x_y.z-",
                                  "file:///a%2Bb%3Bc%3Dd%26e%27f%22g%28h%29/~x_y.z-"}));

TEST(Addresses, OtherAddressesAndBrokenEscapesStayAsTheyAre) {
  EXPECT_EQ(glumpo::frontend::ReadableAddress("https://example.org/a%20b"),
            "https://example.org/a%20b");
  EXPECT_EQ(glumpo::frontend::ReadableAddress("file:///a%2"), "/a%2");
  EXPECT_EQ(glumpo::frontend::ReadableAddress("file:///a%zz"), "/a%zz");
}

TEST(Addresses, AProgramFileInAnAwkwardFolderIsFoundAndAddressed) {
  const fs::path folder = fs::temp_directory_path() /
                          ("glumpo-address-" + std::to_string(::getpid())) /
                          "sp ace \xC3\xBC #1%41?x";
  fs::create_directories(folder);
  std::ofstream(folder / "How-To-Play.html") << "<html></html>";
  glumpo::common::FolderFiles files(folder);
  const std::string address = files.ProgramFileAddress("how-to-play.html");
  EXPECT_EQ(address, glumpo::common::FileAddress(folder / "How-To-Play.html"));
  EXPECT_EQ(address.find(' '), std::string::npos);
  EXPECT_EQ(address.find('#'), std::string::npos);
  EXPECT_EQ(address.find('?'), std::string::npos);
  EXPECT_TRUE(fs::exists(glumpo::frontend::ReadableAddress(address)));
  fs::remove_all(folder.parent_path());
}

TEST(OpenerBursts, OneOpenPerBurstOfClicks) {
  struct Case {
    const char* what;
    std::vector<std::uint64_t> clicks;
    int opened;
  };
  const Case cases[] = {
      {"one click", {5000}, 1},
      {"a double click", {5000, 5250}, 1},
      {"200 clicks in a second", {}, 1},
      {"two clicks a quiet second apart", {5000, 6000}, 2},
      {"a burst that goes on: each click extends it", {5000, 5900, 6800, 7700}, 1},
  };
  for (Case c : cases) {
    if (c.clicks.empty())
      for (int i = 0; i < 200; ++i)
        c.clicks.push_back(5000 + 5 * i);
    glumpo::sdl::OpenerBursts bursts;
    int opened = 0;
    for (const std::uint64_t ms : c.clicks)
      opened += bursts.Opens(ms);
    EXPECT_EQ(opened, c.opened) << c.what;
  }
}

}  // namespace
