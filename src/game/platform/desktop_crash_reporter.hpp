#pragma once

#include <filesystem>

#include "game/platform/crash_reporter.hpp"
#include "game/platform/json_lines_file.hpp"

namespace pluxo {

// The crash reporter on the desktop: appends each forwarded log text as one line of the
// crash-report file, so the lines before a crash survive it.
class DesktopCrashReporter final : public CrashReporter {
 public:
  static constexpr const char* FileName = "crash_report.log";

  explicit DesktopCrashReporter(std::filesystem::path file) : _file(std::move(file)) {}
  void Log(const std::string& text) override { _file.AppendText(text); }

 private:
  JsonLinesFile _file;
};

}  // namespace pluxo
