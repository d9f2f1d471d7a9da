/*
 * Turns events into JSON records with typed parameters, and probes in the background whether the
 * events file can be written. The two paths share only the file: LogEvent neither waits for the
 * check nor looks at its result. The check's answer is given from the background work itself, so
 * with a worker thread the handler runs off the main thread.
 */
#include "game/platform/desktop_analytics_backend_a.hpp"

#include <exception>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"

namespace pluxo {

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  return "Unknown";
}

DesktopAnalyticsBackendA::DesktopAnalyticsBackendA(std::filesystem::path eventsFile) : _file(std::move(eventsFile)) {}

void DesktopAnalyticsBackendA::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onDone) {
  // The path is copied and the handler moved into the work, so the check reads no member of this
  // object from the worker thread.
  _checks.Run([path = _file.path(), onDone = std::move(onDone)] {
    DependencyStatus status;
    try {
      status = JsonLinesFile::CanAppend(path) ? DependencyStatus::Available : DependencyStatus::UnavailableMissing;
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("[AnalyticsBackendA] Dependency check failed: ") + e.what());
      return;
    }
    // Called outside the try, so an exception from the handler is not logged as a failed check. A
    // check that throws does not get here.
    onDone(status);
  });
}

void DesktopAnalyticsBackendA::LogEvent(const std::string& name, const std::vector<CloudParameter>& parameters) {
  nlohmann::ordered_json typed = nlohmann::ordered_json::array();
  for (const auto& parameter : parameters) {
    nlohmann::ordered_json entry{{"name", parameter.name}};
    // The type name keeps apart values that JSON writes alike: an int64_t 5 gets "long", an int 5
    // gets "int". The last branch takes every remaining alternative, so a new one in the variant
    // needs a branch of its own.
    std::visit(
        [&entry](const auto& value) {
          using T = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<T, std::string>)
            entry["type"] = "string";
          else if constexpr (std::is_same_v<T, double>)
            entry["type"] = "double";
          else if constexpr (std::is_same_v<T, int64_t>)
            entry["type"] = "long";
          else
            entry["type"] = "int";
          entry["value"] = value;
        },
        parameter.value);
    typed.push_back(std::move(entry));
  }
  _file.Append({{"time", JsonLinesFile::UtcTimestamp()}, {"event", name}, {"parameters", std::move(typed)}});
}

}  // namespace pluxo
