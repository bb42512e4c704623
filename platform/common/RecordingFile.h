// Replay files on a real file system: read without blocking on what is no regular file.
#pragma once

#include <cstdint>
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

}  // namespace glumpo::common
