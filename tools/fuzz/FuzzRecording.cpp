// libFuzzer target over the replay file's reader: a check of the whole file, then answers taken
// in an order the input's last byte picks, until the recording ends or refuses.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/common/Recording.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using glumpo::common::Ask;
  std::vector<std::uint8_t> bytes(data, data + size);
  const std::uint8_t order = size > 0 ? data[size - 1] : 0;
  try {
    glumpo::common::RecordingReader reader(std::move(bytes));
    // The frame's questions: five key polls, a sleep, a pending check, a clock reading.
    constexpr Ask kFrame[] = {Ask::kKey, Ask::kKey, Ask::kKey, Ask::kKey, Ask::kKey,
                              Ask::kSleep, Ask::kPending, Ask::kNow, Ask::kEvent, Ask::kWait,
                              Ask::kCursor, Ask::kExists, Ask::kRead, Ask::kPicture};
    constexpr std::size_t n = sizeof kFrame / sizeof kFrame[0];
    for (std::size_t i = 0; i < 1000000; ++i) {
      const Ask ask = kFrame[(i + order) % (order & 1 ? n : 8)];
      reader.Next({ask, static_cast<std::int32_t>(37 + i % 4)});
    }
  } catch (const glumpo::common::RecordingError&) {
  } catch (const glumpo::common::RecordingEnd&) {
  }
  return 0;
}
