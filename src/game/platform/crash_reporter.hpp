#pragma once

#include <string>

namespace pluxo {

// Receives the text of every engine log line. May be called from any thread.
class CrashReporter {
 public:
  virtual ~CrashReporter() = default;
  virtual void Log(const std::string& text) = 0;
};

}  // namespace pluxo
