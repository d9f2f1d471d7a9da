/*
 * Loads the settings once, then starts the services one after another from Awake. The settings
 * must come first because attribution, ads and back-end B take their values from them. Back-end B
 * comes from PlatformServices, while the others are components on newly created objects.
 */
#include "game/bootstrap/kestro_behaviour.hpp"

#include "engine/core/log.hpp"
#include "engine/scene/scene.hpp"
#include "game/ads/video_ads_mediation.hpp"
#include "game/analytics/analytics.hpp"
#include "game/analytics/kestro_attribution.hpp"
#include "game/analytics/kestro_cloud_analytics.hpp"
#include "game/platform/platform_services.hpp"
#include "game/shared/kestro_coroutine.hpp"

namespace pluxo {

void KestroBehaviour::Awake() {
  _settings = KestroSettings::Load();
  InitAttribution();
  InitAds();
  InitAnalytics();
  InitSocialAnalytics();
  InitCloudAnalytics();
}

void KestroBehaviour::InitAttribution() {
  auto& attribution = scene().CreateObject("KestroAttribution").AddComponent<KestroAttribution>();
  attribution.Init(_settings.AttributionKey);
  _attribution = &attribution;
}

void KestroBehaviour::InitAds() {
  auto& ads = scene().CreateObject("VideoAds").AddComponent<VideoAdsMediation>();
  // The settings must be in place before InitAds runs.
  ads.Settings = _settings.VideoAds;
  _ads = &ads;
  ads.InitAds();
}

void KestroBehaviour::InitAnalytics() { _analytics = &scene().CreateObject("Analytics").AddComponent<Analytics>(); }

void KestroBehaviour::InitSocialAnalytics() {
  AnalyticsBackendB& social = PlatformServices::AnalyticsB();
  social.SetAppIds({_settings.SocialAppId});
  engine::Log::Info("[KestroBehaviour] Initialising analytics back-end B");
  social.Init([] { engine::Log::Info("[KestroBehaviour] Analytics back-end B is initialised"); });
}

void KestroBehaviour::InitCloudAnalytics() {
  auto& cloud = scene().CreateObject("KestroCloudAnalytics").AddComponent<KestroCloudAnalytics>();
  _cloudAnalytics = &cloud;
  engine::Ref<KestroBehaviour> self(this);
  engine::Ref<KestroCloudAnalytics> component(&cloud);
  // Holds refs because the callback may come after either object is gone. The hand-over to
  // Analytics waits for the end of the frame and happens whatever readiness is reported.
  cloud.Init([self, component](bool /*isReady*/) {
    auto* bootstrap = self.get();
    if (!bootstrap) return;
    KestroCoroutine::RunAtTheEndOfTheFrame(*bootstrap, [component]() -> engine::FrameTask {
      Analytics::SetCloudAnalytics(component.get());
      co_return;
    });
  });
}

}  // namespace pluxo
