/*
 * Runs the rewarded-video cycle for one configured zone: load, offer, show, pay, load again.
 * InitAds picks the zone, starts the network with guarded handlers and requests the first video.
 * ShowRewarded records the purpose before showing, completion takes that purpose to pay, and a
 * close or failed showing clears it. The event methods ignore other zones, so a foreign event can
 * neither pay nor clear the record. Until InitAds succeeds the network pointer is null, and the
 * methods that use it do nothing or report that no video is ready.
 */
#include "game/ads/video_ads_mediation.hpp"

#include <charconv>
#include <iterator>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/scene/scene.hpp"
#include "game/ads/rewarded_video_payout.hpp"
#include "game/analytics/analytics.hpp"
#include "game/analytics/kestro_ab_primitive.hpp"
#include "game/game_flow/game_controller.hpp"
#include "game/platform/platform_services.hpp"
#include "game/platform/rewarded_video_network.hpp"

namespace pluxo {

namespace {

constexpr const char* Tag = "[VideoAdsMediation] ";

void LogInfo(const std::string& text) { engine::Log::Info(Tag + text); }

// Shortest text that reads back as the same number.
std::string FormatEcpm(double ecpm) {
  // The shortest round-trip form of a double needs at most 24 characters, so 32 always suffice.
  // For example, 0.1 is written as 0.1, without trailing digits.
  char digits[32];
  const auto written = std::to_chars(std::begin(digits), std::end(digits), ecpm);
  // to_chars writes no terminating zero, so the end pointer sets the length.
  return std::string(digits, written.ptr);
}

}  // namespace

void VideoAdsMediation::InitAds() {
  GameController* game = GameController::Instance;
  // The experiment value is read once here; with no controller or experiment object the limit
  // stays in force.
  _limit.unlimitedRewarded = game && game->Ab && game->Ab->GetBool("unlimited_rewarded");
  // The desktop build uses the configuration of the platform it is a port of.
  _config = Settings.Android;
  const auto zone = _config.Zones.find(VideoAdsSettings::RewardedZone);
  // Both the application identifier and the rewarded zone are required. The configuration is
  // already stored at this point, but the network pointer stays null.
  if (_config.AppId.empty() || zone == _config.Zones.end()) {
    engine::Log::Error(std::string(Tag) + "No application identifier or no \"" + VideoAdsSettings::RewardedZone +
                       "\" zone is configured; no videos are shown");
    return;
  }
  _rewardedZone = zone->second;
  _network = &PlatformServices::RewardedVideos();
  RewardedVideoNetwork::Events events;
  events.loaded = [this](const std::string& z, const std::string& name, double ecpm) {
    OnRewardedReady(z, name, ecpm);
  };
  events.failedToLoad = [this](const std::string& z, const std::string& error) { OnRewardedFail(z, error); };
  events.shown = [this](const std::string& z) { OnRewardedShow(z); };
  events.failedToShow = [this](const std::string& z, const std::string& error) { OnRewardedFailToShow(z, error); };
  events.completedWithReward = [this](const std::string& z) { OnRewardedComplete(z); };
  events.closed = [this](const std::string& z) { OnRewardedDismiss(z); };
  // The handlers capture this and may be called after the component is gone, hence the guard
  // around them.
  _network->Start({_config.AppId, _config.Zones, false},
                  WhileAlive(engine::Ref<VideoAdsMediation>(this), std::move(events)), scene());
  // Comes after Start(), because the load needs both the network and the zone set above.
  LoadRewardedVideo();
}

void VideoAdsMediation::LoadRewardedVideo() {
  LogInfo("Load RewardedVideo");
  if (_network) _network->Load(_rewardedZone);
}

bool VideoAdsMediation::IsReady() const { return _network && _network->IsReady(_rewardedZone); }

bool VideoAdsMediation::ShouldOfferRewardedVideo(RewardType /*type*/) { return _limit.MayOffer(IsReady()); }

void VideoAdsMediation::ShowRewarded(RewardType type) {
  LogInfo("Show RewardedVideo");
  if (_shown.onScreen()) {
    // Its completion pays for what it was shown for; a second request must not take that over.
    LogInfo("A video is on screen already; nothing more is shown");
    return;
  }
  // TakeShow() changes the limit when it grants a continue, so call it only when the video will
  // really be shown.
  if (_limit.TakeShow(type, IsReady())) {
    _shown.Shown(type);
    _network->Show(_rewardedZone);
    return;
  }
  LogInfo("Don't have rewarded video to show.");
  // Reached when no video is ready and also when the continue limit refuses one; both cases ask
  // for a load.
  LoadRewardedVideo();
}

void VideoAdsMediation::LevelStarted() { _limit.isRetriedOnce = false; }

void VideoAdsMediation::GameEnded(bool won) {
  // After a continue video, a loss leaves the flag set and a win clears it. LevelStarted() clears
  // it in either case.
  if (won) _limit.isRetriedOnce = false;
}

void VideoAdsMediation::StartTestSuite() {
  LogInfo("Start Test Suite");
  if (!_network) return;
  std::vector<std::string> zones;
  // The suite takes identifiers only, so the zone names are dropped; they come in the map's name
  // order.
  for (const auto& [name, id] : _config.Zones) zones.push_back(id);
  _network->OpenTestSuite(zones);
}

void VideoAdsMediation::OnApplicationPause(bool paused) {
  // A pause that arrives before the network is initialised is dropped, not remembered.
  if (_network && _network->IsInitialised()) _network->SetPaused(paused);
}

void VideoAdsMediation::OnApplicationQuit() {
  if (_network) _network->Destroy();
}

bool VideoAdsMediation::IsRewardedZone(const std::string& zone, const char* event) const {
  if (zone == _rewardedZone) return true;
  engine::Log::Warning(std::string(Tag) + "Ignored " + event + " for a zone this game never asked for");
  return false;
}

void VideoAdsMediation::OnRewardedReady(const std::string& zone, const std::string& networkName, double ecpm) {
  if (!IsRewardedZone(zone, "a loaded video")) return;
  LogInfo("OnVideoReady: " + networkName + " with ecpm: " + FormatEcpm(ecpm));
}

void VideoAdsMediation::OnRewardedFail(const std::string& zone, const std::string& error) {
  if (!IsRewardedZone(zone, "a failed load")) return;
  LogInfo("OnVideoFail called and reason is: " + error);
}

void VideoAdsMediation::OnRewardedShow(const std::string& zone) {
  if (!IsRewardedZone(zone, "a shown video")) return;
  LogInfo("OnVideoShow");
}

void VideoAdsMediation::OnRewardedFailToShow(const std::string& zone, const std::string& /*error*/) {
  if (!IsRewardedZone(zone, "a failed showing")) return;
  LogInfo("OnVideoFailToShow");
  // Without this the record would still say a video is on screen, and ShowRewarded() would refuse
  // each later request.
  _shown.Clear();
  LoadRewardedVideo();
}

void VideoAdsMediation::OnRewardedComplete(const std::string& zone) {
  if (!IsRewardedZone(zone, "a completed video")) return;
  LogInfo("OnVideoComplete");
  // The next video is requested before the reward is handed over, so the game controller's code
  // runs with that request already made. The on-screen state remains until the close event.
  LoadRewardedVideo();
  PayOnce(_shown, Tag);
}

void VideoAdsMediation::OnRewardedDismiss(const std::string& zone) {
  if (!IsRewardedZone(zone, "a closed video")) return;
  LogInfo("OnVideoDismiss");
  // Also discards a purpose that was never paid, as when the player closes the video early.
  _shown.Clear();
  LoadRewardedVideo();
}

}  // namespace pluxo
