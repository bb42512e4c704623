// The exact-size WAVE layout over the awkward cases (no slack, odd samples, barely enough room),
// and the strict reader's refusal of damaged files, so that its passes mean something.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "StrictWave.h"
#include "WaveFile.h"

namespace glumpo::soundtest {
namespace {

using soundgen::LayOutWave;
using soundgen::WaveInfo;

// The smallest file for a sample count: RIFF header, fmt chunk, data chunk and its pad.
int BareSize(int samples) {
  return 12 + 26 + 8 + samples + samples % 2;
}

std::vector<std::uint8_t> Ramp(int count) {
  std::vector<std::uint8_t> s(count);
  for (int i = 0; i < count; ++i) {
    s[i] = static_cast<std::uint8_t>(100 + i % 50);
  }
  return s;
}

const WaveInfo kInfo{"Glumpo: test clip", "glumpo-soundgen", "a comment long enough to be dropped"};

struct LayoutCase {
  const char* label;
  int samples;
  int slack;  // stored size minus BareSize
  bool fits;
  const char* name;  // expected INAM, or "" for no LIST chunk
  bool keepsComment;
};

const LayoutCase kLayouts[] = {
    {"NoSlackEven", 10, 0, true, "", false},
    {"NoSlackOdd", 11, 0, true, "", false},
    {"NameShortenedToOneLetter", 11, 22, true, "G", false},
    {"NamePaddedWithNuls", 10, 46, true, "Glumpo: test clip", false},
    {"EverythingAndPadding", 11, 200, true, "Glumpo: test clip", true},
    {"TooSmallForAList", 10, 12, false, "", false},
    {"OneEntryShort", 11, 20, false, "", false},
    {"OddSlack", 10, 47, false, "", false},
    {"SmallerThanBare", 11, -2, false, "", false},
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
  *os << c.label;
}

class WaveLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(WaveLayoutTest, ReachesTheStoredSizeExactlyOrRefuses) {
  const LayoutCase& c = GetParam();
  const auto samples = Ramp(c.samples);
  const int stored = BareSize(c.samples) + c.slack;
  const auto file = LayOutWave(8000, samples, stored, kInfo);
  ASSERT_EQ(file.has_value(), c.fits);
  if (!file) {
    return;
  }
  ASSERT_EQ(static_cast<int>(file->size()), stored);
  StrictWave wave = ReadStrictWave(*file);
  ASSERT_EQ(wave.error, "");
  EXPECT_EQ(std::vector<std::uint8_t>(wave.samples.begin(), wave.samples.end()), samples);
  EXPECT_EQ(wave.rate, 8000u);
  if (std::string(c.name).empty()) {
    EXPECT_EQ(wave.chunks, (std::vector<std::string>{"fmt ", "data"}));
  } else {
    EXPECT_EQ(wave.chunks, (std::vector<std::string>{"fmt ", "LIST", "data"}));
    EXPECT_EQ(wave.info["INAM"], c.name);
  }
  EXPECT_EQ(wave.info.count("ICMT") == 1, c.keepsComment);
  if (c.keepsComment) {
    EXPECT_EQ(wave.info["ISFT"], kInfo.software);
    EXPECT_EQ(wave.info["ICMT"], kInfo.comment);
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, WaveLayoutTest, testing::ValuesIn(kLayouts),
                         [](const testing::TestParamInfo<LayoutCase>& info) {
                           return std::string(info.param.label);
                         });

// Offsets in a layout of 11 samples with a LIST chunk.
constexpr int kSamples = 11;
constexpr int kListSize = 50;  // LIST header included
constexpr int kDataHeader = 12 + 26 + kListSize;

void Put32(std::vector<std::uint8_t>& f, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) {
    f[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  }
}

struct Damage {
  const char* label;
  std::function<void(std::vector<std::uint8_t>&)> apply;
};

const Damage kDamages[] = {
    {"PadByteMissing",
     [](auto& f) {
       f.pop_back();
       Put32(f, 4, static_cast<std::uint32_t>(f.size() - 8));
     }},
    {"RiffSizeWrong", [](auto& f) { Put32(f, 4, static_cast<std::uint32_t>(f.size() - 6)); }},
    {"TrailingBytes",
     [](auto& f) {
       f.insert(f.end(), 2, 0);
       Put32(f, 4, static_cast<std::uint32_t>(f.size() - 8));
     }},
    {"DataRunsPastTheEnd", [](auto& f) { Put32(f, kDataHeader + 4, kSamples + 2); }},
    {"PadByteNotZero", [](auto& f) { f.back() = 0x80; }},
    {"ListRunsIntoData", [](auto& f) { Put32(f, 12 + 26 + 4, kListSize - 8 + 2); }},
    {"InfoTextNotTerminated", [](auto& f) { f[kDataHeader - 1] = 'x'; }},
    {"FmtRenamed", [](auto& f) { f[15] = 'x'; }},
};

void PrintTo(const Damage& d, std::ostream* os) {
  *os << d.label;
}

class StrictWaveTest : public testing::TestWithParam<Damage> {};

TEST_P(StrictWaveTest, RefusesADamagedFile) {
  auto file = *LayOutWave(8000, Ramp(kSamples), BareSize(kSamples) + kListSize, kInfo);
  ASSERT_EQ(ReadStrictWave(file).error, "") << "the undamaged file must pass";
  ASSERT_EQ(std::string(file.begin() + kDataHeader, file.begin() + kDataHeader + 4), "data");
  GetParam().apply(file);
  EXPECT_NE(ReadStrictWave(file).error, "");
}

INSTANTIATE_TEST_SUITE_P(Damages, StrictWaveTest, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<Damage>& info) {
                           return std::string(info.param.label);
                         });

}  // namespace
}  // namespace glumpo::soundtest
