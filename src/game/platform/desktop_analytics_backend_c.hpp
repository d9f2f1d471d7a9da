#pragma once

#include "game/platform/analytics_backend_c.hpp"

namespace pluxo {

// Back-end C on the desktop: it receives nothing, so initialising only marks it ready.
class DesktopAnalyticsBackendC final : public AnalyticsBackendC {
 public:
  void Init() override { _initialized = true; }
  bool IsInitialized() const override { return _initialized; }

 private:
  bool _initialized = false;
};

}  // namespace pluxo
