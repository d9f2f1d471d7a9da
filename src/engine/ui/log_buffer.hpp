#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.hpp"

namespace engine {

// The most recent log lines, kept for an on-screen viewer. Lines may arrive from any thread.
class LogBuffer {
 public:
  struct Line {
    LogLevel level = LogLevel::Info;
    std::string text;
    uint64_t sequence = 0;  // 1 for the first line ever added
  };
  struct Filter {
    std::string text;  // case-insensitive substring; empty matches everything
    bool info = true, warning = true, error = true;
  };

  explicit LogBuffer(size_t capacity = 2000) : _capacity(capacity > 0 ? capacity : 1) {}
  ~LogBuffer();
  LogBuffer(const LogBuffer&) = delete;
  LogBuffer& operator=(const LogBuffer&) = delete;

  // Receives every later engine log line until Stop (or destruction).
  void Start();
  void Stop();

  void Add(LogLevel level, std::string_view text);
  void Clear();
  // Lines passing `filter`, oldest first.
  std::vector<Line> Lines(const Filter& filter) const;
  size_t size() const;
  // Sequence number of the newest line, so a viewer can tell that something arrived.
  uint64_t lastSequence() const;

  static bool Matches(const Line& line, const Filter& filter);

 private:
  size_t _capacity;
  mutable std::mutex _mutex;
  std::deque<Line> _lines;
  uint64_t _sequence = 0;
  int _subscription = -1;
};

}  // namespace engine
