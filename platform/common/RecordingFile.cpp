// Replay files on the file system: a guarded read, and a writer that never replaces a file.
#include "platform/common/RecordingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace glumpo::common {
namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0)
      ::close(fd_);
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
  if (S_ISDIR(mode))
    return "a folder, not a file";
  if (S_ISFIFO(mode))
    return "a FIFO, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode))
    return "a device, not a file";
  if (S_ISSOCK(mode))
    return "a socket, not a file";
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
  if (fd.get() < 0)
    throw RecordingError(std::string("cannot read it: ") + std::strerror(errno));
  if (::fstat(fd.get(), &status) != 0)
    throw RecordingError(std::string("cannot read it: ") + std::strerror(errno));
  if (!S_ISREG(status.st_mode))
    throw RecordingError(NotAFile(status.st_mode));
  if (static_cast<std::uintmax_t>(status.st_size) > kMaxRecordingBytes)
    throw RecordingError(TooLarge(static_cast<std::uintmax_t>(status.st_size)));
  // The file may grow while it is read: never more than the limit and one byte.
  constexpr std::size_t kCap = kMaxRecordingBytes + 1;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(status.st_size) + 1);
  std::size_t length = 0;
  for (;;) {
    const ssize_t got = ::read(fd.get(), bytes.data() + length, bytes.size() - length);
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0)
      throw RecordingError(std::string("cannot read it: ") + std::strerror(errno));
    if (got == 0)
      break;
    length += static_cast<std::size_t>(got);
    if (length == bytes.size()) {
      if (length == kCap)
        break;
      bytes.resize(std::min(kCap, 2 * length));
    }
  }
  bytes.resize(length);
  if (length > kMaxRecordingBytes)
    throw RecordingError(TooLarge(length));
  return bytes;
}

std::vector<std::uint8_t> LoadRecordingFile(const std::string& path) {
  std::vector<std::uint8_t> bytes = ReadRecordingBytes(path);
  CheckRecording(bytes);
  return bytes;
}

void IgnoreWriteSignals() {
  // Caught by a handler that does nothing rather than set to SIG_IGN: an ignored signal stays
  // ignored in the programs the game starts (the desktop's opener, a browser), a caught one does
  // not.
  struct sigaction action {};
  action.sa_handler = [](int) {};
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : {SIGPIPE, SIGXFSZ})
    sigaction(signal, &action, nullptr);
}

std::unique_ptr<RecordingFile> RecordingFile::Create(const std::string& path, std::string& error) {
  // O_EXCL: created here or not at all, so a file that appears meanwhile is not replaced either,
  // and a link is never followed to somewhere else.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd >= 0)
    return std::unique_ptr<RecordingFile>(new RecordingFile(fd, path));
  const int why = errno;
  struct stat status {};
  if (why == EEXIST && ::lstat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) &&
      !S_ISLNK(status.st_mode)) {
    error = NotAFile(status.st_mode);
  } else if (why == EEXIST) {
    error = "already exists, and a recording never replaces a file: give each game a new name";
  } else {
    error = std::string("cannot write it: ") + std::strerror(why);
  }
  return nullptr;
}

RecordingFile::~RecordingFile() {
  Close();
}

std::optional<std::string> RecordingFile::Write(std::span<const std::uint8_t> bytes) {
  if (failed_)
    return failed_;
  if (fd_ < 0)
    return failed_ = "the file is closed";
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      // What did go is a recording cut there; nothing may follow it.
      written_ += done;
      return failed_ = n < 0 ? std::strerror(errno) : "the file took no more";
    }
    done += static_cast<std::size_t>(n);
  }
  written_ += done;
  if (std::chrono::steady_clock::now() - synced_ >= kSyncEvery)
    return Sync();
  return std::nullopt;
}

std::optional<std::string> RecordingFile::Sync() {
  if (failed_ || fd_ < 0)
    return failed_;
  synced_ = std::chrono::steady_clock::now();
  if (::fdatasync(fd_) != 0 && errno != EINVAL)
    return failed_ = std::strerror(errno);
  return std::nullopt;
}

std::optional<std::string> RecordingFile::Close() {
  if (fd_ < 0)
    return failed_;
  std::optional<std::string> failed = Sync();
  if (::close(fd_) != 0 && !failed)
    failed = failed_ = std::strerror(errno);
  fd_ = -1;
  return failed;
}

void RecordingFile::Remove() {
  if (fd_ >= 0)
    ::close(fd_);
  fd_ = -1;
  ::unlink(path_.c_str());
}

}  // namespace glumpo::common
