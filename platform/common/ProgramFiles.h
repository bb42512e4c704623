// The program's own files on a real file system: the folder of the executable, the case-blind
// name lookup and one guarded reader, shared by every backend that has a file system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Platform.h"

namespace glumpo::common {

// A "file://" address of an absolute path, percent-encoded (RFC 3986): every byte but the
// unreserved characters and the slashes is written %XX, so blanks, "#", "?", "%" and letters
// beyond ASCII reach the opener as the path they are.
std::string FileAddress(const std::filesystem::path& path);

// The folder that holds the running executable; empty when the system cannot tell.
std::filesystem::path ExecutableFolder();

// Where the program's files lie for an executable in `executableFolder`: installed, the
// executable sits in <prefix>/games and its files in <prefix>/share/games/glumpo, found that way
// in any prefix; in the build folder they lie beside it.
std::filesystem::path ProgramDataFolder(const std::filesystem::path& executableFolder);

// The whole file when it is a regular file of 1 to maxBytes bytes. Never blocks on a FIFO or a
// device put in a file's place, and never reads more than maxBytes + 1 bytes. When it gives
// nothing, `why` (if given) says why, in the system's words where the system refused.
std::optional<std::vector<std::uint8_t>> ReadRegularFile(const std::filesystem::path& file,
                                                         std::size_t maxBytes,
                                                         std::string* why = nullptr);

// The program files a backend could not read or decode, each named once on standard error with
// its reason: "glumpo: level3.jpg: Too many open files". It also knows which file the bytes it
// was last told of are, so that a decoder given them can name it.
class FileReport {
 public:
  // Says it, unless the file was named before.
  void Failed(std::string_view name, std::string_view why);
  void Read(std::string_view name, std::span<const std::uint8_t> bytes);
  // The name of the file read last when these are its bytes, else "a picture".
  std::string NameOf(std::span<const std::uint8_t> bytes) const;

 private:
  std::set<std::string, std::less<>> named_;
  std::string lastName_;
  std::uintptr_t lastBytes_ = 0;
  std::size_t lastSize_ = 0;
};

// The files of one folder, looked up without regard to letter case. With a report, each file that
// cannot be read is named there.
class FolderFiles final : public platform::Files {
 public:
  explicit FolderFiles(std::filesystem::path folder, FileReport* report = nullptr)
      : folder_(std::move(folder)), report_(report) {}

  const std::filesystem::path& Folder() const { return folder_; }
  // The file of that name: the exact name when it exists, else the first entry whose name
  // matches without regard to case, else (for a folder that cannot be listed) the name in lower
  // or in upper case when that exists, else the exact name. The folder is listed once and again
  // only after it changed, so a folder of many files costs one listing, not one per lookup.
  std::filesystem::path Find(std::string_view name) const;

  bool ProgramFileExists(std::string_view name) override;
  std::optional<std::vector<std::uint8_t>> ReadProgramFile(std::string_view name,
                                                           std::size_t maxBytes) override;
  std::string ProgramFileAddress(std::string_view name) override;

 private:
  // What identifies one state of the folder's listing: a change of its entries changes its
  // modification time (to the nanosecond), a folder put in its place its inode.
  struct Stamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::timespec modified{};
    bool operator==(const Stamp& o) const {
      return device == o.device && inode == o.inode && modified.tv_sec == o.modified.tv_sec &&
             modified.tv_nsec == o.modified.tv_nsec;
    }
  };

  std::filesystem::path folder_;
  FileReport* report_;
  // Lower-case name -> the first entry of that name, as of `listed_`.
  mutable std::unordered_map<std::string, std::string> byLowerName_;
  mutable std::optional<Stamp> listed_;
};

}  // namespace glumpo::common
