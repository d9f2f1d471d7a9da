/*
 * Gates analytics back-end A behind its dependency check. Init starts the check, the answer is
 * carried to the main thread, and OnDependenciesChecked then opens the gate by setting _isInit.
 * Both LogEvent forms test that flag first, so a caller needs no check of its own.
 */
#include "game/analytics/kestro_cloud_analytics.hpp"

#include <utility>

#include "engine/core/log.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/scene.hpp"
#include "game/platform/main_thread_handover.hpp"
#include "game/platform/platform_services.hpp"

namespace pluxo {

void KestroCloudAnalytics::Init(std::function<void(bool)> onInitFinished) {
  // The handover is installed before the check starts, so it is in place whenever the answer is
  // posted.
  MainThreadHandover::Install(scene());
  engine::Ref<KestroCloudAnalytics> self(this);
  PlatformServices::AnalyticsA().CheckAndFixDependenciesAsync(
      [self, onInitFinished = std::move(onInitFinished)](DependencyStatus status) {
        // The Ref is resolved inside the posted function, so the component is looked up and
        // changed only there; if it is gone by then, onInitFinished is not called.
        MainThreadHandover::Post([self, onInitFinished, status] {
          if (auto* component = self.get()) component->OnDependenciesChecked(status, onInitFinished);
        });
      });
}

void KestroCloudAnalytics::OnDependenciesChecked(DependencyStatus status,
                                                 const std::function<void(bool)>& onInitFinished) {
  if (status == DependencyStatus::Available) {
    _isInit = true;
    // _isInit has to be set before this call, or LogEvent would drop the login event.
    LogEvent(AnalyticsBackendA::EventLogin, std::vector<CloudParameter>{});
    engine::Log::Info("[KestroCloudAnalytics] Analytics back-end A is initialised");
  } else {
    engine::Log::Error(std::string("[KestroCloudAnalytics] Could not resolve all dependencies: ") +
                       DependencyStatusName(status));
  }
  // A failed check is reported as well, with false.
  if (onInitFinished) onInitFinished(_isInit);
}

void KestroCloudAnalytics::LogEvent(const std::string& eventName, const std::vector<CloudParameter>& parameters) {
  if (!_isInit) return;
  PlatformServices::AnalyticsA().LogEvent(eventName, parameters);
}

void KestroCloudAnalytics::LogEvent(const std::string& eventName, const std::string& paramName,
                                    const AnalyticsValue& paramVal) {
  if (!_isInit) return;
  // For std::monostate the list stays empty and the bare event goes out, while a type without a
  // branch returns before anything is sent.
  std::vector<CloudParameter> parameters;
  if (const auto* text = std::get_if<std::string>(&paramVal))
    parameters.push_back({paramName, *text});
  else if (const auto* number = std::get_if<int32_t>(&paramVal))
    parameters.push_back({paramName, *number});
  else if (const auto* wide = std::get_if<int64_t>(&paramVal))
    parameters.push_back({paramName, *wide});
  else if (!std::holds_alternative<std::monostate>(paramVal))
    return;
  PlatformServices::AnalyticsA().LogEvent(eventName, parameters);
}

}  // namespace pluxo
