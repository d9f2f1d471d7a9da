#include <emscripten.h>

#include <exception>
#include <string>

#include "engine/core/log.hpp"
#include "engine/platform/main_loop.hpp"
#include "engine/platform/web_page.hpp"

namespace engine {

namespace {

struct Loop {
  std::function<bool()> frame;
  std::function<int()> finish;
};

Loop* g_loop = nullptr;
Loop* g_finished = nullptr;

// An exception that leaves a frame would leave the page without a word: it ends the loop, logged
// and shown.
void RunFrame(void* /*unused*/) {
  if (!g_loop) return;
  try {
    if (g_loop->frame()) return;
    emscripten_cancel_main_loop();
    WebPage::Finish(g_loop->finish());
  } catch (const std::exception& e) {
    emscripten_cancel_main_loop();
    Log::Error(std::string("[MainLoop] The game stopped: ") + e.what());
    WebPage::Fail(std::string("The game stopped: ") + e.what());
  }
  // What the loop owns stays, so that the page keeps showing its last frame.
  g_finished = g_loop;
  g_loop = nullptr;
}

}  // namespace

int RunMainLoop(std::function<bool()> frame, std::function<int()> finish) {
  if (g_loop) {
    WebPage::Fail("The game's frame loop was started twice");
    return 1;
  }
  g_loop = new Loop{std::move(frame), std::move(finish)};
  WebPage::SetRunning();
  // Every animation frame, and no exception thrown to leave the caller: the caller returns.
  emscripten_set_main_loop_arg(RunFrame, nullptr, 0, false);
  return 0;
}

bool HostPacesFrames() { return true; }

}  // namespace engine
