// A platform whose file service and program folder are one part: the backends hand the four
// calls to it here instead of each repeating them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Platform.h"

namespace glumpo::common {

// FilesPart answers the three file calls and names its folder with Folder().
template <class FilesPart>
class PlatformOverFiles : public platform::Platform {
 public:
  bool ProgramFileExists(std::string_view name) override { return files_.ProgramFileExists(name); }
  std::optional<std::vector<std::uint8_t>> ReadProgramFile(std::string_view name,
                                                           std::size_t maxBytes) override {
    return files_.ReadProgramFile(name, maxBytes);
  }
  std::string ProgramFileAddress(std::string_view name) override {
    return files_.ProgramFileAddress(name);
  }
  std::filesystem::path ProgramFolder() override { return files_.Folder(); }

 protected:
  template <class... Args>
  explicit PlatformOverFiles(Args&&... args) : files_(std::forward<Args>(args)...) {}

  FilesPart files_;
};

}  // namespace glumpo::common
