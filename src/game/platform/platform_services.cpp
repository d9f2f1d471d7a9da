#include "game/platform/platform_services.hpp"

#include "game/platform/data_folder_path.hpp"
#include "game/platform/desktop_analytics_backend_a.hpp"
#include "game/platform/desktop_analytics_backend_b.hpp"
#include "game/platform/desktop_analytics_backend_c.hpp"
#include "game/platform/desktop_crash_reporter.hpp"

namespace pluxo {

namespace {

struct Instances {
  std::shared_ptr<AnalyticsBackendA> analyticsA;
  std::shared_ptr<AnalyticsBackendB> analyticsB;
  std::shared_ptr<AnalyticsBackendC> analyticsC;
  std::shared_ptr<CrashReporter> crashes;
};

Instances& Current() {
  static Instances instances;
  return instances;
}

}  // namespace

AnalyticsBackendA& PlatformServices::AnalyticsA() {
  auto& slot = Current().analyticsA;
  if (!slot) slot = std::make_shared<DesktopAnalyticsBackendA>(DataFolderPath() / DesktopAnalyticsBackendA::FileName);
  return *slot;
}

AnalyticsBackendB& PlatformServices::AnalyticsB() {
  auto& slot = Current().analyticsB;
  if (!slot) slot = std::make_shared<DesktopAnalyticsBackendB>(DataFolderPath() / DesktopAnalyticsBackendB::FileName);
  return *slot;
}

AnalyticsBackendC& PlatformServices::AnalyticsC() {
  auto& slot = Current().analyticsC;
  if (!slot) slot = std::make_shared<DesktopAnalyticsBackendC>();
  return *slot;
}

CrashReporter& PlatformServices::Crashes() {
  auto& slot = Current().crashes;
  if (!slot) slot = std::make_shared<DesktopCrashReporter>(DataFolderPath() / DesktopCrashReporter::FileName);
  return *slot;
}

void PlatformServices::Install(std::shared_ptr<AnalyticsBackendA> backend) { Current().analyticsA = std::move(backend); }
void PlatformServices::Install(std::shared_ptr<AnalyticsBackendB> backend) { Current().analyticsB = std::move(backend); }
void PlatformServices::Install(std::shared_ptr<AnalyticsBackendC> backend) { Current().analyticsC = std::move(backend); }
void PlatformServices::Install(std::shared_ptr<CrashReporter> reporter) { Current().crashes = std::move(reporter); }

void PlatformServices::Reset() { Current() = Instances{}; }

}  // namespace pluxo
