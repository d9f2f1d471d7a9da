#pragma once

#include <gtest/gtest.h>

#include "engine/assets/asset_database.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/application.hpp"
#include "engine/prefs/prefs.hpp"
#include "fake_analytics_backends.hpp"
#include "game/autoplay/session_data_folder.hpp"
#include "game/platform/desktop_video_network_settings.hpp"

namespace autoplay_test {

// What `pluxo --headless --autoplay` runs on: a headless application with a fixed frame time,
// the game's assets, and a data folder of its own for each test; the platform services are fakes.
class HeadlessGameTest : public ::testing::Test {
 protected:
  static constexpr float Frame = 1.0f / 60.0f;

  static engine::ApplicationSettings Headless() {
    engine::ApplicationSettings settings;
    settings.mode = engine::RunMode::Headless;
    settings.fixedFrameSeconds = Frame;
    return settings;
  }

  void SetUp() override {
    ASSERT_TRUE(folder.Create());
    ASSERT_TRUE(engine::Prefs::OpenInDataFolder());
    engine::AssetDatabase::Instance().SetRoot("assets");
    engine::Input::Reset();
    ASSERT_TRUE(app.Open());
    // The test network loads on the wall clock: with no videos, what the lost screen offers does not
    // hang on how fast the machine runs. Tests of videos install a network of their own.
    pluxo::DesktopVideoNetworkSettings::ForceAnswer(pluxo::VideoNetworkAnswer::NoFill);
  }
  void TearDown() override {
    pluxo::DesktopVideoNetworkSettings::ForceAnswer(std::nullopt);
    engine::Input::Reset();
  }

  // Declared first, so that it is removed after everything that writes into it is gone.
  pluxo::SessionDataFolder folder;
  testing_support::FakePlatform platform;
  engine::Application app{Headless()};
};

}  // namespace autoplay_test
