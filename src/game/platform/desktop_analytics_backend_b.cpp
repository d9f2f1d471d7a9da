/*
 * Holds back event logging until a background check has found the events file writable. Init
 * queues its handler and starts the check, whose result travels through the main loop to
 * FinishInit; that sets the flag and calls the queued handlers. ActivateApp and LogAppEvent test
 * the same flag.
 */
#include "game/platform/desktop_analytics_backend_b.hpp"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "game/platform/main_thread_handover.hpp"

namespace pluxo {

namespace {

nlohmann::ordered_json ParameterJson(const AnalyticsValue& value) {
  return std::visit(
      [](const auto& v) -> nlohmann::ordered_json {
        using T = std::decay_t<decltype(v)>;
        // A parameter without a value becomes JSON null, so its key still appears in the
        // dictionary.
        if constexpr (std::is_same_v<T, std::monostate>)
          return nullptr;
        else
          return v;
      },
      value);
}

}  // namespace

DesktopAnalyticsBackendB::DesktopAnalyticsBackendB(std::filesystem::path eventsFile) : _file(std::move(eventsFile)) {}

void DesktopAnalyticsBackendB::Init(std::function<void()> onInitComplete) {
  if (_initialized) {
    // Posted rather than called, so the handler does not run inside Init, just as on the first
    // initialisation.
    if (onInitComplete) MainThreadHandover::Post(std::move(onInitComplete));
    return;
  }
  if (onInitComplete) _onInitComplete.push_back(std::move(onInitComplete));
  // Calls made during a check only add their handler; they share its result.
  if (_initializing) return;
  _initializing = true;
  // The posted result can outlive the back-end, hence the weak pointer. The object must be owned
  // by a shared_ptr, or this pointer is empty and FinishInit is not reached.
  std::weak_ptr<DesktopAnalyticsBackendB> self = weak_from_this();
  _init.Run([self, path = _file.path()] {
    const bool ok = JsonLinesFile::CanAppend(path);
    MainThreadHandover::Post([self, ok] {
      if (auto backend = self.lock()) backend->FinishInit(ok);
    });
  });
}

void DesktopAnalyticsBackendB::FinishInit(bool ok) {
  _initializing = false;
  // The handlers stay queued after a failure; a later Init starts a new check, and its success
  // calls them all.
  if (!ok) {
    engine::Log::Error("[AnalyticsBackendB] Initialisation failed: cannot write " + _file.path().string());
    return;
  }
  // Set before the handlers run, so they can log events at once, and one that calls Init is posted
  // instead of joining the list.
  _initialized = true;
  auto handlers = std::move(_onInitComplete);
  _onInitComplete.clear();
  for (auto& handler : handlers) handler();
}

void DesktopAnalyticsBackendB::ActivateApp() {
  if (!_initialized) return;
  _file.Append({{"time", JsonLinesFile::UtcTimestamp()}, {"call", "ActivateApp"}});
}

void DesktopAnalyticsBackendB::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                                           const AnalyticsParams& parameters) {
  if (!_initialized) return;
  nlohmann::ordered_json dictionary = nlohmann::ordered_json::object();
  for (const auto& [key, value] : parameters) dictionary[key] = ParameterJson(value);
  nlohmann::ordered_json record{
      {"time", JsonLinesFile::UtcTimestamp()}, {"event", name}, {"parameters", std::move(dictionary)}};
  if (valueToSum) record["valueToSum"] = *valueToSum;
  _file.Append(record);
}

}  // namespace pluxo
