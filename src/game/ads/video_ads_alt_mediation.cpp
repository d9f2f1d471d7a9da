/*
 * Serves rewarded videos through the second network and ties its events to the continue limit and
 * the record of the video on screen. InitAds must run first, since it sets the network pointer
 * that availability and pausing depend on. A show request passes the on-screen check, then the
 * limit, and only then reaches the network. Completion pays from the record, while closing or a
 * failed showing empties it.
 */
#include "game/ads/video_ads_alt_mediation.hpp"

#include "engine/core/log.hpp"
#include "engine/scene/scene.hpp"
#include "game/ads/rewarded_video_payout.hpp"
#include "game/analytics/kestro_ab_primitive.hpp"
#include "game/game_flow/game_controller.hpp"
#include "game/platform/platform_services.hpp"

namespace pluxo {

namespace {

constexpr const char* Tag = "[VideoAdsAltMediation] ";

void LogInfo(const std::string& text) { engine::Log::Info(Tag + text); }

}  // namespace

ContinueLimit VideoAdsAltMediation::_limit;

void VideoAdsAltMediation::InitAds() {
  GameController* game = GameController::Instance;
  // Without a game controller or its experiment object this is false, so the limit applies. Only
  // this flag is set; a continue already used stays used, because the limit is static.
  _limit.unlimitedRewarded = game && game->Ab && game->Ab->GetBool("unlimited_rewarded");
  // Returning here leaves the network pointer null, so IsAvailable() stays false and no video is
  // offered.
  if (Settings.AltAppKey.empty()) {
    engine::Log::Error(std::string(Tag) + "No application key is configured; no videos are shown");
    return;
  }
  _network = &PlatformServices::AltRewardedVideos();
  RewardedVideoNetwork::Events events;
  events.loaded = [](const std::string&, const std::string&, double) { LogInfo("OnVideoReady: Ready True"); };
  events.failedToLoad = [](const std::string&, const std::string&) { LogInfo("OnVideoReady: Ready False"); };
  events.shown = [](const std::string&) { LogInfo("OnVideoShow"); };
  events.failedToShow = [this](const std::string&, const std::string& error) {
    LogInfo("OnVideoFailToShow " + error);
    _shown.Clear();
  };
  events.completedWithReward = [this](const std::string&) {
    LogInfo(std::string("OnVideoComplete ") + Placement);
    engine::Log::Info("[Test] OnRewardedComplete");
    PayOnce(_shown, Tag);
  };
  events.closed = [this](const std::string&) {
    LogInfo("OnVideoDismiss");
    _shown.Clear();
  };
  // The ad units it serves, rewarded video first; each ad unit is its own zone.
  RewardedVideoNetwork::Zones units{Settings.AltAppKey, {{RewardedVideoAdUnit, RewardedVideoAdUnit}}, true};
  // The handlers capture this, so the guard has to wrap them before the network keeps them.
  _network->Start(units, WhileAlive(engine::Ref<VideoAdsAltMediation>(this), std::move(events)), scene());
}

void VideoAdsAltMediation::LoadRewardedVideo() { LogInfo("Load RewardedVideo"); }

bool VideoAdsAltMediation::IsAvailable() const { return _network && _network->IsReady(RewardedVideoAdUnit); }

bool VideoAdsAltMediation::ShouldOfferRewardedVideo(RewardType /*type*/) { return _limit.MayOffer(IsAvailable()); }

void VideoAdsAltMediation::ShowRewarded(RewardType type) {
  LogInfo("Show RewardedVideo");
  if (_shown.onScreen()) {
    // Its completion pays for what it was shown for; a second request must not take that over.
    LogInfo("A video is on screen already; nothing more is shown");
    return;
  }
  if (_limit.TakeShow(type, IsAvailable())) {
    // Recorded before the network is called, so an event raised during Show() already finds the
    // purpose.
    _shown.Shown(type);
    _network->Show(RewardedVideoAdUnit);
    return;
  }
  LogInfo("Don't have rewarded video to show.");
}

void VideoAdsAltMediation::LevelStarted() { _limit.isRetriedOnce = false; }

void VideoAdsAltMediation::GameEnded(bool won) {
  // A loss keeps the used continue; LevelStarted() clears it for the next attempt.
  if (won) _limit.isRetriedOnce = false;
}

void VideoAdsAltMediation::OnApplicationPause(bool paused) {
  if (_network) _network->SetPaused(paused);
}

}  // namespace pluxo
