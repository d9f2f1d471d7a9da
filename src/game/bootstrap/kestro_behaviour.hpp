#pragma once

#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "game/bootstrap/kestro_settings.hpp"
#include "game/shared/i_video_ads.hpp"

namespace pluxo {

class Analytics;
class KestroAttribution;
class KestroCloudAnalytics;

// Starts the SDKs the game reports to, at creation and in this order: attribution, the
// rewarded-video service, the analytics hub, analytics back-end B, analytics back-end A. Each lives on a scene object
// of its own.
class KestroBehaviour : public engine::Component {
 public:
  void Awake() override;

  const KestroSettings& settings() const { return _settings; }

 private:
  void InitAttribution();
  void InitAds();
  void InitAnalytics();
  void InitSocialAnalytics();
  void InitCloudAnalytics();

  KestroSettings _settings;
  engine::Ref<KestroAttribution> _attribution;
  engine::Ref<IVideoAds> _ads;
  engine::Ref<pluxo::Analytics> _analytics;
  engine::Ref<KestroCloudAnalytics> _cloudAnalytics;
};

}  // namespace pluxo
