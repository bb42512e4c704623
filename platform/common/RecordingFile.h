// Replay files on a real file system: read without blocking on what is no regular file, and
// written only into a new file, so that no recording ever replaces another.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/common/Recording.h"

namespace glumpo::common {

// The bytes of the file at `path`, at most kMaxRecordingBytes + 1 of them. Throws RecordingError
// with the reason (the system's, where it has one) for a file that cannot be read, for what is
// no regular file (a FIFO, a device or a folder, refused before anything could block on it) and
// for a file over the limit.
std::vector<std::uint8_t> ReadRecordingBytes(const std::string& path);

// The recording at `path`, read as above and checked.
std::vector<std::uint8_t> LoadRecordingFile(const std::string& path);

// Writes to a closed pipe and past the file size limit fail (EPIPE, EFBIG) as any other write
// does, instead of ending the program: each program that writes a recording calls this first.
// The programs it starts get the signals' default back.
void IgnoreWriteSignals();

// A new file that a recording is written into as the game goes.
class RecordingFile {
 public:
  // What is written reaches the disk at least this often (and at every Sync).
  static constexpr std::chrono::seconds kSyncEvery{3};

  // Creates the file at `path`. Whatever is there already (a recording, a FIFO, a device, a
  // folder, a link) is left as it is and refused: nothing, and the one-line reason in `error`.
  static std::unique_ptr<RecordingFile> Create(const std::string& path, std::string& error);
  ~RecordingFile();
  RecordingFile(const RecordingFile&) = delete;
  RecordingFile& operator=(const RecordingFile&) = delete;

  // Writes all of `bytes`: nothing when they all went, else the system's reason. After a failed
  // or short write nothing more is written.
  std::optional<std::string> Write(std::span<const std::uint8_t> bytes);
  // Makes what was written reach the disk now: at a game over, at the end.
  std::optional<std::string> Sync();
  // Syncs and closes the file; the reason when that failed.
  std::optional<std::string> Close();
  // Takes the file away again, for a run that never started (no window could open).
  void Remove();
  std::uint64_t Written() const { return written_; }

 private:
  RecordingFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}

  int fd_;
  std::string path_;
  std::uint64_t written_ = 0;
  std::optional<std::string> failed_;
  std::chrono::steady_clock::time_point synced_ = std::chrono::steady_clock::now();
};

}  // namespace glumpo::common
