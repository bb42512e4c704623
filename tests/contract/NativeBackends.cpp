// The contract's native backends: headless, and SDL on its dummy video driver (no display needed).
#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "platform/common/ProgramFiles.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/SdlPlatform.h"
#include "tests/contract/BackendContract.h"
#include "tests/support/SdlTestDriver.h"

namespace glumpo::contract {
namespace {

class Headless final : public BackendUnderTest {
 public:
  Headless() : os_(common::ExecutableFolder()), services_(os_.Services()) { os_.KeepScreen(); }
  const platform::Platform& Os() override { return services_; }
  void PressKey(int keyCode) override { os_.KeyDown(os_.Now(), keyCode); }
  void PressKeyLater(int keyCode, int ms) override { os_.KeyDown(os_.Now() + ms, keyCode); }
  std::uint32_t ShownPixel(int x, int y) override {
    const platform::Image& screen = os_.Screen();
    return screen.pixels.at(static_cast<std::size_t>(y) * screen.width + x) & 0xFFFFFFu;
  }

 private:
  headless::HeadlessPlatform os_;
  platform::Platform services_;
};

namespace drive = sdl::testing;

drive::Key DriverKey(int keyCode) {
  return keyCode == platform::vk::kP ? drive::Key::kP : drive::Key::k5;
}

class Sdl final : public BackendUnderTest {
 public:
  Sdl() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    backend_ = sdl::CreateSdlBackend({527, 600});
    if (backend_)
      os_.emplace(backend_->Services());
  }
  ~Sdl() override {
    if (later_.joinable()) later_.join();
  }
  bool Ready() const { return backend_ != nullptr; }
  const platform::Platform& Os() override { return *os_; }
  void PressKey(int keyCode) override { drive::PushKey(DriverKey(keyCode)); }
  void PressKeyLater(int keyCode, int ms) override {
    // SDL takes pushed events from any thread; the wait under test runs on this one.
    later_ = std::thread([keyCode, ms] {
      std::this_thread::sleep_for(std::chrono::milliseconds(ms + 2));
      drive::PushKey(DriverKey(keyCode));
    });
  }
  std::uint32_t ShownPixel(int x, int y) override { return drive::WindowPixel({x, y}); }

 private:
  std::unique_ptr<platform::Backend> backend_;
  std::optional<platform::Platform> os_;
  std::thread later_;
};

}  // namespace

std::vector<BackendCase> Backends() {
  return {
      {"Headless", [] { return std::make_unique<Headless>(); }, false, false, true},
      {"Sdl",
       []() -> std::unique_ptr<BackendUnderTest> {
         auto backend = std::make_unique<Sdl>();
         if (!backend->Ready())
           return nullptr;
         return backend;
       },
       true, true, true, true},
  };
}

}  // namespace glumpo::contract
