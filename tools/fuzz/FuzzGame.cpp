// libFuzzer target over the whole game on a recording: the reader, then the game under the
// player on the headless backend, as a watch plays it, for at most a thousand rests. A recording
// of any length or content must end in one of the ways a watch ends, never in a crash, a leak
// or a hang.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "tools/fuzz/WholeGame.h"

namespace {

// An empty program folder: the player answers the game's reads as recorded whatever is there,
// and reading nothing keeps each run fast.
std::filesystem::path EmptyFolder() {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / "glumpo-fuzz-game-empty";
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path folder = EmptyFolder();
  glumpo::fuzz::PlayWholeGame({data, size}, folder, 1000);
  return 0;
}
