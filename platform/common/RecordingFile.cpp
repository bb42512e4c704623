// Replay files on the file system: a guarded read.
#include "platform/common/RecordingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace glumpo::common {
namespace {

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

std::string TooLarge(std::uintmax_t size) {
  return "too large (" + std::to_string(size) + " bytes; at most " +
         std::to_string(kMaxRecordingBytes) + ")";
}

// What a file of this mode is, for a file that is none.
const char* NotAFile(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder, not a file";
  if (S_ISFIFO(mode)) return "a FIFO, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a file";
  if (S_ISSOCK(mode)) return "a socket, not a file";
  return "not a regular file";
}

}  // namespace

std::vector<std::uint8_t> ReadRecordingBytes(const std::string& path) {
  // Looked at before it is opened, and opened without blocking (a FIFO without a writer would
  // wait for one), then checked again for what was opened, before the first read. The first look
  // is for systems whose open ignores the flag (Node's, under the wasm build of the tools).
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
    throw RecordingError(NotAFile(status.st_mode));
  const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) throw RecordingError(std::string("cannot read it: ") + std::strerror(errno));
  if (::fstat(fd.get(), &status) != 0)
    throw RecordingError(std::string("cannot read it: ") + std::strerror(errno));
  if (!S_ISREG(status.st_mode)) throw RecordingError(NotAFile(status.st_mode));
  if (static_cast<std::uintmax_t>(status.st_size) > kMaxRecordingBytes)
    throw RecordingError(TooLarge(static_cast<std::uintmax_t>(status.st_size)));
  // The file may grow while it is read: never more than the limit and one byte.
  constexpr std::size_t kCap = kMaxRecordingBytes + 1;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(status.st_size) + 1);
  std::size_t length = 0;
  for (;;) {
    const ssize_t got = ::read(fd.get(), bytes.data() + length, bytes.size() - length);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw RecordingError(std::string("cannot read it: ") + std::strerror(errno));
    if (got == 0) break;
    length += static_cast<std::size_t>(got);
    if (length == bytes.size()) {
      if (length == kCap) break;
      bytes.resize(std::min(kCap, 2 * length));
    }
  }
  bytes.resize(length);
  if (length > kMaxRecordingBytes) throw RecordingError(TooLarge(length));
  return bytes;
}

std::vector<std::uint8_t> LoadRecordingFile(const std::string& path) {
  std::vector<std::uint8_t> bytes = ReadRecordingBytes(path);
  CheckRecording(bytes);
  return bytes;
}

}  // namespace glumpo::common
