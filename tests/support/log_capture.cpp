/*
 * Copies each log message's text into `lines` through a subscription that holds `this`, so the
 * destructor must end it.
 */
#include "scene_fixture.hpp"

namespace testing_support {

LogCapture::LogCapture() {
  _id = engine::Log::Subscribe(
      [this](const std::string& text, const std::string&, engine::LogLevel) { lines.push_back(text); });
}

LogCapture::~LogCapture() { engine::Log::Unsubscribe(_id); }

bool LogCapture::Contains(const std::string& fragment) const { return Count(fragment) > 0; }

// Counts matching lines, not occurrences: two hits in one line add 1.
size_t LogCapture::Count(const std::string& fragment) const {
  size_t n = 0;
  for (auto& l : lines)
    if (l.find(fragment) != std::string::npos) ++n;
  return n;
}

}  // namespace testing_support
