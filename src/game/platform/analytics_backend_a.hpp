#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace pluxo {

// A typed event parameter of analytics back-end A.
struct CloudParameter {
  std::string name;
  std::variant<std::string, double, int64_t, int32_t> value;
  bool operator==(const CloudParameter&) const = default;
};

// What back-end A's dependency check found.
enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableOther };

const char* DependencyStatusName(DependencyStatus status);

// Analytics back-end A: events with typed parameters, after a dependency check.
class AnalyticsBackendA {
 public:
  static constexpr const char* EventLevelStart = "level_start";
  static constexpr const char* EventLevelEnd = "level_end";
  static constexpr const char* EventLogin = "login";

  virtual ~AnalyticsBackendA() = default;

  // Checks and, where it can, fixes what the back-end needs. `onDone` runs on a worker thread, or
  // on the main thread at the end of a frame where the platform has no threads.
  virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onDone) = 0;
  virtual void LogEvent(const std::string& name, const std::vector<CloudParameter>& parameters) = 0;
};

}  // namespace pluxo
