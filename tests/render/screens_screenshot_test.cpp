// The screens of the real game scene drawn offscreen on portrait and landscape screens: the
// start screen, the lost screen with its countdown and each state of the won screen. Each
// shot is written to build/screenshots/ and checked element by element: every element the
// screen shows lies on the screen inside a safe margin, its text fits its rectangle, no two
// overlap, and a few of them are seen where they should be.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/data_folder.hpp"
#include "engine/core/random.hpp"
#include "engine/input/input_source.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/image_io.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/light.hpp"
#include "engine/runtime/attach_engine_systems.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_label.hpp"
#include "fake_analytics_backends.hpp"
#include "game/economy/player_manager.hpp"
#include "game/economy/reward_skin_view.hpp"
#include "game/economy/skin_data.hpp"
#include "game/economy/skin_manager.hpp"
#include "game/game_flow/game_controller.hpp"
#include "game/game_scene/game_scene.hpp"
#include "game/level/level.hpp"
#include "game/shared/i_video_ads.hpp"
#include "game/ui/level_progress_ui.hpp"
#include "game/ui/lost_screen.hpp"
#include "game/ui/settings_button.hpp"
#include "game/ui/start_screen.hpp"
#include "game/ui/ui_controller.hpp"
#include "game/ui/won_screen.hpp"

using namespace pluxo;
using engine::Color32;
using engine::PixelBuffer;
using engine::Vector2;

namespace {

// One screen to test. The name ends both the test's name and its PNG file names, so it must be
// unique within a suite and hold only letters, digits or underscores.
struct ShotSize {
  int width, height;
  const char* name;
};

std::string ShotName(const ::testing::TestParamInfo<ShotSize>& shot) { return shot.param.name; }

// Says a rewarded video is on offer for whatever reward is asked about, so the video buttons can
// appear. ShowRewarded does nothing, so no video plays and no reward follows from it.
class ReadyVideos : public IVideoAds {
 public:
  void InitAds() override {}
  void GameEnded(bool) override {}
  void LevelStarted() override {}
  bool ShouldOfferRewardedVideo(RewardType) override { return true; }
  void ShowRewarded(RewardType) override {}
};

// An element's rectangle on the screen, in pixels from the lower-left corner.
struct ScreenRect {
  float x0, y0, x1, y1;
  // The comparisons are strict, so elements that only share an edge pass: 0 to 10 and 10 to 20 do
  // not overlap.
  bool Overlaps(const ScreenRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// Takes any component and measures the object it sits on. That object must have a RectTransform,
// as the pointer is used unchecked.
ScreenRect RectOf(const engine::Component& element) {
  engine::Vector3 c[4];
  element.gameObject().GetComponent<engine::RectTransform>()->GetWorldCorners(c);
  return {c[0].x, c[0].y, c[2].x, c[2].y};
}

}  // namespace

// SetUp opens the window only. Each test calls StartGame itself, because the level has to be
// stored before the scene is built.
class ScreensScreenshots : public ::testing::TestWithParam<ShotSize> {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folder. It is
    // emptied first in case an earlier run with the same id left files.
    dataFolder = std::filesystem::temp_directory_path() / ("pluxo_screen_shots_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataFolder);
    ASSERT_TRUE(engine::DataFolder::Use(dataFolder));
    engine::Prefs::DeleteAll();
    platform.b->initialized = true;
    engine::ApplicationSettings settings;
    settings.mode = engine::RunMode::Offscreen;
    settings.window.width = GetParam().width;
    settings.window.height = GetParam().height;
    app = std::make_unique<engine::Application>(settings);
    // The skip returns from SetUp, and the test body does not run. TearDown still does, with no
    // scene made yet.
    if (!app->Open()) GTEST_SKIP() << "No offscreen OpenGL 3.3 context could be created; screenshot test not run";
    std::filesystem::create_directories("build/screenshots");
    shadowMapSize = engine::RenderSettings::shadowMapSize;
    engine::RenderSettings::shadowMapSize = 1024;  // the screens are what is looked at
  }
  void TearDown() override {
    // The scene goes before the application whose systems were attached to it, and both go before
    // the stored values and the folder are removed.
    scene.reset();
    app.reset();
    engine::RenderSettings::shadowMapSize = shadowMapSize;
    engine::Prefs::DeleteAll();
    std::filesystem::remove_all(dataFolder);
  }

  void StartGame(int level) {
    // A fixed seed makes the random choices repeat from run to run, so shots can be compared.
    engine::Random::InitState(1);
    // The preferences are written before StartGameScene so that the game starts with them: the
    // level asked for, already rated, and 1250 gems.
    engine::Prefs::SetInt(GameController::LevelPrefKey, level);
    engine::Prefs::SetInt(GameController::RatedOncePrefKey, 1);
    engine::Prefs::SetInt("pb_20190823_staged_levels2", 0);
    engine::Prefs::SetInt(PlayerManager::SavedGemPrefKey, 1250);
    scene = std::make_unique<engine::Scene>();
    engine::AttachEngineSystems(*scene, *app, {&input, true});
    ASSERT_TRUE(StartGameScene(*scene));
    scene->CreateObject("Videos").AddComponent<ReadyVideos>();
    // The instance is fetched only once the scene has started. The pointer is borrowed and must
    // not be used after TearDown resets the scene.
    ui = UiController::Instance;
    ASSERT_NE(ui, nullptr);
    RealSeconds(4.5);  // the loading overlay has lifted
  }
  GameController& game() const { return *GameController::Instance; }

  void RealSeconds(double seconds) {
    // Waits on unscaled time, so a change of the game's time scale does not stretch the wait. The
    // cap of 20000 frames ends the loop if the clock stands still.
    const double end = scene->time.unscaledTime + seconds;
    for (int i = 0; i < 20000 && scene->time.unscaledTime < end; ++i) ASSERT_TRUE(app->RunOneFrame(*scene));
  }
  void Touch() {
    const Vector2 middle{static_cast<float>(GetParam().width) * 0.5f, static_cast<float>(GetParam().height) * 0.6f};
    // Frames run between press and release, so the game sees the two as separate events. At
    // 360x640 the finger lands at (180, 384).
    input.TouchDown(1, middle);
    RealSeconds(0.05);
    input.TouchUp(1, middle);
    RealSeconds(0.05);
    ASSERT_EQ(game().GameState(), State::Playing);
  }

  PixelBuffer Shot(const std::string& moment) {
    // Reads what the last frame drew, so run frames after a change before taking a shot.
    PixelBuffer image = app->window()->ReadPixels();
    const std::string path = "build/screenshots/screen_" + moment + "_" + GetParam().name + ".png";
    EXPECT_TRUE(engine::WritePng(image, path)) << path;
    return image;
  }

  // Every element lies inside the safe margin and fits its text; no two of `elements` overlap
  // (a `moving` one, such as the steering hand, sweeps across others by design).
  void ExpectLaidOut(const std::string& moment, const std::vector<const engine::Component*>& elements,
                     const std::vector<const engine::Component*>& moving = {}) const {
    const float w = static_cast<float>(GetParam().width), h = static_cast<float>(GetParam().height);
    // Two percent of the shorter side: 7.2 pixels at 360x640 and the same at 640x360.
    const float margin = 0.02f * std::min(w, h);
    std::vector<ScreenRect> rects;
    // The fixed elements come first and the moving ones after them, so the index k alone tells
    // below which kind an element is.
    std::vector<const engine::Component*> all = elements;
    all.insert(all.end(), moving.begin(), moving.end());
    for (size_t k = 0; k < all.size(); ++k) {
      const engine::Component* e = all[k];
      ASSERT_NE(e, nullptr) << moment;
      const std::string name = moment + ": " + e->gameObject().name;
      EXPECT_TRUE(e->gameObject().activeInHierarchy()) << name << " is shown";
      const ScreenRect r = RectOf(*e);
      EXPECT_GE(r.x0, margin) << name;
      EXPECT_GE(r.y0, margin) << name;
      EXPECT_LE(r.x1, w - margin) << name;
      EXPECT_LE(r.y1, h - margin) << name;
      if (auto* label = e->gameObject().GetComponent<engine::TextLabel>()) {
        // The text is measured against the label's own local rectangle, not its screen pixels, so
        // the screen's scale plays no part. The extra unit allows for rounding.
        const engine::Rect local = label->rectTransform()->rect();
        const engine::TextLayoutResult& layout = label->layout();
        EXPECT_LE(layout.width, local.width + 1) << name << ": the text fits across";
        EXPECT_LE(layout.height, local.height + 1) << name << ": the text fits its height";
        EXPECT_TRUE(layout.missingSprites.empty()) << name;
      }
      if (k >= elements.size()) continue;  // a moving element
      // Comparing with the earlier rectangles only tests each pair once. Each fixed element adds
      // exactly one rectangle, which keeps rects[i] in step with elements[i].
      for (size_t i = 0; i < rects.size(); ++i)
        EXPECT_FALSE(r.Overlaps(rects[i])) << name << " overlaps " << elements[i]->gameObject().name;
      rects.push_back(r);
    }
  }

  // Pixels of the element's rectangle (inset by a tenth) for which `seen` holds.
  template <class Pred>
  static int PixelsIn(const PixelBuffer& image, const engine::Component& element, Pred seen) {
    const ScreenRect r = RectOf(element);
    const float ix = (r.x1 - r.x0) * 0.1f, iy = (r.y1 - r.y0) * 0.1f;
    int count = 0;
    // Steps by two both ways, so about a quarter of the pixels is sampled. A 100 by 40 element is
    // inset to 80 by 32 and gives 40 x 16 = 640 samples. The thresholds in the tests count these
    // samples.
    for (int y = static_cast<int>(r.y0 + iy); y < static_cast<int>(r.y1 - iy); y += 2)
      for (int x = static_cast<int>(r.x0 + ix); x < static_cast<int>(r.x1 - ix); x += 2)
        if (x >= 0 && y >= 0 && x < image.width && y < image.height && seen(image.At(x, image.height - 1 - y))) ++count;
    return count;
  }
  static bool White(Color32 c) { return c.r > 220 && c.g > 220 && c.b > 220; }
  // Green must lead both other channels by more than 40, so white and grey do not count however
  // bright they are.
  static bool Green(Color32 c) { return c.g > 140 && c.g > c.r + 40 && c.g > c.b + 40; }
  static bool Gold(Color32 c) { return c.r > 200 && c.g > 160 && c.b < 120; }
  // This range shares some colours with Gold: (230, 180, 60) passes both, while (230, 150, 50) is
  // orange only because its green is not above 160.
  static bool Orange(Color32 c) { return c.r > 200 && c.g > 110 && c.g < 200 && c.b < 90; }

  std::filesystem::path dataFolder;
  testing_support::FakePlatform platform;
  engine::ScriptedInputSource input;
  std::unique_ptr<engine::Application> app;
  std::unique_ptr<engine::Scene> scene;
  UiController* ui = nullptr;
  int shadowMapSize = 0;
};

TEST_P(ScreensScreenshots, StartAndLost) {
  StartGame(4);
  const StartScreen& start = *ui->StartScreen;
  const PixelBuffer startShot = Shot("start");
  ExpectLaidOut("start",
                {start.GemAmount.get(), start.Protect.get(), start.Desc.get(), start.LeftArrow.get(),
                 start.RightArrow.get(), ui->LevelProgressUiPlay.get(), ui->SettingsButton.get()},
                {start.TutorialHand.get()});
  EXPECT_GT(PixelsIn(startShot, *start.Protect, White), 10) << "the protect caption is seen";

  Touch();
  // The ball dies where it is along the track. Touch has already made sure that the level is being
  // played.
  game().Died({0, 0, game().BallZ()});
  RealSeconds(3.6);  // faded in, "No Thanks" is up, the countdown is at 3
  const LostScreen& lost = *ui->LostScreen;
  // Stops the test before the shot if the wait ended on another number, since the picture would
  // then show a different moment.
  ASSERT_EQ(lost.WatchVideoProgressText->text, "3");
  const PixelBuffer lostShot = Shot("lost_countdown");
  ExpectLaidOut("lost", {lost.LevelText.get(), lost.WatchVideoProgress.get(), lost.WatchVideoButton.get(),
                         lost.RestartButton.get(), ui->LevelProgressUiLost.get()});
  EXPECT_GT(PixelsIn(lostShot, *lost.WatchVideoButton, Green), 40) << "the continue button is seen";
  EXPECT_GT(PixelsIn(lostShot, *lost.WatchVideoProgressText, White), 10) << "the countdown number is seen";
  // Green is left open, so both white and pink pixels count.
  EXPECT_GT(PixelsIn(lostShot, *lost.RestartButton, [](Color32 c) { return c.r > 180 && c.b > 180; }), 10)
      << "\"No Thanks\" is seen";
}

TEST_P(ScreensScreenshots, EachWonState) {
  StartGame(4);
  Touch();
  game().Won();
  RealSeconds(0.3);
  WonScreen& won = *ui->WonScreen;
  const PixelBuffer normal = Shot("won_normal");
  ExpectLaidOut("won normal", {won.LevelText.get(), won.CelebrationText.get(), won.TapToContinueButton.get(),
                               ui->LevelProgressUiPlay.get()});
  EXPECT_GT(PixelsIn(normal, *won.CelebrationText, Gold), 20) << "the praise is seen";

  // A skin of the catalogue for each quest a level can pay, shown as the skin catalogue shows it.
  auto skinWithQuest = [](QuestType type) -> const SkinData* {
    for (const auto& skin : SkinManager::instance->skinList)
      if (skin->questData && skin->questData->type == type) return skin.get();
    return nullptr;
  };
  ASSERT_NE(SkinManager::instance, nullptr);
  RewardSkinView& view = *won.RewardSkinView;
  const auto* title = won.RewardViewGroup->Find("Title")->gameObject().GetComponent<engine::TextLabel>();
  struct SkinShot {
    QuestType quest;
    const char* moment;
    WinScreenState state;
  };
  // The two cases differ in the skin's quest alone. DecideWinScreenState gets true both times, so
  // the quest is what leads to SkinUnlocked or RewardedSkin.
  for (const SkinShot& c : {SkinShot{QuestType::ReachLevel, "won_skin_unlocked", WinScreenState::SkinUnlocked},
                            SkinShot{QuestType::RewardedVideo, "won_rewarded_skin", WinScreenState::RewardedSkin}}) {
    SCOPED_TRACE(c.moment);
    const SkinData* skin = skinWithQuest(c.quest);
    ASSERT_NE(skin, nullptr);
    view.gameObject().SetActive(false);
    view.gameObject().SetActive(true);
    // The view gets its skin before the state is decided. The state is then checked before Render,
    // so a wrong choice fails here and not as a puzzling layout error.
    view.Init(skin);
    won.DecideWinScreenState(true);
    ASSERT_EQ(won.state, c.state);
    won.Render(won.state);
    RealSeconds(0.6);  // the preview's pop-in
    const PixelBuffer shot = Shot(c.moment);
    ExpectLaidOut(c.moment, {won.LevelText.get(), title, view.backgroundImage.get(), won.skinButton.get(),
                             won.TapToContinueButton.get(), ui->LevelProgressUiPlay.get()});
    EXPECT_GT(PixelsIn(shot, *title, Gold), 20) << "the new-skin title is seen";
    EXPECT_GT(PixelsIn(shot, *won.skinButton, Orange), 40) << "the skin button is seen";
  }
  // Clears the skin left by the last case before the bonus state is set up.
  view.data = nullptr;

  // Level -2 is current while Init picks the state, which has to come out as Bonus. Level 6 is set
  // before the next frame runs, so the shot is drawn with that as the current level.
  game().SetCurrentLevel(-2);
  game().PlayerManager->SetCollectedGem(40);
  won.Init(-2);
  game().SetCurrentLevel(6);
  RealSeconds(0.1);
  ASSERT_EQ(won.state, WinScreenState::Bonus);
  const PixelBuffer bonus = Shot("won_bonus");
  ExpectLaidOut("won bonus",
                {won.LevelText.get(), won.CelebrationText.get(), won.collectedGemText.get(),
                 won.multiplyWithRewardedButton.get(), won.TapToContinueButton.get(), ui->LevelProgressUiPlay.get()});
  EXPECT_GT(PixelsIn(bonus, *won.multiplyWithRewardedButton, Green), 40) << "the triple-gems button is seen";
  EXPECT_GT(PixelsIn(bonus, *won.collectedGemText, White), 10) << "the collected gems are seen";
}

// Both tests run at each size. Two portrait shapes share the width 360 but differ in height, and
// the third lies on its side.
INSTANTIATE_TEST_SUITE_P(Small, ScreensScreenshots,
                         ::testing::Values(ShotSize{360, 640, "portrait"}, ShotSize{360, 800, "tall"},
                                           ShotSize{640, 360, "landscape"}),
                         ShotName);
// The sizes a person looks at; slow, so run by hand with --gtest_also_run_disabled_tests.
INSTANTIATE_TEST_SUITE_P(DISABLED_Full, ScreensScreenshots,
                         ::testing::Values(ShotSize{720, 1280, "720x1280"}, ShotSize{1080, 1920, "1080x1920"},
                                           ShotSize{1080, 2400, "1080x2400"}, ShotSize{1280, 720, "1280x720"}),
                         ShotName);
