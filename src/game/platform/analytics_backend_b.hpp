#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/shared/analytics_params.hpp"

namespace pluxo {

// Analytics back-end B: events with a parameter dictionary and an optional value to sum.
class AnalyticsBackendB {
 public:
  static constexpr const char* EventActivatedApp = "activated_app";
  static constexpr const char* EventAchievedLevel = "achieved_level";
  static constexpr const char* ParameterLevel = "level";

  virtual ~AnalyticsBackendB() = default;

  virtual bool IsInitialized() const = 0;
  // Application identifiers the back-end reports under (configuration, never logged).
  virtual void SetAppIds(std::vector<std::string> appIds) = 0;
  // Starts initialisation; `onInitComplete` runs on the main thread once it is done.
  virtual void Init(std::function<void()> onInitComplete) = 0;
  virtual void ActivateApp() = 0;
  virtual void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                           const AnalyticsParams& parameters) = 0;
};

}  // namespace pluxo
