#pragma once

#include <filesystem>
#include <memory>

#include "game/platform/advertising_id_backend.hpp"
#include "game/platform/analytics_backend_a.hpp"
#include "game/platform/analytics_backend_b.hpp"
#include "game/platform/analytics_backend_c.hpp"
#include "game/platform/attribution_backend.hpp"
#include "game/platform/crash_reporter.hpp"
#include "game/platform/device_info.hpp"
#include "game/platform/link_opener.hpp"
#include "game/platform/local_notifications_backend.hpp"
#include "game/platform/native_bridge.hpp"
#include "game/platform/rewarded_video_network.hpp"

namespace pluxo {

// The platform SDKs the game reports to. Each is created on first use with its desktop
// implementation writing into the persistent data folder, unless one was installed before. In a
// browser the links and the device are the page's, and the native side and local notifications
// are logged only.
class PlatformServices {
 public:
  static AnalyticsBackendA& AnalyticsA();
  static AnalyticsBackendB& AnalyticsB();
  static AnalyticsBackendC& AnalyticsC();
  static CrashReporter& Crashes();
  static AttributionBackend& Attribution();
  static NativeBridge& Native();
  static LocalNotificationsBackend& Notifications();
  static AdvertisingIdBackend& AdvertisingId();
  static LinkOpener& Links();
  static DeviceInfo& Device();
  // The rewarded-video SDK and the alternative one; each a desktop test network by default.
  static RewardedVideoNetwork& RewardedVideos();
  static RewardedVideoNetwork& AltRewardedVideos();

  // Installing nullptr goes back to the desktop implementation on next use.
  static void Install(std::shared_ptr<AnalyticsBackendA> backend);
  static void Install(std::shared_ptr<AnalyticsBackendB> backend);
  static void Install(std::shared_ptr<AnalyticsBackendC> backend);
  static void Install(std::shared_ptr<CrashReporter> reporter);
  static void Install(std::shared_ptr<AttributionBackend> backend);
  static void Install(std::shared_ptr<NativeBridge> bridge);
  static void Install(std::shared_ptr<LocalNotificationsBackend> backend);
  static void Install(std::shared_ptr<AdvertisingIdBackend> backend);
  static void Install(std::shared_ptr<LinkOpener> opener);
  static void Install(std::shared_ptr<DeviceInfo> info);
  static void InstallRewardedVideos(std::shared_ptr<RewardedVideoNetwork> network);
  static void InstallAltRewardedVideos(std::shared_ptr<RewardedVideoNetwork> network);
  // Drops every instance, so the next use creates fresh ones.
  static void Reset();
};

}  // namespace pluxo
