/*
 * Holds the process's one set of platform services and makes each on first request. An accessor
 * passes its slot and a factory to GetOrMake, while the Install calls put a given service into the
 * slot through Put, so one installed before the first request is used instead of the default. A
 * single mutex guards the slots, not the services themselves. It is not recursive, and logging can
 * come back to it through the crash reporter, so work that may log has to happen before it is
 * taken.
 */
#include "game/platform/platform_services.hpp"

#include <mutex>

#include "engine/core/data_folder.hpp"
#include "game/platform/desktop_advertising_id_backend.hpp"
#include "game/platform/desktop_analytics_backend_a.hpp"
#include "game/platform/desktop_analytics_backend_b.hpp"
#include "game/platform/desktop_analytics_backend_c.hpp"
#include "game/platform/desktop_attribution_backend.hpp"
#include "game/platform/desktop_crash_reporter.hpp"
#include "game/platform/desktop_device_info.hpp"
#include "game/platform/desktop_link_opener.hpp"
#include "game/platform/desktop_local_notifications_backend.hpp"
#include "game/platform/desktop_native_bridge.hpp"
#include "game/platform/desktop_rewarded_video_network.hpp"
#include "game/platform/log_only_native_bridge.hpp"
#include "game/platform/log_only_notifications_backend.hpp"
#ifdef __EMSCRIPTEN__
#include "game/platform/web_device_info.hpp"
#include "game/platform/web_page_link_opener.hpp"
#endif

namespace pluxo {

namespace {

// In a browser, links and the device come from the page; there is no native side nor local
// notifications to drive, so those are logged only. Every other service writes into the data
// folder as on the desktop.
#ifdef __EMSCRIPTEN__
constexpr bool HasDesktopSide = false;
using PlatformLinkOpener = WebPageLinkOpener;
using PlatformDeviceInfo = WebDeviceInfo;
#else
constexpr bool HasDesktopSide = true;
using PlatformLinkOpener = DesktopLinkOpener;
using PlatformDeviceInfo = DesktopDeviceInfo;
#endif

// An empty slot means not made yet. The slots own their services, while accessors hand out plain
// references: a reference must not be used after its slot is replaced or reset, unless something
// else shares the service.
struct Instances {
  std::shared_ptr<AnalyticsBackendA> analyticsA;
  std::shared_ptr<AnalyticsBackendB> analyticsB;
  std::shared_ptr<AnalyticsBackendC> analyticsC;
  std::shared_ptr<CrashReporter> crashes;
  std::shared_ptr<AttributionBackend> attribution;
  std::shared_ptr<NativeBridge> native;
  std::shared_ptr<LocalNotificationsBackend> notifications;
  std::shared_ptr<AdvertisingIdBackend> advertisingId;
  std::shared_ptr<LinkOpener> links;
  std::shared_ptr<DeviceInfo> device;
  // Both video slots get the same default type, but each has its own instance with its own copy of
  // the settings.
  std::shared_ptr<RewardedVideoNetwork> rewardedVideos;
  std::shared_ptr<RewardedVideoNetwork> altRewardedVideos;
};

// Accessors call this without the lock, which is fine for naming a slot: the static is initialised
// once and stays at one address. Reading or changing the slot's pointer needs the lock.
Instances& Current() {
  static Instances instances;
  return instances;
}

// The crash reporter is reached from whichever thread logs.
std::mutex& SlotsMutex() {
  static std::mutex mutex;
  return mutex;
}

// The service in `slot`, made by `make` the first time it is asked for.
template <class T, class Make>
T& GetOrMake(std::shared_ptr<T>& slot, Make&& make) {
  // Held while `make` runs, so two threads asking at once get the same service. `make` must
  // therefore not ask for another service or log, as either could wait on this lock forever.
  std::lock_guard lock(SlotsMutex());
  if (!slot) slot = make();
  return *slot;
}

// Replaces whatever is in the slot, made or not. Putting an empty pointer there makes the next
// request build the default again.
template <class T>
void Put(std::shared_ptr<T>& slot, std::shared_ptr<T> service) {
  std::lock_guard lock(SlotsMutex());
  slot = std::move(service);
}

// A desktop back-end writing to its FileName in the data folder.
template <class Desktop>
auto InDataFolder() {
  // The path is worked out inside the lambda, so the data folder is asked for only when the
  // service is really made.
  return [] { return std::make_shared<Desktop>(engine::DataFolder::Path() / Desktop::FileName); };
}

// A desktop test network in `slot` unless one is there. Loading its settings may log, and a log
// line reaches the crash reporter through the slots' lock: they are read before it is taken.
RewardedVideoNetwork& GetOrMakeVideoNetwork(std::shared_ptr<RewardedVideoNetwork>& slot) {
  {
    // An early look that spares reading the settings on every later request. The lock is released
    // at the end of this block, before the load.
    std::lock_guard lock(SlotsMutex());
    if (slot) return *slot;
  }
  auto settings = DesktopVideoNetworkSettings::Load();
  // GetOrMake checks the slot again, because another thread may have filled it during the load. In
  // that case the lambda does not run and the settings read here are dropped.
  return GetOrMake(slot, [&] { return std::make_shared<DesktopRewardedVideoNetwork>(std::move(settings)); });
}

}  // namespace

AnalyticsBackendA& PlatformServices::AnalyticsA() {
  return GetOrMake(Current().analyticsA, InDataFolder<DesktopAnalyticsBackendA>());
}

AnalyticsBackendB& PlatformServices::AnalyticsB() {
  return GetOrMake(Current().analyticsB, InDataFolder<DesktopAnalyticsBackendB>());
}

AnalyticsBackendC& PlatformServices::AnalyticsC() {
  // Made without a data-folder path, unlike the other two analytics back-ends.
  return GetOrMake(Current().analyticsC, [] { return std::make_shared<DesktopAnalyticsBackendC>(); });
}

CrashReporter& PlatformServices::Crashes() {
  return GetOrMake(Current().crashes, InDataFolder<DesktopCrashReporter>());
}

AttributionBackend& PlatformServices::Attribution() {
  return GetOrMake(Current().attribution, InDataFolder<DesktopAttributionBackend>());
}

NativeBridge& PlatformServices::Native() {
  {
    std::lock_guard lock(SlotsMutex());
    // Same pattern as for the video networks: an existing bridge is returned before any settings
    // are read.
    if (auto& slot = Current().native) return *slot;
  }
  // In a function that is not a template the branch not taken is still compiled, so the
  // logged-only types must be declared on the desktop as well.
  if constexpr (!HasDesktopSide)
    return GetOrMake(Current().native, [] { return std::make_shared<LogOnlyNativeBridge>(); });
  // Loading the settings may log, and a log line reaches the crash reporter through this lock.
  auto settings = DesktopDeviceSettings::Load();
  // The settings are captured by reference and moved from only if the bridge is made here; the
  // lambda runs before this call returns, so the reference stays valid.
  return GetOrMake(Current().native, [&] {
    return std::make_shared<DesktopNativeBridge>(engine::DataFolder::Path() / DesktopNativeBridge::FileName,
                                                 std::move(settings));
  });
}

LocalNotificationsBackend& PlatformServices::Notifications() {
  if constexpr (!HasDesktopSide)
    return GetOrMake(Current().notifications, [] { return std::make_shared<LogOnlyNotificationsBackend>(); });
  return GetOrMake(Current().notifications, InDataFolder<DesktopLocalNotificationsBackend>());
}

AdvertisingIdBackend& PlatformServices::AdvertisingId() {
  return GetOrMake(Current().advertisingId, InDataFolder<DesktopAdvertisingIdBackend>());
}

LinkOpener& PlatformServices::Links() {
  return GetOrMake(Current().links, [] { return std::make_shared<PlatformLinkOpener>(); });
}

DeviceInfo& PlatformServices::Device() {
  return GetOrMake(Current().device, [] { return std::make_shared<PlatformDeviceInfo>(); });
}

// The pointer's type picks the slot for these overloads. The two video slots share one type, which
// is why they have installers with names of their own.
void PlatformServices::Install(std::shared_ptr<LinkOpener> opener) { Put(Current().links, std::move(opener)); }
void PlatformServices::Install(std::shared_ptr<DeviceInfo> info) { Put(Current().device, std::move(info)); }

RewardedVideoNetwork& PlatformServices::RewardedVideos() { return GetOrMakeVideoNetwork(Current().rewardedVideos); }

RewardedVideoNetwork& PlatformServices::AltRewardedVideos() {
  return GetOrMakeVideoNetwork(Current().altRewardedVideos);
}

void PlatformServices::Install(std::shared_ptr<NativeBridge> bridge) { Put(Current().native, std::move(bridge)); }
void PlatformServices::Install(std::shared_ptr<LocalNotificationsBackend> backend) {
  Put(Current().notifications, std::move(backend));
}
void PlatformServices::Install(std::shared_ptr<AdvertisingIdBackend> backend) {
  Put(Current().advertisingId, std::move(backend));
}
void PlatformServices::Install(std::shared_ptr<AttributionBackend> backend) {
  Put(Current().attribution, std::move(backend));
}
void PlatformServices::Install(std::shared_ptr<AnalyticsBackendA> backend) {
  Put(Current().analyticsA, std::move(backend));
}
void PlatformServices::Install(std::shared_ptr<AnalyticsBackendB> backend) {
  Put(Current().analyticsB, std::move(backend));
}
void PlatformServices::Install(std::shared_ptr<AnalyticsBackendC> backend) {
  Put(Current().analyticsC, std::move(backend));
}
void PlatformServices::InstallRewardedVideos(std::shared_ptr<RewardedVideoNetwork> network) {
  Put(Current().rewardedVideos, std::move(network));
}
void PlatformServices::InstallAltRewardedVideos(std::shared_ptr<RewardedVideoNetwork> network) {
  Put(Current().altRewardedVideos, std::move(network));
}
void PlatformServices::Install(std::shared_ptr<CrashReporter> reporter) { Put(Current().crashes, std::move(reporter)); }

void PlatformServices::Reset() {
  // Declared outside the locked block so that the old services are destroyed after the lock is
  // released; a destructor that logs can then reach the crash reporter, which is made anew if
  // asked for. The swap leaves each slot empty, so later requests build defaults again.
  Instances dropped;
  {
    std::lock_guard lock(SlotsMutex());
    std::swap(dropped, Current());
  }
}

}  // namespace pluxo
