// The settings menu and the rate popup of the real game scene, drawn offscreen and worked with
// the mouse and keyboard through the window's own events: open the menu, switch vibration, ask
// for the rate popup, pick four stars, then three, write a comment and send it. Each shot is written to
// build/screenshots/ and its elements are checked where they are laid out: on the screen, apart from each other, and
// drawn there.
#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/asset_database.hpp"
#include "engine/core/data_folder.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/image_io.hpp"
#include "engine/platform/text_input_platform.hpp"
#include "engine/platform/window.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/light.hpp"
#include "engine/runtime/attach_engine_systems.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_input_field.hpp"
#include "fake_analytics_backends.hpp"
#include "fake_native_bridge.hpp"
#include "game/game_flow/game_controller.hpp"
#include "game/game_scene/game_scene.hpp"
#include "game/ui/rate_popup.hpp"
#include "game/ui/settings_button.hpp"
#include "game/ui/settings_controller.hpp"

using engine::Color32;
using engine::PixelBuffer;
using pluxo::GameController;
using pluxo::RatePopup;
using pluxo::SettingsButton;

namespace {

struct ShotSize {
  int width, height;
  const char* name;
};

std::string ShotName(const ::testing::TestParamInfo<ShotSize>& shot) { return shot.param.name; }

// A screen rectangle in pixels, origin at the bottom left.
struct Box {
  float xMin, yMin, xMax, yMax;
  float width() const { return xMax - xMin; }
  float height() const { return yMax - yMin; }
  bool Inside(const Box& outer) const {
    return xMin >= outer.xMin - 0.5f && yMin >= outer.yMin - 0.5f && xMax <= outer.xMax + 0.5f &&
           yMax <= outer.yMax + 0.5f;
  }
  bool Overlaps(const Box& other) const {
    return xMin < other.xMax && other.xMin < xMax && yMin < other.yMax && other.yMin < yMax;
  }
  // The middle part, `fraction` of each side, where an icon's own pixels are.
  Box Middle(float fraction) const {
    const float dx = width() * (1 - fraction) / 2, dy = height() * (1 - fraction) / 2;
    return {xMin + dx, yMin + dy, xMax - dx, yMax - dy};
  }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "[" << b.xMin << ", " << b.yMin << " .. " << b.xMax << ", " << b.yMax << "]";
}

Box BoxOf(const engine::SceneObject& object) {
  const auto* rect = object.GetComponent<engine::RectTransform>();
  EXPECT_NE(rect, nullptr) << object.name;
  if (!rect) return {};
  engine::Vector3 corners[4];
  rect->GetWorldCorners(corners);
  return {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
}

// The share of the box's pixels that `match` (rows of the image run from the top).
double Share(const PixelBuffer& image, const Box& box, const std::function<bool(Color32)>& match) {
  int matched = 0, total = 0;
  const int x0 = std::max(0, static_cast<int>(box.xMin)), x1 = std::min(image.width, static_cast<int>(box.xMax));
  const int y0 = std::max(0, static_cast<int>(box.yMin)), y1 = std::min(image.height, static_cast<int>(box.yMax));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      ++total;
      if (match(image.At(x, image.height - 1 - y))) ++matched;
    }
  return total ? static_cast<double>(matched) / total : 0;
}

double MeanBrightness(const PixelBuffer& image, const Box& box) {
  double sum = 0;
  int total = 0;
  const int x0 = std::max(0, static_cast<int>(box.xMin)), x1 = std::min(image.width, static_cast<int>(box.xMax));
  const int y0 = std::max(0, static_cast<int>(box.yMin)), y1 = std::min(image.height, static_cast<int>(box.yMax));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++total) {
      const Color32 c = image.At(x, image.height - 1 - y);
      sum += (c.r + c.g + c.b) / 3.0;
    }
  return total ? sum / total : 0;
}

bool White(Color32 c) { return c.r > 215 && c.g > 215 && c.b > 215; }
bool Gold(Color32 c) { return c.r > 200 && c.g > 150 && c.b < 140; }

class SettingsScreenshots : public ::testing::TestWithParam<ShotSize> {
 protected:
  void SetUp() override {
    dataFolder = std::filesystem::temp_directory_path() / ("pluxo_settings_shots_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataFolder);
    ASSERT_TRUE(engine::DataFolder::Use(dataFolder));
    ASSERT_TRUE(engine::Prefs::OpenInDataFolder());
    engine::Prefs::DeleteAll();
    engine::AssetDatabase::Instance().SetRoot("assets");
    native->android = false;
    engine::ApplicationSettings settings;
    settings.mode = engine::RunMode::Offscreen;
    settings.window.width = GetParam().width;
    settings.window.height = GetParam().height;
    app = std::make_unique<engine::Application>(settings);
    if (!app->Open()) GTEST_SKIP() << "No offscreen OpenGL 3.3 context could be created; screenshot test not run";
    std::filesystem::create_directories("build/screenshots");
    shadowMapSize = engine::RenderSettings::shadowMapSize;
    engine::RenderSettings::shadowMapSize = 1024;  // the menus are what is looked at here
  }
  void TearDown() override {
    scene.reset();
    app.reset();
    engine::RenderSettings::shadowMapSize = shadowMapSize;
    testing_support::UninstallNativeBridge();
    engine::Prefs::Close();
    std::filesystem::remove_all(dataFolder);
  }

  // The game scene reading the window's own events, past its loading overlay.
  void StartGame() {
    scene = std::make_unique<engine::Scene>();
    engine::AttachEngineSystems(*scene, *app);
    ASSERT_TRUE(pluxo::StartGameScene(*scene));
    game = GameController::Instance;
    ASSERT_NE(game, nullptr);
    // The loading overlay lifts after 4 s of game time: passed quickly, the level is still.
    scene->time.timeScale = 20;
    Seconds(4.5);
    scene->time.timeScale = 1;
    menu = scene->FindObjectOfType<SettingsButton>();
    ASSERT_NE(menu, nullptr);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(app->RunOneFrame(*scene));
  }
  void Seconds(double seconds) {
    const double until = scene->time.time + seconds;
    for (int i = 0; i < 100000 && scene->time.time < until; ++i) Frames(1);
  }

  // A left click at the middle of `object`, as the window reports a mouse: a move there, the
  // button down, one frame, the button up.
  void ClickOn(const engine::SceneObject& object) {
    const Box box = BoxOf(object);
    const int x = static_cast<int>((box.xMin + box.xMax) / 2);
    const int yFromTop = GetParam().height - 1 - static_cast<int>((box.yMin + box.yMax) / 2);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = yFromTop;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = x;
    e.button.y = yFromTop;
    SDL_PushEvent(&e);
    Frames(1);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    SDL_PushEvent(&e);
    Frames(1);
  }

  // Text as the window delivers typing, in one event.
  void Type(const std::string& text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    text.copy(e.text.text, sizeof(e.text.text) - 1);
    SDL_PushEvent(&e);
    Frames(1);
  }

  PixelBuffer Shot(const std::string& moment) {
    PixelBuffer image = app->window()->ReadPixels();
    const std::string path = "build/screenshots/" + moment + "_" + GetParam().name + ".png";
    EXPECT_TRUE(engine::WritePng(image, path)) << path;
    return image;
  }

  Box ScreenBox() const { return {0, 0, static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)}; }
  // The screen less a margin of 1.5 % of its shorter side, where nothing touches the edge.
  Box SafeBox() const {
    const float m = 0.015f * static_cast<float>(std::min(GetParam().width, GetParam().height));
    return {m, m, static_cast<float>(GetParam().width) - m, static_cast<float>(GetParam().height) - m};
  }

  std::filesystem::path dataFolder;
  testing_support::FakePlatform platform;
  std::shared_ptr<testing_support::FakeNativeBridge> native = testing_support::InstallFakeNativeBridge();
  std::unique_ptr<engine::Application> app;
  std::unique_ptr<engine::Scene> scene;
  GameController* game = nullptr;
  SettingsButton* menu = nullptr;
  int shadowMapSize = 0;
};

TEST_P(SettingsScreenshots, OpenTheMenuSwitchVibrationAndRateWithMouseAndKeyboard) {
  StartGame();
  const engine::SceneObject& vibration = menu->ToggleVibrationsButton->gameObject();
  const engine::Transform* rateButton = menu->IconsBg->transform().Find("RateButton");
  ASSERT_NE(rateButton, nullptr) << "the strip holds the rate button";
  const engine::SceneObject& rate = rateButton->gameObject();
  const PixelBuffer closed = Shot("settings_closed");

  // Open: the strip comes down beside the gear, wholly on the screen, its two icons apart.
  ClickOn(menu->Bg->gameObject());
  Seconds(0.45);
  ASSERT_TRUE(menu->IsOpen);
  const PixelBuffer open = Shot("settings_open");
  const Box strip = BoxOf(menu->IconsBg->gameObject());
  const Box gear = BoxOf(menu->Bg->gameObject());
  EXPECT_TRUE(strip.Inside(SafeBox())) << "the strip " << strip;
  EXPECT_TRUE(gear.Inside(SafeBox())) << "the gear " << gear;
  for (const engine::SceneObject* icon : {&vibration, &rate}) {
    const Box box = BoxOf(*icon);
    EXPECT_TRUE(box.Inside(strip)) << icon->name << " " << box << " in the strip " << strip;
    EXPECT_FALSE(box.Overlaps(gear)) << icon->name << " " << box << " under the gear " << gear;
    EXPECT_GE(box.width(), 0.05f * static_cast<float>(std::min(GetParam().width, GetParam().height)))
        << icon->name << ": big enough to hit with a finger";
    EXPECT_GT(Share(open, box.Middle(0.6f), White), 0.08) << icon->name << ": its white icon is drawn";
    EXPECT_LT(Share(closed, box.Middle(0.6f), White), 0.5 * Share(open, box.Middle(0.6f), White))
        << icon->name << ": hidden while the menu is closed";
  }
  EXPECT_FALSE(BoxOf(vibration).Overlaps(BoxOf(rate)));

  // Vibration: on at first off the phone; the click turns it off, stores 0 and strikes the icon.
  ASSERT_TRUE(game->Settings->VibrationOn);
  EXPECT_FALSE(menu->ToggleVibrationsButtonLine->gameObject().activeSelf());
  ClickOn(vibration);
  Frames(1);
  EXPECT_FALSE(game->Settings->VibrationOn);
  EXPECT_EQ(engine::Prefs::GetInt(pluxo::SettingsController::VibrationKey, -1), 0);
  EXPECT_TRUE(menu->ToggleVibrationsButtonLine->gameObject().activeInHierarchy());
  EXPECT_TRUE(menu->IsOpen) << "the switch does not close the menu";
  EXPECT_EQ(game->GameState(), pluxo::State::WaitingToStart) << "a click on the menu does not start the level";

  // The strip's rate button asks for the popup: the level dims behind a panel of five stars.
  ClickOn(rate);
  auto* popup = scene->FindObjectOfType<RatePopup>();
  ASSERT_NE(popup, nullptr) << "the rate button brings the popup up";
  Seconds(0.35);
  const PixelBuffer asked = Shot("rate_popup");
  const Box panel = BoxOf(*popup->StarsPanel);
  EXPECT_TRUE(panel.Inside(SafeBox())) << "the panel " << panel;
  EXPECT_GT(panel.width(), ScreenBox().width() * 0.3f) << "the panel is not a speck";
  const Box corner{0, 0, ScreenBox().width() * 0.08f, ScreenBox().height() * 0.08f};
  ASSERT_FALSE(corner.Overlaps(panel));
  EXPECT_LT(MeanBrightness(asked, corner), 0.6 * MeanBrightness(open, corner) + 1) << "the level is dimmed";
  Box previous{};
  for (size_t i = 0; i < popup->StarButtons.size(); ++i) {
    const Box star = BoxOf(popup->StarButtons[i]->gameObject());
    EXPECT_TRUE(star.Inside(panel)) << "star " << i << " " << star;
    if (i > 0) {
      EXPECT_GE(star.xMin, previous.xMax - 0.5f) << "star " << i << " right of the one before";
    }
    EXPECT_GT(Share(asked, star.Middle(0.5f), White), 0.12) << "star " << i << ": an empty star's outline is drawn";
    EXPECT_LT(Share(asked, star.Middle(0.5f), Gold), 0.05) << "star " << i << ": none chosen yet";
    previous = star;
  }
  for (const auto* button : {popup->RateButton.get(), popup->CloseButton.get()}) {
    const Box box = BoxOf(button->gameObject());
    EXPECT_TRUE(box.Inside(SafeBox())) << button->gameObject().name << " " << box;
    for (const auto& star : popup->StarButtons)
      EXPECT_FALSE(box.Overlaps(BoxOf(star->gameObject()))) << button->gameObject().name << " over a star";
  }

  // Four stars fill gold up to the fourth.
  ClickOn(popup->StarButtons[3]->gameObject());
  Frames(1);
  const PixelBuffer chosen = Shot("rate_popup_four_stars");
  for (size_t i = 0; i < popup->StarButtons.size(); ++i) {
    const double gold = Share(chosen, BoxOf(popup->StarButtons[i]->gameObject()).Middle(0.5f), Gold);
    if (i < 4)
      EXPECT_GT(gold, 0.3) << "star " << i << " is chosen";
    else
      EXPECT_LT(gold, 0.05) << "star " << i << " is not";
  }

  // Three stars instead: rating them opens the comment page; a click on the field asks for the
  // keyboard, the window's typing fills it, and sending mails it.
  ClickOn(popup->StarButtons[2]->gameObject());
  ClickOn(popup->RateButton->gameObject());
  ASSERT_TRUE(popup->CommentPanel->activeSelf());
  ASSERT_FALSE(popup->StarsPanel->activeSelf());
  ClickOn(popup->CommentField->gameObject());
  EXPECT_TRUE(popup->CommentField->isFocused());
  EXPECT_TRUE(engine::TextInputPlatform::Current().keyboardVisible()) << "the keyboard is asked for";
  const Box field = BoxOf(popup->CommentField->gameObject());
  const PixelBuffer empty = Shot("rate_comment_empty");
  Type("Too hard after level 3");
  Frames(1);
  EXPECT_EQ(popup->CommentField->text(), "Too hard after level 3");
  const PixelBuffer typed = Shot("rate_comment");
  const Box comment = BoxOf(*popup->CommentPanel);
  EXPECT_TRUE(comment.Inside(SafeBox())) << "the comment panel " << comment;
  EXPECT_TRUE(field.Inside(comment));
  for (const auto* button : {popup->CommentSubmitButton.get(), popup->CommentCloseButton.get()}) {
    const Box box = BoxOf(button->gameObject());
    EXPECT_TRUE(box.Inside(SafeBox())) << button->gameObject().name << " " << box;
    EXPECT_FALSE(box.Overlaps(field)) << button->gameObject().name << " over the field";
  }
  // The typed line is dark text on the white field, along its top.
  const Box firstLine{field.xMin, field.yMax - field.height() * 0.3f, field.xMax, field.yMax};
  auto dark = [](Color32 c) { return c.r + c.g + c.b < 400; };
  EXPECT_GT(Share(typed, firstLine, dark), Share(empty, firstLine, dark) + 0.02) << "the typed text is drawn";
  EXPECT_LT(MeanBrightness(empty, field.Middle(0.3f)), MeanBrightness(typed, field.Middle(0.3f)) + 40)
      << "the field stays light";

  ClickOn(popup->CommentSubmitButton->gameObject());
  Frames(1);
  ASSERT_EQ(platform.links->opened.size(), 1u);
  EXPECT_EQ(platform.links->opened.front().rfind("mailto:support@pluxoball.example?subject=Pluxo%20Ball", 0), 0u)
      << platform.links->opened.front();
  EXPECT_EQ(engine::Prefs::GetInt(GameController::RatedOncePrefKey, -1), 1);
  EXPECT_EQ(scene->FindObjectOfType<RatePopup>(), nullptr) << "the popup is gone";
  EXPECT_FALSE(engine::TextInputPlatform::Current().keyboardVisible()) << "and the keyboard with it";
}

INSTANTIATE_TEST_SUITE_P(Phones, SettingsScreenshots,
                         ::testing::Values(ShotSize{1080, 1920, "portrait"}, ShotSize{1280, 720, "landscape"}),
                         ShotName);

}  // namespace
