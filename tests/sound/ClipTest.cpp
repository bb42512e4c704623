// The seven embedded clips: well-formed files of the exact sizes the busy rule depends on,
// quiet at both ends, never clipping, clean near Nyquist, and the same bytes as the build folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "assets/EmbeddedClips.h"
#include "StrictWave.h"

namespace glumpo::soundtest {
namespace {

struct ClipCase {
  int index;
  int id;
  std::uint32_t rate;
  std::size_t sampleBytes;
  std::size_t storedBytes;
  double silentTailSeconds;  // the sound has died away this long before the end
};

// Taken from the game's table, not from the generator.
const ClipCase kClips[] = {
    {0, 101, 22050, 7063, 7156, 0.05},   {1, 102, 11025, 20940, 21248, 0.05},
    {2, 103, 11025, 4845, 5120, 0.05},   {3, 104, 16000, 9046, 9092, 0.05},
    {4, 105, 11025, 16916, 17008, 0.05}, {5, 106, 16000, 68226, 68320, 0.15},
    {6, 107, 11025, 46490, 46592, 0.15},
};

void PrintTo(const ClipCase& c, std::ostream* os) {
  *os << "clip " << c.id;
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> Embedded(int index) {
  const auto clip = clips::EmbeddedClip(index);
  return {clip.begin(), clip.end()};
}

// Compares two files without printing kilobytes of bytes when they differ.
testing::AssertionResult SameBytes(const std::vector<std::uint8_t>& a,
                                   const std::vector<std::uint8_t>& b) {
  if (a == b) {
    return testing::AssertionSuccess();
  }
  std::size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) {
    ++at;
  }
  return testing::AssertionFailure()
         << "sizes " << a.size() << " and " << b.size() << ", first difference at byte " << at;
}

// Share of the signal's power in the top tenth of the band, from Hann-windowed frames.
double TopBandShare(std::span<const std::uint8_t> samples) {
  constexpr int kFrame = 512;
  double top = 0.0;
  double total = 0.0;
  std::vector<std::complex<double>> x(kFrame);
  for (std::size_t start = 0; start + kFrame <= samples.size(); start += kFrame / 2) {
    for (int i = 0; i < kFrame; ++i) {
      const double hann = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / kFrame);
      x[i] = hann * (samples[start + i] - 128.0);
    }
    // Iterative radix-2 FFT.
    for (int i = 1, j = 0; i < kFrame; ++i) {
      int bit = kFrame >> 1;
      for (; j & bit; bit >>= 1) {
        j ^= bit;
      }
      j ^= bit;
      if (i < j) {
        std::swap(x[i], x[j]);
      }
    }
    for (int len = 2; len <= kFrame; len <<= 1) {
      const std::complex<double> w = std::polar(1.0, -2.0 * std::numbers::pi / len);
      for (int i = 0; i < kFrame; i += len) {
        std::complex<double> wk = 1.0;
        for (int k = 0; k < len / 2; ++k) {
          const auto u = x[i + k];
          const auto v = x[i + k + len / 2] * wk;
          x[i + k] = u + v;
          x[i + k + len / 2] = u - v;
          wk *= w;
        }
      }
    }
    for (int k = 1; k <= kFrame / 2; ++k) {
      const double p = std::norm(x[k]);
      total += p;
      if (k >= kFrame / 2 * 9 / 10) {
        top += p;
      }
    }
  }
  return total > 0.0 ? top / total : 0.0;
}

class EmbeddedClipTest : public testing::TestWithParam<ClipCase> {};

TEST_P(EmbeddedClipTest, IsAWellFormedPcmFileOfTheStoredSize) {
  const ClipCase& c = GetParam();
  const auto file = Embedded(c.index);
  ASSERT_EQ(file.size(), c.storedBytes);
  StrictWave wave = ReadStrictWave(file);
  ASSERT_EQ(wave.error, "");
  EXPECT_EQ(wave.formatTag, 1);
  EXPECT_EQ(wave.channels, 1);
  EXPECT_EQ(wave.bitsPerSample, 8);
  EXPECT_EQ(wave.blockAlign, 1);
  EXPECT_EQ(wave.rate, c.rate);
  EXPECT_EQ(wave.byteRate, c.rate);
  EXPECT_EQ(wave.samples.size(), c.sampleBytes);
  EXPECT_EQ(wave.chunks.front(), "fmt ");
  EXPECT_EQ(wave.chunks.back(), "data");
  // Every clip with room for a LIST chunk names itself there.
  if (wave.chunks.size() > 2) {
    EXPECT_EQ(wave.info.count("INAM"), 1u);
    EXPECT_TRUE(wave.info["INAM"].starts_with("Glumpo: ")) << wave.info["INAM"];
  }
}

TEST_P(EmbeddedClipTest, StartsAndEndsInSilenceAndNeverClips) {
  const ClipCase& c = GetParam();
  const auto file = Embedded(c.index);
  const auto samples = ReadStrictWave(file).samples;
  ASSERT_EQ(samples.size(), c.sampleBytes);

  EXPECT_EQ(samples.front(), 128);
  EXPECT_EQ(samples.back(), 128);
  // The fades let the first and last millisecond rise only gently.
  const std::size_t ms = c.rate / 1000;
  for (std::size_t i = 0; i < ms; ++i) {
    EXPECT_LE(std::abs(samples[i] - 128), 8) << "sample " << i;
  }
  const auto tail = static_cast<std::size_t>(c.silentTailSeconds * c.rate);
  for (std::size_t i = samples.size() - tail; i < samples.size(); ++i) {
    ASSERT_LE(std::abs(samples[i] - 128), 1) << "still sounding at sample " << i;
  }

  int peak = 0;
  for (const std::uint8_t s : samples) {
    peak = std::max(peak, std::abs(s - 128));
  }
  EXPECT_LE(peak, 115) << "louder than 0.9 of full scale";
  EXPECT_GE(peak, 51) << "quieter than 0.4 of full scale";
}

TEST_P(EmbeddedClipTest, HasAlmostNothingNearNyquist) {
  const ClipCase& c = GetParam();
  const auto file = Embedded(c.index);
  // Aliased or unfiltered square waves put a few percent of their power up here.
  EXPECT_LT(TopBandShare(ReadStrictWave(file).samples), 1e-3);
}

TEST_P(EmbeddedClipTest, MatchesTheFileInTheBuildFolder) {
  const ClipCase& c = GetParam();
  const auto path = std::filesystem::path(GLUMPO_SOUND_DIR) / (std::to_string(c.id) + ".wav");
  EXPECT_TRUE(SameBytes(ReadFile(path), Embedded(c.index))) << path;
}

INSTANTIATE_TEST_SUITE_P(AllClips, EmbeddedClipTest, testing::ValuesIn(kClips),
                         [](const testing::TestParamInfo<ClipCase>& info) {
                           return "Clip" + std::to_string(info.param.id);
                         });

TEST(EmbeddedClipIndexTest, IsEmptyOutOfRange) {
  for (const int index : {-1, clips::kClipCount, 1000}) {
    EXPECT_TRUE(clips::EmbeddedClip(index).empty()) << index;
  }
}

TEST(SoundGeneratorTest, WritesTheSameBytesOnEveryRun) {
  // Unique per process: other build trees may run this test at the same time.
  const auto base =
      std::filesystem::path(testing::TempDir()) / ("glumpo-soundgen-" + std::to_string(::getpid()));
  std::filesystem::remove_all(base);
  for (const char* run : {"first", "second"}) {
    const std::string command =
        std::string("\"") + GLUMPO_SOUNDGEN + "\" \"" + (base / run).string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  for (const ClipCase& c : kClips) {
    const std::string name = std::to_string(c.id) + ".wav";
    const auto first = ReadFile(base / "first" / name);
    EXPECT_EQ(first.size(), c.storedBytes) << name;
    EXPECT_TRUE(SameBytes(first, ReadFile(base / "second" / name))) << name;
    EXPECT_TRUE(SameBytes(first, Embedded(c.index))) << name;
  }
  std::filesystem::remove_all(base);
}

}  // namespace
}  // namespace glumpo::soundtest
