#pragma once

#include <string>

namespace engine {

// The browser page the game runs in: the status object `window.pluxo` that web/shell.html makes
// (state "loading" | "running" | "done" | "failed", firstFrameMs, report, exitCode, message) and
// the message shown on the page. Outside a browser there is no page and every call does nothing.
class WebPage {
 public:
#ifdef __EMSCRIPTEN__
  // state "running".
  static void SetRunning();
  // firstFrameMs: the page's clock (performance.now()) when the first frame was presented; once.
  static void MarkFirstFrame();
  // report: the autoplay report, the JSON text the native --report writes.
  static void PublishReport(const std::string& json);
  // exitCode, and state "done" for 0 or "failed".
  static void Finish(int exitCode);
  // message, shown on the page.
  static void ShowMessage(const std::string& text);
  // The message, and state "failed".
  static void Fail(const std::string& text);
#else
  static void SetRunning() {}
  static void MarkFirstFrame() {}
  static void PublishReport(const std::string& /*json*/) {}
  static void Finish(int /*exitCode*/) {}
  static void ShowMessage(const std::string& /*text*/) {}
  static void Fail(const std::string& /*text*/) {}
#endif
};

}  // namespace engine
