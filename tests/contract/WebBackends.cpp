// The contract's browser backend: the web backend inside the page that the contract's Chromium
// driver opens (tests/web/contract-test.mjs), over the served folder's listing.
#include <gtest/gtest.h>

#include "platform/web/WebPlatform.h"
#include "platform/web/WebTestDriver.h"
#include "tests/contract/BackendContract.h"

namespace glumpo::contract {
namespace {

class Web final : public BackendUnderTest {
 public:
  Web() : backend_(web::CreateWebBackend({527, 600})), os_(backend_->Services()) {}
  const platform::Platform& Os() override { return os_; }
  void PressKey(int keyCode) override { web::testing::PressKey(keyCode); }
  void PressKeyLater(int keyCode, int ms) override { web::testing::PressKeyLater(keyCode, ms); }
  std::uint32_t ShownPixel(int x, int y) override { return web::testing::CanvasPixel(x, y); }

 private:
  std::unique_ptr<platform::Backend> backend_;
  platform::Platform os_;
};

}  // namespace

std::vector<BackendCase> Backends() {
  // The browser's JPEG decoder is not the reference one; its clock is real, its fonts the game's.
  return {{"Web", [] { return std::make_unique<Web>(); }, true, true, false}};
}

}  // namespace glumpo::contract

// The page has no process to return a status to: the driver reads it from the page.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const int status = RUN_ALL_TESTS();
  glumpo::web::testing::ReportExit(status);
  return status;
}
