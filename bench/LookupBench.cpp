// glumpo-lookup: the case-blind program-file lookup in a folder of many files, as the game does
// it at start-up, at every E press and at every level. Prints the time of the lookups.
//   glumpo-lookup [--files N] [--lookups M]      defaults: 200000 files, 20 lookups
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/common/ProgramFiles.h"

int main(int argc, char** argv) {
  int files = 200000;
  int lookups = 20;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--files") == 0)
      files = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--lookups") == 0)
      lookups = std::atoi(argv[i + 1]);
  }
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / "glumpo-lookup-bench";
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (int i = 0; i < files; ++i)
    std::ofstream(folder / ("f" + std::to_string(i)));
  std::ofstream(folder / "level1.jpg") << "x";
  // As a folder the game has been installed in for a while: its listing has settled.
  fs::last_write_time(folder, fs::file_time_type::clock::now() - std::chrono::hours(1));

  glumpo::common::FolderFiles program(folder);
  const auto since = [](std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
  };
  auto start = std::chrono::steady_clock::now();
  int found = program.ProgramFileExists("Level1.jpg");
  const double first = since(start);
  start = std::chrono::steady_clock::now();
  for (int i = 1; i < lookups; ++i)
    found += program.ProgramFileExists("Level1.jpg");
  const double rest = since(start);
  std::printf(
      "lookups of \"Level1.jpg\" (stored as level1.jpg) among %d files: the first %.1f ms,"
      " the %d after it %.3f ms together (%d of %d found)\n",
      files, first, lookups - 1, rest, found, lookups);
  fs::remove_all(folder);
  return found == lookups ? 0 : 1;
}
