#include "engine/platform/web_page.hpp"

#include <emscripten.h>

// window.pluxo is made by web/shell.html: its fields, and its functions that also update the page
// (the loading line, the message).
// clang-format off
EM_JS(void, pluxo_page_set_running, (), {
  window.pluxo.setState("running");
});
EM_JS(void, pluxo_page_mark_first_frame, (), {
  if (window.pluxo.firstFrameMs === null) window.pluxo.firstFrameMs = performance.now();
});
EM_JS(void, pluxo_page_set_report, (const char* json), {
  window.pluxo.report = UTF8ToString(json);
});
EM_JS(void, pluxo_page_finish, (int code), {
  window.pluxo.finish(code);
});
EM_JS(void, pluxo_page_show, (const char* text), {
  window.pluxo.show(UTF8ToString(text));
});
EM_JS(void, pluxo_page_fail, (const char* text), {
  window.pluxo.fail(UTF8ToString(text));
});
// clang-format on

namespace engine {

void WebPage::SetRunning() { pluxo_page_set_running(); }

void WebPage::MarkFirstFrame() { pluxo_page_mark_first_frame(); }

void WebPage::PublishReport(const std::string& json) { pluxo_page_set_report(json.c_str()); }

void WebPage::Finish(int exitCode) { pluxo_page_finish(exitCode); }

void WebPage::ShowMessage(const std::string& text) { pluxo_page_show(text.c_str()); }

void WebPage::Fail(const std::string& text) { pluxo_page_fail(text.c_str()); }

}  // namespace engine
