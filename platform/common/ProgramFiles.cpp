// Program files on the real file system. Reads open without blocking and check what they opened,
// so a FIFO, a device or a directory in a file's place is refused instead of hanging the start.
#include "platform/common/ProgramFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <system_error>

namespace glumpo::common {
namespace {

constexpr long kSettledSeconds = 2;

std::string Lower(std::string_view s) {
  std::string lower(s);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

std::string Upper(std::string_view s) {
  std::string upper(s);
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return upper;
}

// Closes a descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::string FileAddress(const std::filesystem::path& path) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string address = "file://";
  for (const unsigned char c : path.string()) {
    if (std::isalnum(c) != 0 && c < 0x80) {
      address += static_cast<char>(c);
    } else if (c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      address += static_cast<char>(c);
    } else {
      address += '%';
      address += kHex[c >> 4];
      address += kHex[c & 15];
    }
  }
  return address;
}

std::filesystem::path ExecutableFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe", error);
  return error ? std::filesystem::path() : program.parent_path();
}

std::filesystem::path ProgramDataFolder(const std::filesystem::path& executableFolder) {
  std::error_code error;
  const std::filesystem::path installed =
      executableFolder.parent_path() / "share" / "games" / "glumpo";
  if (executableFolder.filename() == "games" &&
      std::filesystem::is_directory(installed, error))
    return installed;
  return executableFolder;
}

std::optional<std::vector<std::uint8_t>> ReadRegularFile(const std::filesystem::path& file,
                                                         std::size_t maxBytes, std::string* why) {
  const auto refuse = [why](std::string reason) -> std::optional<std::vector<std::uint8_t>> {
    if (why != nullptr)
      *why = std::move(reason);
    return std::nullopt;
  };
  const std::string larger = "larger than " + std::to_string(maxBytes) + " bytes";
  const Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0)
    return refuse(std::strerror(errno));
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0)
    return refuse(std::strerror(errno));
  if (!S_ISREG(status.st_mode))
    return refuse("not a regular file");
  if (status.st_size <= 0)
    return refuse("empty");
  if (static_cast<std::uintmax_t>(status.st_size) > maxBytes)
    return refuse(larger);
  // The file may grow or shrink while it is read: read to its end, but never past the limit.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(status.st_size) + 1);
  std::size_t length = 0;
  while (length < bytes.size()) {
    const ssize_t got = ::read(fd.get(), bytes.data() + length, bytes.size() - length);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0)
      return refuse(std::strerror(errno));
    if (got == 0) break;
    length += static_cast<std::size_t>(got);
    if (length == bytes.size() && length <= maxBytes) bytes.resize(std::min(maxBytes + 1, 2 * length));
  }
  if (length == 0)
    return refuse("empty");
  if (length > maxBytes)
    return refuse(larger);
  bytes.resize(length);
  return bytes;
}

void FileReport::Failed(std::string_view name, std::string_view why) {
  if (!named_.emplace(name).second)
    return;
  std::cerr << "glumpo: " << name << ": " << why << '\n';
}

void FileReport::Read(std::string_view name, std::span<const std::uint8_t> bytes) {
  lastName_ = name;
  lastBytes_ = reinterpret_cast<std::uintptr_t>(bytes.data());
  lastSize_ = bytes.size();
}

std::string FileReport::NameOf(std::span<const std::uint8_t> bytes) const {
  const bool last =
      reinterpret_cast<std::uintptr_t>(bytes.data()) == lastBytes_ && bytes.size() == lastSize_;
  return last && !lastName_.empty() ? lastName_ : std::string("a picture");
}

std::filesystem::path FolderFiles::Find(std::string_view name) const {
  std::error_code error;
  const std::filesystem::path exact = folder_ / name;
  if (std::filesystem::exists(exact, error)) return exact;
  struct stat status {};
  if (::stat(folder_.c_str(), &status) != 0) {
    listed_.reset();
    return exact;
  }
  const Stamp now{status.st_dev, status.st_ino, status.st_mtim};
  if (listed_ != now) {
    byLowerName_.clear();
    listed_.reset();
    for (std::filesystem::directory_iterator it(folder_, error), end; !error && it != end;
         it.increment(error)) {
      const std::string entry = it->path().filename().string();
      byLowerName_.emplace(Lower(entry), entry);
    }
    // The system's clock for file times moves in steps of milliseconds, so a second change in
    // the step of the first would leave the time as it was: a folder changed in the last
    // seconds is listed again at every lookup until it has settled.
    std::timespec clock {};
    std::timespec_get(&clock, TIME_UTC);
    if (!error && clock.tv_sec - status.st_mtim.tv_sec > kSettledSeconds) listed_ = now;
  }
  const auto found = byLowerName_.find(Lower(name));
  if (found != byLowerName_.end()) return folder_ / found->second;
  // A folder that may be entered but not listed (mode 711 to a player) has no listing to match
  // against: its files are found by the cases files are usually stored in.
  for (const std::string& usual : {Lower(name), Upper(name)}) {
    const std::filesystem::path candidate = folder_ / usual;
    if (std::filesystem::exists(candidate, error)) return candidate;
  }
  return exact;
}

bool FolderFiles::ProgramFileExists(std::string_view name) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(Find(name), error);
  return !error && size > 0;
}

std::optional<std::vector<std::uint8_t>> FolderFiles::ReadProgramFile(std::string_view name,
                                                                      std::size_t maxBytes) {
  if (report_ == nullptr)
    return ReadRegularFile(Find(name), maxBytes);
  std::string why;
  std::optional<std::vector<std::uint8_t>> bytes = ReadRegularFile(Find(name), maxBytes, &why);
  if (bytes)
    report_->Read(name, *bytes);
  else
    report_->Failed(name, why);
  return bytes;
}

std::string FolderFiles::ProgramFileAddress(std::string_view name) {
  return FileAddress(Find(name));
}

}  // namespace glumpo::common
