#pragma once

namespace pluxo {

// Analytics back-end C: only initialised; the game sends it nothing.
class AnalyticsBackendC {
 public:
  virtual ~AnalyticsBackendC() = default;
  virtual void Init() = 0;
  virtual bool IsInitialized() const = 0;
};

}  // namespace pluxo
