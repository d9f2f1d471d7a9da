#pragma once

#include <filesystem>
#include <vector>

#include "game/platform/analytics_backend_a.hpp"
#include "game/platform/background_work.hpp"
#include "game/platform/json_lines_file.hpp"

namespace pluxo {

// Back-end A on the desktop: every event becomes one JSON line of the events file, with its
// typed parameters. The dependency check runs as background work (a worker thread, or the main
// loop where there are no threads): the events file must be writable (its folder is created
// when missing).
class DesktopAnalyticsBackendA final : public AnalyticsBackendA {
 public:
  static constexpr const char* FileName = "analytics_a.jsonl";

  explicit DesktopAnalyticsBackendA(std::filesystem::path eventsFile);

  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onDone) override;
  void LogEvent(const std::string& name, const std::vector<CloudParameter>& parameters) override;

 private:
  JsonLinesFile _file;
  BackgroundWork _checks;
};

}  // namespace pluxo
