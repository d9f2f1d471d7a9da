/*
 * Keeps a bounded queue of log lines behind one mutex. Start hooks the buffer to the engine log,
 * whose callback feeds Add; readers poll lastSequence and take matching copies through Lines.
 */
#include "engine/ui/log_buffer.hpp"

#include <algorithm>
#include <cctype>

namespace engine {

LogBuffer::~LogBuffer() { Stop(); }

void LogBuffer::Start() {
  // An id of zero or more means a subscription is live, so a second Start cannot record lines
  // twice.
  if (_subscription >= 0) return;
  _subscription =
      Log::Subscribe([this](const std::string& text, const std::string&, LogLevel level) { Add(level, text); });
}

void LogBuffer::Stop() {
  if (_subscription < 0) return;
  Log::Unsubscribe(_subscription);
  _subscription = -1;
}

void LogBuffer::Add(LogLevel level, std::string_view text) {
  std::lock_guard lock(_mutex);
  _lines.push_back({level, std::string(text), ++_sequence});
  while (_lines.size() > _capacity) _lines.pop_front();
}

void LogBuffer::Clear() {
  std::lock_guard lock(_mutex);
  // _sequence is left alone, so numbers keep rising and a line added after a clear still looks
  // new.
  _lines.clear();
}

std::vector<LogBuffer::Line> LogBuffer::Lines(const Filter& filter) const {
  std::lock_guard lock(_mutex);
  std::vector<Line> out;
  for (const Line& l : _lines)
    if (Matches(l, filter)) out.push_back(l);
  return out;
}

size_t LogBuffer::size() const {
  std::lock_guard lock(_mutex);
  return _lines.size();
}

uint64_t LogBuffer::lastSequence() const {
  std::lock_guard lock(_mutex);
  return _sequence;
}

bool LogBuffer::Matches(const Line& line, const Filter& filter) {
  bool levelShown = (line.level == LogLevel::Info && filter.info) ||
                    (line.level == LogLevel::Warning && filter.warning) ||
                    (line.level == LogLevel::Error && filter.error);
  if (!levelShown) return false;
  if (filter.text.empty()) return true;
  // std::tolower is undefined for negative values, hence the unsigned char cast. Bytes are folded
  // one at a time.
  auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  auto it = std::search(line.text.begin(), line.text.end(), filter.text.begin(), filter.text.end(),
                        [&](char a, char b) { return lower(a) == lower(b); });
  return it != line.text.end();
}

}  // namespace engine
