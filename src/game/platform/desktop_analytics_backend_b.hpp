#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "game/platform/analytics_backend_b.hpp"
#include "game/platform/background_work.hpp"
#include "game/platform/json_lines_file.hpp"

namespace pluxo {

// Back-end B on the desktop: every event becomes one JSON line of the events file, with its
// parameter dictionary and the optional value to sum. Initialisation opens the file as background
// work and completes on the main thread (MainThreadHandover); events before that are dropped,
// as the real back-end does. The application identifiers are kept, never written out.
class DesktopAnalyticsBackendB final : public AnalyticsBackendB,
                                       public std::enable_shared_from_this<DesktopAnalyticsBackendB> {
 public:
  static constexpr const char* FileName = "analytics_b.jsonl";

  explicit DesktopAnalyticsBackendB(std::filesystem::path eventsFile);

  bool IsInitialized() const override { return _initialized; }
  void SetAppIds(std::vector<std::string> appIds) override { _appIds = std::move(appIds); }
  void Init(std::function<void()> onInitComplete) override;
  void ActivateApp() override;
  void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                   const AnalyticsParams& parameters) override;

 private:
  void FinishInit(bool ok);

  JsonLinesFile _file;
  std::vector<std::string> _appIds;
  bool _initialized = false;
  bool _initializing = false;
  std::vector<std::function<void()>> _onInitComplete;
  BackgroundWork _init;
};

}  // namespace pluxo
