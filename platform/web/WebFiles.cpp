// The program's files are the served folder's. Existence and the case-blind lookup come from the
// listing made at build time, so the server is never asked for a file that is not there; a read
// fetches the file (or takes it from the fetch already under way) and waits through ASYNCIFY.
#include <emscripten.h>

#include <cstdlib>
#include <memory>

#include "platform/web/WebParts.h"

namespace glumpo::web {
namespace {

EM_JS(double, web_file_size, (const char* name, int length),
      { return Module.glumpo.fileSize(UTF8ToString(name, length)); });
// Returns the file's bytes in memory from malloc (to be freed by the caller) and their count in
// *size, or 0 when the file cannot be had.
EM_ASYNC_JS(std::uint8_t*, web_read_file, (const char* name, int length, double maxBytes, int* size),
            { return await Module.glumpo.readFile(UTF8ToString(name, length), maxBytes, size); });
EM_JS(char*, web_file_address, (const char* name, int length),
      { return Module.glumpo.newString(Module.glumpo.address(UTF8ToString(name, length))); });

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};

std::string TakeString(char* s) {
  const std::unique_ptr<char, FreeDeleter> owned(s);
  return owned ? std::string(owned.get()) : std::string();
}

}  // namespace

bool WebFiles::ProgramFileExists(std::string_view name) {
  const std::string n(name);
  return web_file_size(n.c_str(), static_cast<int>(n.size())) > 0;
}

std::optional<std::vector<std::uint8_t>> WebFiles::ReadProgramFile(std::string_view name,
                                                                   std::size_t maxBytes) {
  const std::string n(name);
  int size = 0;
  const std::unique_ptr<std::uint8_t, FreeDeleter> bytes(web_read_file(
      n.c_str(), static_cast<int>(n.size()), static_cast<double>(maxBytes), &size));
  if (!bytes || size <= 0 || static_cast<std::size_t>(size) > maxBytes)
    return std::nullopt;
  return std::vector<std::uint8_t>(bytes.get(), bytes.get() + size);
}

std::string WebFiles::ProgramFileAddress(std::string_view name) {
  const std::string n(name);
  return TakeString(web_file_address(n.c_str(), static_cast<int>(n.size())));
}

}  // namespace glumpo::web
