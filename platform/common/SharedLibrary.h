// A shared library opened when it is first needed instead of at the program's start, so a run
// that never needs it neither loads it nor pays for it. Opened for the rest of the process.
#pragma once

#include <dlfcn.h>

#include <string>

namespace glumpo::common {

class SharedLibrary {
 public:
  // `soname` as the build found it (the library's own SONAME, so its interface is the one the
  // headers describe).
  explicit SharedLibrary(const char* soname) : handle_(::dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {
    if (handle_ == nullptr)
      Note(::dlerror());
  }
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // The function of that name as its declaration `Function` says, or nullptr (and the reason in
  // Error()). Use as Find<decltype(jpeg_read_header)>("jpeg_read_header").
  template <typename Function>
  Function* Find(const char* name) {
    if (handle_ == nullptr)
      return nullptr;
    void* found = ::dlsym(handle_, name);
    if (found == nullptr)
      Note(::dlerror());
    return reinterpret_cast<Function*>(found);
  }
  // Why the library or one of its functions could not be had; empty when all could.
  const std::string& Error() const { return error_; }

 private:
  void Note(const char* why) {
    if (error_.empty())
      error_ = why != nullptr ? why : "cannot be loaded";
  }

  void* handle_;
  std::string error_;
};

}  // namespace glumpo::common
