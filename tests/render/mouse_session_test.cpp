// A whole session of the real game in an offscreen window, played with the mouse through SDL's
// own event queue, as a person at a desktop plays it: start, play, die, see the countdown,
// restart, win, go on, sweep the bonus level for gems, bank them, reach the next level. The wins
// themselves are declared, not driven to the finish line, to keep the run short.
#include <gtest/gtest.h>

#include <unistd.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/data_folder.hpp"
#include "engine/core/random.hpp"
#include "engine/platform/application.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/light.hpp"
#include "engine/runtime/attach_engine_systems.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_label.hpp"
#include "fake_analytics_backends.hpp"
#include "game/economy/player_manager.hpp"
#include "game/game_flow/game_controller.hpp"
#include "game/game_scene/game_scene.hpp"
#include "game/platform/desktop_video_network_settings.hpp"
#include "game/ui/lost_screen.hpp"
#include "game/ui/start_screen.hpp"
#include "game/ui/ui_controller.hpp"
#include "game/ui/won_screen.hpp"

using namespace pluxo;

namespace {

constexpr int Width = 270, Height = 480;

class MouseSession : public ::testing::Test {
 protected:
  void SetUp() override {
    dataFolder = std::filesystem::temp_directory_path() / ("pluxo_mouse_session_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataFolder);
    ASSERT_TRUE(engine::DataFolder::Use(dataFolder));
    engine::Prefs::DeleteAll();
    platform.b->initialized = true;
    DesktopVideoNetworkSettings::ForceAnswer(VideoNetworkAnswer::Fill);
    engine::ApplicationSettings settings;
    settings.mode = engine::RunMode::Offscreen;
    settings.window.width = Width;
    settings.window.height = Height;
    app = std::make_unique<engine::Application>(settings);
    if (!app->Open()) GTEST_SKIP() << "No offscreen OpenGL 3.3 context could be created; session not played";
    shadowMapSize = engine::RenderSettings::shadowMapSize;
    engine::RenderSettings::shadowMapSize = 512;
  }
  void TearDown() override {
    scene.reset();
    app.reset();
    engine::RenderSettings::shadowMapSize = shadowMapSize;
    DesktopVideoNetworkSettings::ForceAnswer(std::nullopt);
    engine::Prefs::DeleteAll();
    std::filesystem::remove_all(dataFolder);
  }

  void StartGame(int storedLevel, int gems) {
    engine::Random::InitState(3);
    engine::Prefs::SetInt(GameController::LevelPrefKey, storedLevel);
    engine::Prefs::SetInt(GameController::RatedOncePrefKey, 1);
    engine::Prefs::SetInt(PlayerManager::SavedGemPrefKey, gems);
    engine::Prefs::SetInt("pb_20190823_staged_levels2", 0);  // levels, not stages, are named
    scene = std::make_unique<engine::Scene>();
    engine::AttachEngineSystems(*scene, *app);  // input from the window
    ASSERT_TRUE(StartGameScene(*scene));
    ui = UiController::Instance;
    ASSERT_NE(ui, nullptr);
    RunUntil([] { return false; }, 4.5);  // the loading overlay lifts
  }
  GameController& game() const { return *GameController::Instance; }

  // Frames until `done` holds or `seconds` of real (unscaled) game time have passed.
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    const double end = scene->time.unscaledTime + seconds;
    while (scene->time.unscaledTime < end) {
      if (done()) return true;
      if (!app->RunOneFrame(*scene)) return false;
    }
    return done();
  }

  static void PushButton(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  static void PushMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = 0;
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = x;
    e.motion.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  // A left click at a window point (pixels from the top-left corner).
  void ClickAt(int x, int y) {
    PushMotion(x, y);
    PushButton(SDL_MOUSEBUTTONDOWN, x, y);
    ASSERT_TRUE(app->RunOneFrame(*scene));
    PushButton(SDL_MOUSEBUTTONUP, x, y);
    ASSERT_TRUE(app->RunOneFrame(*scene));
  }
  // A click on the middle of a UI element, as the window sees it.
  void ClickOn(const engine::Component& element) {
    engine::Vector3 c[4];
    element.gameObject().GetComponent<engine::RectTransform>()->GetWorldCorners(c);
    const float x = (c[0].x + c[2].x) * 0.5f, y = (c[0].y + c[2].y) * 0.5f;
    ClickAt(static_cast<int>(x), Height - static_cast<int>(y));
  }
  void ClickOnTheTrack() { ClickAt(Width / 2, Height * 6 / 10); }
  // Holds the button down and sweeps the hole from side to side for `seconds`.
  void DragSideToSide(double seconds) {
    int x = Width / 2, step = 6;
    const int y = Height * 6 / 10;
    PushMotion(x, y);
    PushButton(SDL_MOUSEBUTTONDOWN, x, y);
    const double end = scene->time.unscaledTime + seconds;
    while (scene->time.unscaledTime < end && game().GameState() == State::Playing) {
      if (x + step > Width * 8 / 10 || x + step < Width * 2 / 10) step = -step;
      x += step;
      PushMotion(x, y);
      ASSERT_TRUE(app->RunOneFrame(*scene));
    }
    PushButton(SDL_MOUSEBUTTONUP, x, y);
    ASSERT_TRUE(app->RunOneFrame(*scene));
  }
  static bool Shown(const engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }
  static bool Shown(const engine::SceneObject* o) { return o && o->activeInHierarchy(); }

  std::filesystem::path dataFolder;
  testing_support::FakePlatform platform;
  std::unique_ptr<engine::Application> app;
  std::unique_ptr<engine::Scene> scene;
  UiController* ui = nullptr;
  int shadowMapSize = 0;
};

}  // namespace

TEST_F(MouseSession, StartDieCountdownRestartWinBankTheBonusGemsAndGoOn) {
  StartGame(2, 100);
  const StartScreen& start = *ui->StartScreen;
  ASSERT_EQ(game().GameState(), State::WaitingToStart);
  EXPECT_EQ(start.GemAmount->text, "<sprite=0>100");

  // Start, and let the character be hit: nobody steers.
  ClickOnTheTrack();
  ASSERT_EQ(game().GameState(), State::Playing);
  ASSERT_TRUE(RunUntil([&] { return game().GameState() == State::Dead; }, 120)) << "an unsteered hole lets a bit hit";

  // The lost screen fades in, offers the continue video with its countdown, then "No Thanks".
  const LostScreen& lost = *ui->LostScreen;
  ASSERT_TRUE(RunUntil([&] { return Shown(lost.RestartButton.get()); }, 4));
  ASSERT_TRUE(Shown(lost.WatchVideoButtonRoot.get())) << "the test network has a video ready";
  const std::string number = lost.WatchVideoProgressText->text;
  EXPECT_TRUE(number == "3" || number == "4") << number;
  EXPECT_EQ(lost.RestartButton->gameObject().GetComponentInChildren<engine::TextLabel>(true)->text, "No Thanks");
  ClickOn(*lost.RestartButton);
  ASSERT_EQ(game().GameState(), State::WaitingToStart) << "the same level again";
  EXPECT_EQ(game().CurrentLevel(), 2);

  // Start again and win; the won screen goes on with a click.
  ClickOnTheTrack();
  ASSERT_EQ(game().GameState(), State::Playing);
  game().Won();
  const WonScreen& won = *ui->WonScreen;
  ASSERT_TRUE(RunUntil([&] { return Shown(won.TapToContinueButton.get()); }, 1));
  ASSERT_EQ(won.LevelText->text, "Level 3 passed!");
  ClickOn(*won.TapToContinueButton);
  ASSERT_EQ(game().GameState(), State::WaitingToStart);
  ASSERT_EQ(game().CurrentLevel(), -1) << "the bonus level follows the third";

  // The bonus level: sweep the hole for gems a while, then win it.
  ClickOnTheTrack();
  ASSERT_EQ(game().GameState(), State::Playing);
  DragSideToSide(8);
  game().Won();
  const int atWin = game().PlayerManager->CollectedGem();
  EXPECT_GT(atWin, 0) << "the sweeping hole swallowed gems";
  ASSERT_TRUE(RunUntil([&] { return Shown(won.TapToContinueButton.get()); }, 1));
  EXPECT_EQ(won.state, WinScreenState::Bonus);
  EXPECT_EQ(won.tapToContinueText->text, "Claim");
  EXPECT_EQ(won.buttonExtraGemAmount->text, "+" + std::to_string(3 * atWin));

  // "Claim" banks the gems once (with any that fell in after the finish); the start screen of
  // the next level shows the new balance.
  const int collected = game().PlayerManager->CollectedGem();
  const int balance = game().PlayerManager->SavedGemAmount();
  ClickOn(*won.TapToContinueButton);
  ASSERT_EQ(game().GameState(), State::WaitingToStart);
  EXPECT_EQ(game().CurrentLevel(), 3);
  // A gem or two may still fall in during the click's frames; they are banked with the rest.
  const int banked = game().PlayerManager->SavedGemAmount() - balance;
  EXPECT_GE(banked, collected);
  EXPECT_LT(banked, collected + 10) << "banked once, not tripled";
  EXPECT_EQ(game().PlayerManager->CollectedGem(), 0);
  EXPECT_EQ(start.GemAmount->text, "<sprite=0>" + std::to_string(balance + banked));
  ClickOnTheTrack();
  EXPECT_EQ(game().GameState(), State::Playing) << "and the next level plays";
}
