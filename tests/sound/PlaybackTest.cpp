// The desktop's sound, heard through SDL's disk audio driver: what reaches the device file is
// each clip at its exact length, cut off by the next clip or a silence with a fade too short to
// hear and too smooth to click, and nothing without a device.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "assets/EmbeddedClips.h"
#include "platform/sdl/SdlAudio.h"

namespace glumpo::soundtest {
namespace {

using sdl::SdlAudio;
using namespace std::chrono_literals;

constexpr int kLevel = 12000;  // of a test clip, in the device's 16-bit samples

// A PCM WAVE file of `frames` frames holding one constant level (+ or -, a fraction of full scale).
std::vector<std::uint8_t> Wave(std::uint32_t rate, int bits, int channels, std::uint32_t frames,
                               bool positive) {
  std::vector<std::uint8_t> w;
  const auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
      w.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  const auto u16 = [&](std::uint32_t v) {
    w.push_back(static_cast<std::uint8_t>(v));
    w.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  const auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i)
      w.push_back(static_cast<std::uint8_t>(t[i]));
  };
  const std::uint32_t align = static_cast<std::uint32_t>(channels * bits / 8);
  const std::uint32_t data = frames * align;
  tag("RIFF");
  u32(36 + data + (data & 1));
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);
  u16(static_cast<std::uint32_t>(channels));
  u32(rate);
  u32(rate * align);
  u16(align);
  u16(static_cast<std::uint32_t>(bits));
  tag("data");
  u32(data);
  for (std::uint32_t i = 0; i < frames * static_cast<std::uint32_t>(channels); ++i) {
    if (bits == 8) {
      w.push_back(static_cast<std::uint8_t>(positive ? 128 + 47 : 128 - 47));  // 47/128 = kLevel
    } else {
      u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(positive ? kLevel : -kLevel)));
    }
  }
  if (data & 1)
    w.push_back(0);
  return w;
}

// An 8-bit mono clip at the device's rate that rises to a constant level (+ or -) and falls back
// to silence over 20 ms at either end: a clip that never clicks by itself.
std::vector<std::uint8_t> SmoothWave(std::uint32_t frames, bool positive) {
  std::vector<std::uint8_t> w = Wave(SdlAudio::kRate, 8, 1, frames, positive);
  const std::size_t data = w.size() - frames - (frames & 1);
  const std::uint32_t edge = SdlAudio::kRate / 50;
  for (std::uint32_t i = 0; i < frames; ++i) {
    const std::uint32_t in = std::min(i, frames - 1 - i);
    if (in >= edge)
      continue;
    const double rise = 0.5 - 0.5 * std::cos(3.14159265358979 * in / edge);
    w[data + i] = static_cast<std::uint8_t>(std::lround(128 + (positive ? 47 : -47) * rise));
  }
  return w;
}

// A fresh device file per test, and the audio part on SDL's disk driver writing into it.
class DiskAudio : public ::testing::Test {
 protected:
  DiskAudio() {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
      if (c == '/')
        c = '_';
    file_ = std::filesystem::temp_directory_path() /
            ("glumpo-audio-" + std::to_string(::getpid()) + "-" + name + ".raw");
    std::filesystem::remove(file_);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
  }
  ~DiskAudio() override {
    audio_.reset();
    std::filesystem::remove(file_);
  }

  // Starts the audio part and waits until its device is open (or known to be missing).
  SdlAudio& Start() {
    audio_ = std::make_unique<SdlAudio>();
    for (int i = 0; i < 1000 && audio_->DeviceState() == SdlAudio::State::kOpening; ++i)
      std::this_thread::sleep_for(10ms);
    return *audio_;
  }
  // Lets the device write on until the file holds `seconds` of sound, then closes it and returns
  // its samples.
  std::vector<std::int16_t> Capture(double seconds) {
    // The file is written through a buffer of a few kilobytes, so wait for a little more.
    const auto wanted = static_cast<std::uintmax_t>(seconds * SdlAudio::kRate * 2) + 16384;
    std::error_code ec;
    for (int i = 0; i < 1000 && std::filesystem::file_size(file_, ec) < wanted; ++i)
      std::this_thread::sleep_for(10ms);
    audio_.reset();
    std::ifstream in(file_, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
  }

  std::filesystem::path file_;
  std::unique_ptr<SdlAudio> audio_;
};

// The samples of one clip's level in a capture: where they begin and how many there are, counted
// from the first to the last sample past half the level.
struct Span {
  std::size_t begin = 0;
  std::size_t length = 0;
};
Span Find(const std::vector<std::int16_t>& samples, bool positive) {
  Span run;
  bool found = false;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (positive ? samples[i] > kLevel / 2 : samples[i] < -kLevel / 2) {
      if (!found)
        run.begin = i;
      found = true;
      run.length = i - run.begin + 1;
    }
  }
  return run;
}

std::size_t Audible(const std::vector<std::int16_t>& samples) {
  std::size_t n = 0;
  for (const std::int16_t s : samples)
    n += s != 0;
  return n;
}

struct LengthCase {
  const char* name;
  std::uint32_t rate;
  int bits;
  int channels;
  std::uint32_t frames;
};

void PrintTo(const LengthCase& c, std::ostream* os) {
  *os << c.name;
}

class ClipLength : public DiskAudio, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(ClipLength, PlaysWholeAtItsExactLength) {
  const LengthCase& c = GetParam();
  const std::vector<std::uint8_t> clip = Wave(c.rate, c.bits, c.channels, c.frames, true);
  ASSERT_EQ(Start().DeviceState(), SdlAudio::State::kOpen);
  audio_->PlayWave(clip);
  const double seconds = static_cast<double>(c.frames) / c.rate;
  const Span run = Find(Capture(seconds + 0.3), true);
  const double expected = seconds * SdlAudio::kRate;
  // The resampler's filter rounds the edges by a sample or two.
  EXPECT_NEAR(static_cast<double>(run.length), expected, 2.0);
}

// The game's own rates, 8-bit mono as its clips are; odd lengths; and what else a WAVE may hold.
INSTANTIATE_TEST_SUITE_P(
    Table, ClipLength,
    ::testing::Values(LengthCase{"Rate11025", 11025, 8, 1, 4845},
                      LengthCase{"Rate16000", 16000, 8, 1, 9046},
                      LengthCase{"Rate22050", 22050, 8, 1, 7063},
                      LengthCase{"Rate11025Short", 11025, 8, 1, 301},
                      LengthCase{"Sixteen_bit_stereo_44100", 44100, 16, 2, 13230}),
    [](const ::testing::TestParamInfo<LengthCase>& info) { return info.param.name; });

TEST_F(DiskAudio, AClipAtTheDeviceRateArrivesSampleForSample) {
  // The dot clip is stored at the device's rate, so only its format changes: (u8 - 128) * 256.
  const auto clip = clips::EmbeddedClip(0);
  ASSERT_EQ(Start().DeviceState(), SdlAudio::State::kOpen);
  audio_->PlayWave(clip);
  const std::vector<std::int16_t> heard = Capture(0.6);
  // The clip's samples: the data chunk of the WAVE file.
  std::size_t at = 12;
  std::vector<std::int16_t> expected;
  while (at + 8 <= clip.size()) {
    const std::uint32_t size = clip[at + 4] | clip[at + 5] << 8 | clip[at + 6] << 16 |
                               static_cast<std::uint32_t>(clip[at + 7]) << 24;
    if (std::memcmp(&clip[at], "data", 4) == 0) {
      for (std::uint32_t i = 0; i < size; ++i)
        expected.push_back(static_cast<std::int16_t>((clip[at + 8 + i] - 128) * 256));
      break;
    }
    at += 8 + size + (size & 1);
  }
  ASSERT_EQ(expected.size(), 7063u);
  // Compared without the silence around it, which the device writes too.
  const auto trimmed = [](const std::vector<std::int16_t>& v) {
    const auto sound = [](std::int16_t x) { return x != 0; };
    const auto first = std::find_if(v.begin(), v.end(), sound);
    const auto last = std::find_if(v.rbegin(), v.rend(), sound).base();
    return first < last ? std::vector<std::int16_t>(first, last) : std::vector<std::int16_t>{};
  };
  ASSERT_FALSE(trimmed(expected).empty());
  const std::vector<std::int16_t> got = trimmed(heard);
  const std::vector<std::int16_t> want = trimmed(expected);
  ASSERT_EQ(got.size(), want.size());
  // SDL converts through floating point, which may land one step off the exact product.
  std::size_t off = 0;
  for (std::size_t i = 0; i < got.size(); ++i)
    off += std::abs(got[i] - want[i]) > 1;
  EXPECT_EQ(off, 0u);
}

// The longest fade a cut clip may take: too short to hear as a tail.
constexpr std::size_t kFadeLimit = SdlAudio::kRate * 5 / 1000;

// Clips at the device's rate, so each level arrives exact and the fade shows sample by sample.
TEST_F(DiskAudio, ANewClipStartsAtOnceAndTheOneItCutsFadesOut) {
  const std::vector<std::uint8_t> longClip = Wave(SdlAudio::kRate, 8, 1, 44100, true);   // 2 s
  const std::vector<std::uint8_t> shortClip = Wave(SdlAudio::kRate, 8, 1, 4410, false);  // 0.2 s
  ASSERT_EQ(Start().DeviceState(), SdlAudio::State::kOpen);
  audio_->PlayWave(longClip);
  std::this_thread::sleep_for(150ms);
  audio_->PlayWave(shortClip);
  const std::vector<std::int16_t> heard = Capture(0.15 + 0.2 + 0.4);
  const Span first = Find(heard, true);
  const Span second = Find(heard, false);
  ASSERT_GT(first.length, 0u);
  EXPECT_LT(first.length, SdlAudio::kRate);  // well short of its 2 s
  // The cut: where the long clip's level ends, as the short one comes in under its fade.
  const std::size_t cut = first.begin + first.length;
  const std::size_t end = second.begin + second.length;
  ASSERT_GT(end, cut);
  // The short clip starts at the cut and plays whole.
  EXPECT_EQ(end - cut, 4410u);
  // Under it the long clip only falls, and past the fade the short one's level is alone (SDL
  // converts through floating point, which may land one step off).
  std::size_t mixed = 0;
  for (std::size_t i = cut; i < end; ++i) {
    EXPECT_LE(heard[i], heard[i - 1] + 1) << "the fade only falls, at sample " << i;
    mixed += std::abs(heard[i] - heard[end - 1]) > 1;
  }
  EXPECT_GT(mixed, 0u) << "no fade at all";
  EXPECT_LE(mixed, kFadeLimit);
  EXPECT_EQ(Audible(heard), first.length + end - cut);
}

TEST_F(DiskAudio, SilenceFadesTheClipOutAndTheNextClipPlaysWhole) {
  const std::vector<std::uint8_t> longClip = Wave(SdlAudio::kRate, 8, 1, 44100, true);  // 2 s
  const std::vector<std::uint8_t> nextClip = Wave(SdlAudio::kRate, 8, 1, 2205, false);  // 0.1 s
  ASSERT_EQ(Start().DeviceState(), SdlAudio::State::kOpen);
  audio_->PlayWave(longClip);
  std::this_thread::sleep_for(150ms);
  audio_->Silence();
  audio_->Silence();  // nothing plays: nothing to cut
  std::this_thread::sleep_for(300ms);
  audio_->PlayWave(nextClip);
  const std::vector<std::int16_t> heard = Capture(0.15 + 0.3 + 0.1 + 0.4);
  const Span cut = Find(heard, true);
  const Span next = Find(heard, false);
  ASSERT_GT(cut.length, 0u);
  EXPECT_LT(cut.length, SdlAudio::kRate);
  // The clip's level holds until the silence, then falls to nothing within the fade.
  std::size_t fall = cut.begin;
  while (fall < heard.size() && heard[fall] == heard[cut.begin])
    ++fall;
  std::size_t quiet = fall;
  while (quiet < heard.size() && heard[quiet] != 0) {
    EXPECT_LE(heard[quiet], heard[quiet - 1]) << "the fade only falls, at sample " << quiet;
    ++quiet;
  }
  EXPECT_LE(quiet - fall, kFadeLimit);
  // Silence between the two: the long clip did not go on after the silence.
  EXPECT_GT(next.begin, quiet + SdlAudio::kRate / 10);
  EXPECT_EQ(next.length, 2205u);
  EXPECT_EQ(Audible(heard), (quiet - cut.begin) + next.length);
}

// A clip at its full level cut off by another clip, by itself (the dot's blip when the next dot
// comes) or by a silence: no two neighbouring samples of what is heard lie further apart than
// the clips' own smooth edges and a fade allow. A cut that drops the clip at once is a step of
// the whole level, a click.
enum class Cut { kAnotherClip, kTheSameClip, kSilence };
struct CutCase {
  const char* name;
  Cut by;
};
void PrintTo(const CutCase& c, std::ostream* os) {
  *os << c.name;
}

class ClipCut : public DiskAudio, public ::testing::WithParamInterface<CutCase> {};

TEST_P(ClipCut, HasNoStepAboveTheFadesSlope) {
  // A 32nd of full scale: the 8-bit clips' own steps are 256, a fade over 3 ms of a level of
  // 12000 takes under 200 a sample, a click takes the whole level.
  constexpr int kBound = 1024;
  const std::vector<std::uint8_t> clip = SmoothWave(2 * SdlAudio::kRate, true);    // 2 s
  const std::vector<std::uint8_t> other = SmoothWave(SdlAudio::kRate / 5, false);  // 0.2 s
  ASSERT_EQ(Start().DeviceState(), SdlAudio::State::kOpen);
  audio_->PlayWave(clip);
  std::this_thread::sleep_for(150ms);
  switch (GetParam().by) {
    case Cut::kAnotherClip:
      audio_->PlayWave(other);
      break;
    case Cut::kTheSameClip:
      audio_->PlayWave(clip);
      std::this_thread::sleep_for(150ms);
      audio_->PlayWave(clip);
      break;
    case Cut::kSilence:
      audio_->Silence();
      break;
  }
  const std::vector<std::int16_t> heard = Capture(0.6);
  ASSERT_GT(Find(heard, true).length, 0u);
  int steepest = 0;
  std::size_t where = 0;
  for (std::size_t i = 1; i < heard.size(); ++i)
    if (std::abs(heard[i] - heard[i - 1]) > steepest)
      steepest = std::abs(heard[i] - heard[i - 1]), where = i;
  std::printf("%s: the steepest step is %d, at sample %zu\n", GetParam().name, steepest, where);
  EXPECT_LE(steepest, kBound) << "at sample " << where;
}

INSTANTIATE_TEST_SUITE_P(Table, ClipCut,
                         ::testing::Values(CutCase{"AnotherClip", Cut::kAnotherClip},
                                           CutCase{"TheSameClip", Cut::kTheSameClip},
                                           CutCase{"Silence", Cut::kSilence}),
                         [](const ::testing::TestParamInfo<CutCase>& info) {
                           return info.param.name;
                         });

TEST_F(DiskAudio, ABrokenClipIsSilentAndTheNextOnePlays) {
  const std::vector<std::uint8_t> broken = {'R', 'I', 'F', 'F', 1, 2, 3, 4, 'W', 'A', 'V', 'E'};
  const std::vector<std::uint8_t> good = Wave(22050, 8, 1, 2205, true);
  ASSERT_EQ(Start().DeviceState(), SdlAudio::State::kOpen);
  audio_->PlayWave(broken);
  audio_->PlayWave({});
  audio_->PlayWave(broken);  // remembered as silent
  audio_->PlayWave(good);
  const std::vector<std::int16_t> heard = Capture(0.5);
  EXPECT_EQ(Find(heard, true).length, 2205u);
  EXPECT_EQ(Audible(heard), 2205u);
}

// Without a device (one that cannot be opened, or a driver that does not exist) every call
// returns and nothing is heard.
TEST_F(DiskAudio, NoDeviceMeansSilence) {
  const std::vector<std::uint8_t> clip = Wave(11025, 8, 1, 1000, true);
  const std::filesystem::path nowhere = file_.parent_path() / "glumpo-no-such-folder" / "out.raw";
  for (const char* driver : {"disk", "no-such-driver"}) {
    setenv("SDL_AUDIODRIVER", driver, 1);
    setenv("SDL_DISKAUDIOFILE", nowhere.c_str(), 1);
    EXPECT_EQ(Start().DeviceState(), SdlAudio::State::kNone) << driver;
    audio_->PlayWave(clip);
    audio_->Silence();
    audio_.reset();
    EXPECT_FALSE(std::filesystem::exists(nowhere));
  }
}

// The part may be destroyed while its device still opens: the destructor waits for the opener,
// then closes what it opened.
TEST_F(DiskAudio, DestroyedWhileOpening) {
  const std::vector<std::uint8_t> clip = Wave(11025, 8, 1, 1000, true);
  for (int i = 0; i < 20; ++i) {
    auto audio = std::make_unique<SdlAudio>();
    audio->PlayWave(clip);  // skipped while the device is not open yet
    audio->Silence();
  }
  // And a device opened afterwards still works.
  ASSERT_EQ(Start().DeviceState(), SdlAudio::State::kOpen);
  audio_->PlayWave(clip);
  EXPECT_NEAR(static_cast<double>(Find(Capture(0.4), true).length), 2000.0, 2.0);
}

}  // namespace
}  // namespace glumpo::soundtest
