// glumpo-corpus-replay: feeds every file of the fuzz corpus (and any other files or folders
// named) through the picture decoder, or, in a folder named "recording", the replay reader and
// the whole game under a player of it (as the game's fuzzer runs it), with the normal build. A
// file named ok-* must decode (or be a recording the game plays as recorded), seed-* must read
// (a recording of no game, which the game may find answering otherwise) and bad-* must be
// refused; every decoded picture must have a sane size. Exits 1 on any fault.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/codecs/PictureDecoder.h"
#include "platform/common/Recording.h"
#include "tools/fuzz/WholeGame.h"

namespace {

namespace fs = std::filesystem;

// Enough rests for the corpus's real recordings to play to their ends (the fuzzer stops sooner).
constexpr int kRests = 100000;

int failures = 0;

// A program folder with nothing in it: the player answers the game's reads as recorded.
const fs::path& EmptyFolder() {
  static const fs::path folder = [] {
    const fs::path f = fs::temp_directory_path() / "glumpo-corpus-replay-empty";
    fs::create_directories(f);
    return f;
  }();
  return folder;
}
int files = 0;
int decoded = 0;

// Whether the recording passes the whole check of its header and answers.
bool ReadsAsRecording(const std::vector<std::uint8_t>& bytes) {
  try {
    glumpo::common::CheckRecording(bytes);
    return true;
  } catch (const glumpo::common::RecordingError&) {
    return false;
  }
}

void Replay(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
  ++files;
  if (file.parent_path().filename() == "recording") {
    const bool readable = ReadsAsRecording(bytes);
    decoded += readable ? 1 : 0;
    const std::string name = file.filename().string();
    if (readable == name.starts_with("bad-") ||
        (!readable && (name.starts_with("ok-") || name.starts_with("seed-")))) {
      ++failures;
      std::cout << "FAIL " << file.string() << ": " << (readable ? "read" : "refused") << "\n";
    }
    // The whole game on it, as the game's fuzzer plays its inputs.
    using End = glumpo::fuzz::WholeGame::End;
    const glumpo::fuzz::WholeGame game = glumpo::fuzz::PlayWholeGame(bytes, EmptyFolder(), kRests);
    const bool refused = game.end == End::kRefused;
    if (refused != !readable || (game.end == End::kPlaysOtherwise && !name.starts_with("seed-"))) {
      ++failures;
      std::cout << "FAIL " << file.string() << ": the game " << glumpo::fuzz::Name(game.end) << " "
                << game.why << "\n";
    } else if (!refused) {
      std::cout << "     " << name << ": " << game.answers << " answers, "
                << glumpo::fuzz::Name(game.end) << "\n";
    }
    return;
  }
  const auto image = glumpo::codecs::DecodePictureBytes(bytes);
  const std::string name = file.filename().string();
  auto fail = [&](const std::string& why) {
    ++failures;
    std::cout << "FAIL " << file.string() << ": " << why << "\n";
  };
  if (image) {
    ++decoded;
    const long long side = glumpo::codecs::kMaxPictureSide;
    if (image->width <= 0 || image->height <= 0 || image->width > side || image->height > side ||
        image->pixels.size() != static_cast<std::size_t>(image->width) * image->height) {
      fail("decoded to " + std::to_string(image->width) + " x " + std::to_string(image->height) +
           " with " + std::to_string(image->pixels.size()) + " pixels");
    }
    if (name.starts_with("bad-"))
      fail("decoded, but must be refused");
  } else if (name.starts_with("ok-")) {
    fail("refused, but must decode");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: glumpo-corpus-replay FILE-OR-FOLDER...\n";
    return 2;
  }
  for (int i = 1; i < argc; ++i) {
    const fs::path path = argv[i];
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
      std::vector<fs::path> found;
      for (const auto& e : fs::recursive_directory_iterator(path, ec)) {
        if (e.is_regular_file())
          found.push_back(e.path());
      }
      std::sort(found.begin(), found.end());
      for (const fs::path& f : found)
        Replay(f);
    } else if (fs::is_regular_file(path, ec)) {
      Replay(path);
    } else {
      std::cerr << "glumpo-corpus-replay: no such file or folder " << path << "\n";
      return 2;
    }
  }
  std::cout << files << " files, " << decoded << " decoded, " << failures << " faults\n";
  return failures == 0 && files > 0 ? 0 : 1;
}
