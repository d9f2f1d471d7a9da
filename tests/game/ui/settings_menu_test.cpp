// The settings menu of the game scene, opened, switched and closed with taps.
#include "game/ui/settings_button.hpp"

#include <gtest/gtest.h>

#include "engine/prefs/prefs.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "game/ui/rate_popup.hpp"
#include "game/ui/settings_controller.hpp"
#include "game_scene_ui_fixture.hpp"

using pluxo::SettingsButton;
using pluxo::SettingsController;
using pluxo::State;

namespace {

class SettingsMenuTest : public testing_support::GameSceneUiTest {
 protected:
  // A separate step instead of SetUp, so a test can choose the platform or change prefs before the
  // scene starts.
  void Begin() {
    Start();
    menu = scene.FindObjectOfType<SettingsButton>();
    ASSERT_NE(menu, nullptr) << "the scene holds the settings menu";
  }
  // IsOpen turns true at the end of the opening, so half a second is run before it is checked.
  // Begin must have found the menu.
  void OpenMenu() {
    TapOn(menu->gameObject());
    Seconds(0.5f);
    ASSERT_TRUE(menu->IsOpen);
  }
  // The line strikes the vibration icon through, so it shows while vibration is off.
  bool LineShown() const { return menu->ToggleVibrationsButtonLine->gameObject().activeSelf(); }

  SettingsButton* menu = nullptr;
};

// The click catcher and IsOpen change at different times: the catcher is on as soon as the opening
// starts, IsOpen follows when it ends.
TEST_F(SettingsMenuTest, ATapOnTheButtonOpensItOnlyWhenTheOpeningEnds) {
  Begin();
  EXPECT_FALSE(menu->EmptyClicker->gameObject().activeSelf()) << "no click catcher while closed";
  TapOn(menu->gameObject());
  EXPECT_FALSE(menu->IsOpen) << "still opening";
  EXPECT_TRUE(menu->EmptyClicker->gameObject().activeSelf());
  Seconds(0.5f);
  EXPECT_TRUE(menu->IsOpen);
  // The strip rests at y 0 when open and at its own height when closed; a strip 300 high moves
  // between 0 and 300.
  EXPECT_NEAR(menu->IconsBg->anchoredPosition().y, 0, 0.01f) << "the strip has come down";
  EXPECT_EQ(game->GameState(), State::WaitingToStart) << "a tap on the menu does not start the level";
}

TEST_F(SettingsMenuTest, TappingOutsideTheOpenMenuClosesIt) {
  Begin();
  OpenMenu();
  // The click catcher lies over the empty area while the menu is open, so this tap closes the menu
  // and never reaches the level.
  Tap(Empty());
  Seconds(0.5f);
  EXPECT_FALSE(menu->IsOpen);
  EXPECT_FALSE(menu->EmptyClicker->gameObject().activeSelf());
  EXPECT_NEAR(menu->IconsBg->anchoredPosition().y, menu->IconsBg->sizeDelta.y, 0.01f) << "the strip is back up";
  EXPECT_EQ(game->GameState(), State::WaitingToStart) << "the closing tap is the menu's, not the level's";
}

TEST_F(SettingsMenuTest, TappingOutsideAClosedMenuDoesNothingToIt) {
  Begin();
  // Kept to show that a tap elsewhere does not set the closed menu's button moving.
  const float restingX = menu->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition().x;
  Tap(Empty());
  Seconds(0.5f);
  EXPECT_FALSE(menu->IsOpen);
  EXPECT_FALSE(menu->EmptyClicker->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(menu->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition().x, restingX);
  EXPECT_EQ(game->GameState(), State::Playing) << "the tap went to the level as usual";
}

// The second tap lands 0.1 s into the opening and must not be taken as a request to close. The
// wait of 0.6 s leaves time for an opening that begins anew.
TEST_F(SettingsMenuTest, ATapDuringTheOpeningOpensAgainAndTheMenuEndsOpen) {
  Begin();
  TapOn(menu->gameObject());
  Seconds(0.1f);
  TapOn(menu->gameObject());
  Seconds(0.6f);
  EXPECT_TRUE(menu->IsOpen);
}

TEST_F(SettingsMenuTest, FreshAndroidInstallShowsTheStrikeLineAndTheSwitchTurnsVibrationOn) {
  // Has to come before Begin, because the settings read their platform default when the scene
  // starts.
  native->android = true;
  Begin();
  SettingsController* settings = game->Settings.get();
  ASSERT_NE(settings, nullptr);
  EXPECT_FALSE(settings->VibrationOn);
  EXPECT_TRUE(LineShown());
  OpenMenu();
  // Compared as a difference, so haptics played by the start or by opening the menu do not matter.
  const size_t hapticsBefore = native->Amplitudes().size();
  TapOn(menu->ToggleVibrationsButton->gameObject());
  // Checked without waiting: the two frames of the tap are enough for setting, line and stored
  // value to change together.
  EXPECT_TRUE(settings->VibrationOn);
  EXPECT_FALSE(LineShown());
  EXPECT_EQ(engine::Prefs::GetInt(SettingsController::VibrationKey, -1), 1);
  EXPECT_EQ(native->Amplitudes().size(), hapticsBefore + 1) << "one selection haptic";
  // The same button switches back, and now a 0 is stored, which is different from the fresh
  // install's missing key.
  TapOn(menu->ToggleVibrationsButton->gameObject());
  EXPECT_FALSE(settings->VibrationOn);
  EXPECT_TRUE(LineShown());
  EXPECT_EQ(engine::Prefs::GetInt(SettingsController::VibrationKey, -1), 0);
  EXPECT_TRUE(menu->IsOpen) << "the switch leaves the menu open";
}

TEST_F(SettingsMenuTest, TheStripsRateButtonAsksForTheRatePopupUntilThePlayerHasRated) {
  Begin();
  OpenMenu();
  // Looked up by name below the strip, so renaming or moving that object in the scene breaks this
  // test.
  const engine::Transform* rate = menu->IconsBg->transform().Find("RateButton");
  ASSERT_NE(rate, nullptr);
  TapOn(rate->gameObject());
  auto* popup = scene.FindObjectOfType<pluxo::RatePopup>();
  ASSERT_NE(popup, nullptr) << "the button brings the popup up";
  TapOn(popup->CloseButton->gameObject());
  // The closed popup has this further frame to leave the scene before it is searched for.
  Frames(1);
  ASSERT_EQ(scene.FindObjectOfType<pluxo::RatePopup>(), nullptr);

  // Changed while the scene is running, so the button must look at the stored value at the tap and
  // not keep one from the start.
  engine::Prefs::SetInt(pluxo::GameController::RatedOncePrefKey, 1);
  TapOn(rate->gameObject());
  EXPECT_EQ(scene.FindObjectOfType<pluxo::RatePopup>(), nullptr) << "a player who has rated is not asked again";
}

}  // namespace
