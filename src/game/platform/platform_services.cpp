#include "game/platform/platform_services.hpp"

#include <mutex>

#include "engine/core/data_folder.hpp"
#include "game/platform/desktop_analytics_backend_a.hpp"
#include "game/platform/desktop_analytics_backend_b.hpp"
#include "game/platform/desktop_analytics_backend_c.hpp"
#include "game/platform/desktop_attribution_backend.hpp"
#include "game/platform/desktop_crash_reporter.hpp"
#include "game/platform/desktop_local_notifications_backend.hpp"
#include "game/platform/desktop_native_bridge.hpp"

namespace pluxo {

namespace {

struct Instances {
  std::shared_ptr<AnalyticsBackendA> analyticsA;
  std::shared_ptr<AnalyticsBackendB> analyticsB;
  std::shared_ptr<AnalyticsBackendC> analyticsC;
  std::shared_ptr<CrashReporter> crashes;
  std::shared_ptr<AttributionBackend> attribution;
  std::shared_ptr<NativeBridge> native;
  std::shared_ptr<LocalNotificationsBackend> notifications;
};

Instances& Current() {
  static Instances instances;
  return instances;
}

// The crash reporter is reached from whichever thread logs.
std::mutex& SlotsMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

AnalyticsBackendA& PlatformServices::AnalyticsA() {
  std::lock_guard lock(SlotsMutex());
  auto& slot = Current().analyticsA;
  if (!slot)
    slot = std::make_shared<DesktopAnalyticsBackendA>(engine::DataFolder::Path() / DesktopAnalyticsBackendA::FileName);
  return *slot;
}

AnalyticsBackendB& PlatformServices::AnalyticsB() {
  std::lock_guard lock(SlotsMutex());
  auto& slot = Current().analyticsB;
  if (!slot)
    slot = std::make_shared<DesktopAnalyticsBackendB>(engine::DataFolder::Path() / DesktopAnalyticsBackendB::FileName);
  return *slot;
}

AnalyticsBackendC& PlatformServices::AnalyticsC() {
  std::lock_guard lock(SlotsMutex());
  auto& slot = Current().analyticsC;
  if (!slot) slot = std::make_shared<DesktopAnalyticsBackendC>();
  return *slot;
}

CrashReporter& PlatformServices::Crashes() {
  std::lock_guard lock(SlotsMutex());
  auto& slot = Current().crashes;
  if (!slot) slot = std::make_shared<DesktopCrashReporter>(engine::DataFolder::Path() / DesktopCrashReporter::FileName);
  return *slot;
}

AttributionBackend& PlatformServices::Attribution() {
  std::lock_guard lock(SlotsMutex());
  auto& slot = Current().attribution;
  if (!slot)
    slot =
        std::make_shared<DesktopAttributionBackend>(engine::DataFolder::Path() / DesktopAttributionBackend::FileName);
  return *slot;
}

NativeBridge& PlatformServices::Native() {
  {
    std::lock_guard lock(SlotsMutex());
    if (auto& slot = Current().native) return *slot;
  }
  // Loading the settings may log, and a log line reaches the crash reporter through this lock.
  auto settings = DesktopDeviceSettings::Load();
  std::lock_guard lock(SlotsMutex());
  auto& slot = Current().native;
  if (!slot)
    slot = std::make_shared<DesktopNativeBridge>(engine::DataFolder::Path() / DesktopNativeBridge::FileName,
                                                 std::move(settings));
  return *slot;
}

void PlatformServices::Install(std::shared_ptr<NativeBridge> bridge) {
  std::lock_guard lock(SlotsMutex());
  Current().native = std::move(bridge);
}

LocalNotificationsBackend& PlatformServices::Notifications() {
  std::lock_guard lock(SlotsMutex());
  auto& slot = Current().notifications;
  if (!slot)
    slot = std::make_shared<DesktopLocalNotificationsBackend>(engine::DataFolder::Path() /
                                                              DesktopLocalNotificationsBackend::FileName);
  return *slot;
}

void PlatformServices::Install(std::shared_ptr<LocalNotificationsBackend> backend) {
  std::lock_guard lock(SlotsMutex());
  Current().notifications = std::move(backend);
}

void PlatformServices::Install(std::shared_ptr<AttributionBackend> backend) {
  std::lock_guard lock(SlotsMutex());
  Current().attribution = std::move(backend);
}

void PlatformServices::Install(std::shared_ptr<AnalyticsBackendA> backend) {
  std::lock_guard lock(SlotsMutex());
  Current().analyticsA = std::move(backend);
}
void PlatformServices::Install(std::shared_ptr<AnalyticsBackendB> backend) {
  std::lock_guard lock(SlotsMutex());
  Current().analyticsB = std::move(backend);
}
void PlatformServices::Install(std::shared_ptr<AnalyticsBackendC> backend) {
  std::lock_guard lock(SlotsMutex());
  Current().analyticsC = std::move(backend);
}
void PlatformServices::Install(std::shared_ptr<CrashReporter> reporter) {
  std::lock_guard lock(SlotsMutex());
  Current().crashes = std::move(reporter);
}

void PlatformServices::Reset() {
  Instances dropped;
  {
    std::lock_guard lock(SlotsMutex());
    std::swap(dropped, Current());
  }
}

}  // namespace pluxo
