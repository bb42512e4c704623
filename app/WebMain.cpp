// The browser's entry point: the web backend, the window and its event loop. When the program
// ends (Esc), the page is told, so that it can say how to start again.
#include "frontend/Game.h"
#include "platform/web/WebPlatform.h"

int main() {
  std::unique_ptr<glumpo::platform::Backend> backend = glumpo::web::CreateWebBackend(
      {glumpo::presentation::kWindowWidth, glumpo::presentation::kWindowHeight});
  {
    glumpo::frontend::Game game(backend->Services());
    try {
      glumpo::frontend::RunWindow(game);
    } catch (const glumpo::frontend::ProgramClosed&) {
    }
  }
  glumpo::web::ReportEnded();
  return 0;
}
