// The sound clips' busy rule: the dot sound never cuts off a longer clip that still plays.
#include <gtest/gtest.h>

#include "assets/EmbeddedClips.h"
#include "TestGame.h"

namespace glumpo {
namespace {

// Clips of the stored sizes the busy rule reads (index: bytes).
constexpr std::array<std::size_t, 7> kSizes = {7156, 21248, 5120, 9092, 17008, 68320, 46592};

class SoundTest : public ::testing::Test {
 protected:
  SoundTest() {
    for (std::size_t i = 0; i < kSizes.size(); ++i) {
      clips[i].assign(kSizes[i], static_cast<std::uint8_t>(i));
      g().Sound.Sounds[i] = clips[i];
    }
  }
  frontend::Game& g() { return *t; }
  // The indices of the clips started, in order.
  std::vector<int> Started() const {
    std::vector<int> out;
    for (const auto& s : t.os.Sounds()) out.push_back(s.data[0]);
    return out;
  }
  void At(std::int32_t ms, int index) {
    t.os.AdvanceTo(ms);
    presentation::PlaySound(*t.game, index);
  }
  testing::TestGame t;
  std::array<std::vector<std::uint8_t>, 7> clips;
};

struct BusyCase {
  const char* name;
  std::vector<std::pair<std::int32_t, int>> plays;  // at ms, index
  std::vector<int> started;
};

class BusyRuleTest : public SoundTest, public ::testing::WithParamInterface<BusyCase> {};

TEST_P(BusyRuleTest, StartsOrDefers) {
  for (const auto& [ms, index] : GetParam().plays) At(ms, index);
  EXPECT_EQ(Started(), GetParam().started);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BusyRuleTest,
    ::testing::Values(
        BusyCase{"DotDuringGhostIsSilent", {{1000, 3}, {1100, 0}}, {3}},
        BusyCase{"DotAfterGhostSounds", {{1000, 3}, {1700, 0}}, {3, 0}},
        BusyCase{"DotJustAtTheDeadline", {{1000, 3}, {1649, 0}}, {3, 0}},  // 9092/14 = 649.4
        BusyCase{"DotJustBeforeTheDeadline", {{1000, 3}, {1648, 0}}, {3}},
        BusyCase{"DotAfterDotRestarts", {{1000, 0}, {1050, 0}, {1100, 0}}, {0, 0, 0}},
        BusyCase{"FirstDotSounds", {{5, 0}}, {0}},
        BusyCase{"PillCutsADotOff", {{1000, 0}, {1050, 2}}, {0, 2}},
        BusyCase{"OthersAlwaysStart", {{1000, 5}, {1001, 3}, {1002, 1}}, {5, 3, 1}}),
    [](const ::testing::TestParamInfo<BusyCase>& info) { return info.param.name; });

TEST_P(BusyRuleTest, MutedStartsNothingButCountsTheSame) {
  std::vector<std::pair<std::int32_t, std::int32_t>> heard;  // LastSound, SoundBusyUntil
  for (const auto& [ms, index] : GetParam().plays) {
    At(ms, index);
    heard.emplace_back(g().Sound.LastSound, g().Sound.SoundBusyUntil);
  }
  testing::TestGame muted;
  for (std::size_t i = 0; i < kSizes.size(); ++i) muted->Sound.Sounds[i] = clips[i];
  muted->Sound.Muted = true;
  std::vector<std::pair<std::int32_t, std::int32_t>> counted;
  for (const auto& [ms, index] : GetParam().plays) {
    muted.os.AdvanceTo(ms);
    presentation::PlaySound(*muted, index);
    counted.emplace_back(muted->Sound.LastSound, muted->Sound.SoundBusyUntil);
  }
  EXPECT_EQ(counted, heard);
  EXPECT_TRUE(muted.os.Sounds().empty());
}

TEST_F(SoundTest, BusyTimesFollowTheStoredSizes) {
  const std::array<std::int32_t, 7> busy = {511, 1518, 366, 649, 1215, 4880, 3328};
  for (int i = 0; i < 7; ++i) {
    At(10000 * (i + 1), i);
    EXPECT_EQ(g().Sound.SoundBusyUntil - 10000 * (i + 1), busy[i]) << i;
    EXPECT_EQ(g().Sound.LastSound, i);
  }
}

TEST_F(SoundTest, ADeadlinePastTheThirtyTwoBitRangeKeepsTheOldOne) {
  At(1000, 3);
  const std::int32_t before = g().Sound.SoundBusyUntil;
  t.os.AdvanceTo(std::numeric_limits<std::int32_t>::max() - 100);
  presentation::PlaySound(g(), 5);
  EXPECT_EQ(g().Sound.SoundBusyUntil, before);
  EXPECT_EQ(g().Sound.LastSound, 5);
  EXPECT_EQ(Started().back(), 5);
}

TEST(EmbeddedSoundTest, LoadSoundsTakesTheSevenClipsTheProgramCarries) {
  testing::TestGame t;
  presentation::LoadSounds(*t);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(t->Sound.Sounds[i].size(), kSizes[i]) << i;
    EXPECT_EQ(t->Sound.Sounds[i].data(), clips::EmbeddedClip(i).data());
  }
}

}  // namespace
}  // namespace glumpo
