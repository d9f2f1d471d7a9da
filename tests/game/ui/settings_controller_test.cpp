// The stored vibration setting and its feedback haptic.
#include "game/ui/settings_controller.hpp"

#include <gtest/gtest.h>

#include "engine/prefs/prefs.hpp"
#include "fake_native_bridge.hpp"
#include "scene_fixture.hpp"

using pluxo::SettingsController;

namespace {

class SettingsControllerTest : public testing_support::SceneTest {
 protected:
  // Prefs can outlast a test, and a leftover value would spoil the cases that need nothing stored.
  void SetUp() override { engine::Prefs::DeleteAll(); }
  void TearDown() override {
    engine::Prefs::DeleteAll();
    testing_support::UninstallNativeBridge();
  }
  // Leaves Init to the caller, so prefs and platform can be set up first. The scene owns the
  // component.
  SettingsController& Make() { return scene.CreateObject("Settings").AddComponent<SettingsController>(); }

  // Installed while the fixture is constructed, hence before SetUp and before any settings object
  // exists.
  std::shared_ptr<testing_support::FakeNativeBridge> fake = testing_support::InstallFakeNativeBridge();
};

struct InitCase {
  // Becomes the last part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  bool android;
  int stored;  // -1: nothing stored
  // The expected VibrationOn after Init.
  bool on;
};

class SettingsControllerInit : public SettingsControllerTest, public ::testing::WithParamInterface<InitCase> {};

TEST_P(SettingsControllerInit, ReadsTheStoredSettingWithAPlatformDefault) {
  // Set before Init, which picks its default by platform: off on Android, on elsewhere.
  fake->android = GetParam().android;
  // A row with -1 writes nothing, which leaves the key absent instead of storing -1.
  if (GetParam().stored >= 0) engine::Prefs::SetInt(SettingsController::VibrationKey, GetParam().stored);
  auto& settings = Make();
  settings.Init();
  EXPECT_EQ(settings.VibrationOn, GetParam().on);
}

// The platform default counts only while nothing is stored, and only 1 reads as on. The stray 7 is
// tried on desktop, where the default is on, so the expected off cannot come from that default.
INSTANTIATE_TEST_SUITE_P(Platforms, SettingsControllerInit,
                         ::testing::Values(InitCase{"FreshAndroidInstallStartsOff", true, -1, false},
                                           InitCase{"FreshDesktopStartsOn", false, -1, true},
                                           InitCase{"AndroidStoredOn", true, 1, true},
                                           InitCase{"DesktopStoredOff", false, 0, false},
                                           InitCase{"AStrayValueIsOff", false, 7, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(SettingsControllerTest, TurningVibrationOnStoresItAndPlaysOneSelectionHaptic) {
  fake->android = true;
  auto& settings = Make();
  settings.Init();
  ASSERT_FALSE(settings.VibrationOn);
  // ToggleVibration returns the new setting, not the one before it.
  EXPECT_TRUE(settings.ToggleVibration());
  // The fallback of -1 tells a missing key from a stored 0.
  EXPECT_EQ(engine::Prefs::GetInt(SettingsController::VibrationKey, -1), 1);
  // The fake's list keeps growing, so the same count of 1 further down means that switching off
  // added nothing.
  EXPECT_EQ(fake->Amplitudes().size(), 1u) << "one selection haptic as feedback";

  EXPECT_FALSE(settings.ToggleVibration());
  EXPECT_EQ(engine::Prefs::GetInt(SettingsController::VibrationKey, -1), 0);
  EXPECT_EQ(fake->Amplitudes().size(), 1u) << "turning it off plays nothing";

  // A second component reads the prefs afresh, as a new start of the game would.
  auto& again = Make();
  again.Init();
  EXPECT_FALSE(again.VibrationOn) << "the stored value holds on the next start";
}

}  // namespace
