#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.hpp"
#include "game/platform/analytics_backend_a.hpp"
#include "game/shared/analytics_params.hpp"

namespace pluxo {

// Analytics back-end A as a component: ready once the back-end's dependency check found
// everything available; events sent before that, or after a failed check, are dropped.
class KestroCloudAnalytics : public engine::Component {
 public:
  // Runs the back-end's dependency check without blocking the frame; `onInitFinished` gets
  // whether the back-end is ready, on the main thread at the end of the frame the answer came in.
  void Init(std::function<void(bool isReady)> onInitFinished);

  void LogEvent(const std::string& eventName, const std::vector<CloudParameter>& parameters);
  // One parameter: absent sends the bare event; text, 32-bit and 64-bit integers one typed
  // parameter; any other type sends nothing.
  void LogEvent(const std::string& eventName, const std::string& paramName, const AnalyticsValue& paramVal);

  bool isInit() const { return _isInit; }

 private:
  void OnDependenciesChecked(DependencyStatus status, const std::function<void(bool)>& onInitFinished);

  bool _isInit = false;
};

}  // namespace pluxo
