#pragma once

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "fake_video_network.hpp"
#include "game/ads/video_ads_settings.hpp"
#include "game/analytics/kestro_ab_primitive.hpp"
#include "game/economy/skin_manager.hpp"
#include "game/game_flow/game_controller.hpp"
#include "game_fixture.hpp"

namespace testing_support {

// The "VideoAds" section of an SDK settings asset with one rewarded zone per platform.
inline constexpr const char* VideoAdsConfig = R"({
  "Android": {"AppId": "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d",
              "Zones": {"Rewarded": "11111111-2222-4333-8444-555555555555"}},
  "iOS": {"AppId": "f0e1d2c3-b4a5-4968-8776-655443322110",
          "Zones": {"Rewarded": "99999999-8888-4777-8666-555555555555"}},
  "AltAppKey": "a1b2c3d4"
})";

// A game controller with its wallet, a rewarded-video service of type `Service` over fake
// networks, and a record of every skin reward paid (with the thread it was paid on).
template <class Service>
class VideoAdsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    pluxo::SkinManager::OnSkinRewardedAdWatchedSuccesfuly = [this] {
      ++skinsPaid;
      paidOn = std::this_thread::get_id();
    };
  }
  void TearDown() override {
    // The game controller's hand-over flag is class-wide: a completion left unpaid is paid
    // here, not into the next test's game.
    if (game) Frames(1);
    pluxo::SkinManager::OnSkinRewardedAdWatchedSuccesfuly = nullptr;
    GameTest::TearDown();
  }

  // The game after its first frame, with the service started as the SDK bootstrap starts it.
  Service& StartAds(bool unlimitedRewarded = false, const char* config = VideoAdsConfig) {
    BuildGame();
    Frames(1);
    game->Ab->SetAbValue("unlimited_rewarded", unlimitedRewarded);
    ads = &scene.CreateObject("VideoAds").AddComponent<Service>();
    ads->Settings = pluxo::VideoAdsSettings::Parse(nlohmann::json::parse(config));
    ads->InitAds();
    game->Ads = ads;
    return *ads;
  }

  void Die() {
    game->OnTouchDown();
    game->Died({});
    ASSERT_EQ(game->GameState(), pluxo::State::Dead);
  }
  void Win() {
    game->OnTouchDown();
    game->Won();
    ASSERT_EQ(game->GameState(), pluxo::State::Won);
  }

  FakeVideoNetworks networks;
  Service* ads = nullptr;
  int skinsPaid = 0;
  std::thread::id paidOn;
};

}  // namespace testing_support
