// The play screen's progress display in the real game scene, at the phone and tablet sizes a
// player holds: its three layouts (classic bar, stage circles, bonus gem bar) laid out on screen
// inside the safe margins and clear of the settings button, and drawn where they are laid out.
// The drawn shots go to build/screenshots/ for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/data_folder.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_source.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/image_io.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/runtime/attach_engine_systems.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "fake_analytics_backends.hpp"
#include "game/black_hole/black_hole.hpp"
#include "game/black_hole/fever.hpp"
#include "game/game_flow/game_controller.hpp"
#include "game/game_scene/game_scene.hpp"
#include "game/level/level.hpp"
#include "game/ui/level_progress_ui.hpp"
#include "game/ui/loading_ui.hpp"
#include "game/ui/ui_controller.hpp"

using namespace pluxo;
using engine::Color32;
using engine::PixelBuffer;
using engine::Rect;

namespace {

struct ShotSize {
  int width, height;
  const char* name;
};

std::string ShotName(const ::testing::TestParamInfo<ShotSize>& shot) { return shot.param.name; }

// The layouts, each reached as the game reaches it: the level number and whether staged levels
// are on (the "staged_levels_2" experiment).
struct Layout {
  const char* name;
  int level;
  bool staged;
  const char* container;
};
constexpr Layout Layouts[] = {
    {"classic", 0, false, "Legacy"}, {"stages", 4, true, "Stages"}, {"bonus", -1, false, "Bonus"}};

// Where nothing of the display may be: the sides (2 % of the width), the status bar and camera
// cut-out at the top (4 % of the height).
Rect SafeArea(float width, float height) {
  const float side = 0.02f * width, top = 0.04f * height;
  return {side, 0, width - 2 * side, height - top};
}

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.xMin() >= outer.xMin() - 0.5f && inner.xMax() <= outer.xMax() + 0.5f &&
         inner.yMin() >= outer.yMin() - 0.5f && inner.yMax() <= outer.yMax() + 0.5f;
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

// A rectangle's screen pixels (origin lower-left), from its world corners under the canvas.
Rect ScreenRect(const engine::RectTransform& rt) {
  engine::Vector3 c[4];
  rt.GetWorldCorners(c);
  const float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
  const float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
  return {x0, y0, x1 - x0, y1 - y0};
}

engine::SceneObject* FindPath(engine::SceneObject& root, const std::string& path) {
  engine::Transform* at = &root.transform();
  size_t start = 0;
  while (at && start < path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    at = at->Find(path.substr(start, end - start));
    start = end + 1;
  }
  return at ? &at->gameObject() : nullptr;
}

int Brightness(Color32 c) { return c.r + c.g + c.b; }

int Distance(Color32 a, Color32 b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

}  // namespace

class PlayScreenProgress : public ::testing::TestWithParam<ShotSize> {
 protected:
  void TearDown() override {
    scene.reset();
    app.reset();
    engine::Input::Reset();
    engine::Prefs::Close();
    std::filesystem::remove_all(dataFolder);
  }

  // The game scene at the shot's size, its first level waiting for a touch, and the play screen's
  // display showing `layout`. False when no context could be made (only drawn runs need one).
  bool Start(const Layout& layout, engine::RunMode mode) {
    dataFolder = std::filesystem::temp_directory_path() / ("pluxo_play_screen_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataFolder);
    EXPECT_TRUE(engine::DataFolder::Use(dataFolder));
    EXPECT_TRUE(engine::Prefs::OpenInDataFolder());
    engine::Prefs::SetInt(GameController::RatedOncePrefKey, 1);
    engine::Prefs::SetInt("pb_20190823_staged_levels2", layout.staged ? 1 : 0);
    engine::Prefs::SetInt(GameController::LevelPrefKey, layout.level);
    platform.b->initialized = true;
    engine::ApplicationSettings settings;
    settings.mode = mode;
    settings.window.width = GetParam().width;
    settings.window.height = GetParam().height;
    app = std::make_unique<engine::Application>(settings);
    if (!app->Open()) return false;
    scene = std::make_unique<engine::Scene>();
    engine::AttachEngineSystems(*scene, *app, {&input, true});
    if (!StartGameScene(*scene)) return false;
    game = GameController::Instance;
    auto* ui = scene->FindObjectOfType<UiController>();
    if (!ui) return false;
    canvas = &ui->gameObject();
    // The first frame runs the components' first calls, which put up the loading overlay; a shot
    // of the display does not wait the 4 s it stays.
    if (!app->RunOneFrame(*scene)) return false;
    if (auto* loading = game->LoadingUI.get()) loading->gameObject().SetActive(false);
    display = FindPath(*canvas, "LevelProgressPlay")->GetComponent<LevelProgressUI>();
    if (!display) return false;
    display->UpdateLevel(game->CurrentLevel(), 0, false);
    display->UpdateProgress(0.5f, false);
    return app->RunOneFrame(*scene);
  }

  std::vector<std::pair<std::string, Rect>> VisibleRects() const {
    std::vector<std::pair<std::string, Rect>> out;
    for (engine::Graphic* g : display->gameObject().GetComponentsInChildren<engine::Graphic>())
      if (auto* rt = g->rectTransform()) out.emplace_back(g->gameObject().name, ScreenRect(*rt));
    return out;
  }

  PixelBuffer Shot(const std::string& moment) {
    PixelBuffer image = app->window()->ReadPixels();
    std::filesystem::create_directories("build/screenshots");
    const std::string path = "build/screenshots/play_" + moment + "_" + GetParam().name + ".png";
    EXPECT_TRUE(engine::WritePng(image, path)) << path;
    return image;
  }
  // The pixel at a point of the screen (origin lower-left, as the canvas's world space).
  static Color32 At(const PixelBuffer& image, float x, float y) {
    return image.At(static_cast<int>(x), image.height - 1 - static_cast<int>(y));
  }

  std::filesystem::path dataFolder;
  testing_support::FakePlatform platform;
  engine::ScriptedInputSource input;
  std::unique_ptr<engine::Application> app;
  std::unique_ptr<engine::Scene> scene;
  GameController* game = nullptr;
  engine::SceneObject* canvas = nullptr;
  LevelProgressUI* display = nullptr;
};

TEST_P(PlayScreenProgress, EachLayoutIsOnScreenInsideTheSafeMarginsAndClearOfTheSettingsButton) {
  const auto w = static_cast<float>(GetParam().width), h = static_cast<float>(GetParam().height);
  for (const Layout& layout : Layouts) {
    SCOPED_TRACE(layout.name);
    ASSERT_TRUE(Start(layout, engine::RunMode::Headless));
    ASSERT_EQ(game->GameState(), State::WaitingToStart);
    ASSERT_TRUE(FindPath(display->gameObject(), layout.container)->activeInHierarchy());
    engine::SceneObject* settings = FindPath(*canvas, "StartScreen/Screen/SettingsMenu/SettingsButton");
    ASSERT_NE(settings, nullptr);
    const Rect button = ScreenRect(*settings->GetComponent<engine::RectTransform>());
    const auto rects = VisibleRects();
    EXPECT_GE(rects.size(), 4u) << "the layout's bar, its ends or circles and its labels";
    for (const auto& [name, r] : rects) {
      EXPECT_GT(r.width, 4) << name;
      EXPECT_TRUE(Inside(r, SafeArea(w, h)))
          << name << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height;
      EXPECT_FALSE(Overlap(r, button)) << name << " covers the settings button";
    }
    TearDown();
  }
}

// Drawn, the shots a person looks at: slower, so the two largest sizes run by hand
// (--gtest_also_run_disabled_tests).
class PlayScreenShots : public PlayScreenProgress {};

// Drawn: the classic bar half full, the stage circles of level 5 and the bonus gem bar, each
// checked where the layout put it (the bar's filled half bright, its empty half dim).
TEST_P(PlayScreenShots, EachLayoutIsDrawnWhereItIsLaidOut) {
  for (const Layout& layout : Layouts) {
    SCOPED_TRACE(layout.name);
    if (!Start(layout, engine::RunMode::Offscreen)) GTEST_SKIP() << "no offscreen OpenGL 3.3 context";
    const PixelBuffer image = Shot(layout.name);
    const char* bar = layout.level < 0 ? "Bonus/Bar/Fill" : layout.staged ? "Stages/Circle1/Fill" : "Legacy/Bar/Fill";
    const Rect r = ScreenRect(*FindPath(display->gameObject(), bar)->GetComponent<engine::RectTransform>());
    if (layout.staged) {
      // Circle 0 is full, circle 1 half swept from the top, clockwise: its right side is lit.
      const Rect first =
          ScreenRect(*FindPath(display->gameObject(), "Stages/Circle0/Fill")->GetComponent<engine::RectTransform>());
      EXPECT_GT(Brightness(At(image, first.center().x, first.center().y)), 600) << "the passed circle is full";
      EXPECT_GT(Brightness(At(image, r.x + r.width * 0.75f, r.center().y)), 600);
      EXPECT_LT(Brightness(At(image, r.x + r.width * 0.25f, r.center().y)), 600);
    } else {
      // Whatever the track behind shows through the bar's empty half, its filled half has the
      // fill's own colour.
      const Color32 tint =
          Color32::FromColor(FindPath(display->gameObject(), bar)->GetComponent<engine::Image>()->color);
      const Color32 filled = At(image, r.x + r.width * 0.25f, r.center().y);
      const Color32 empty = At(image, r.x + r.width * 0.75f, r.center().y);
      EXPECT_GT(Distance(empty, tint), Distance(filled, tint) + 120) << "half the bar is filled";
    }
    TearDown();
  }
}

TEST_P(PlayScreenShots, FeverIsDrawnBelowTheDisplay) {
  if (!Start(Layouts[0], engine::RunMode::Offscreen)) GTEST_SKIP() << "no offscreen OpenGL 3.3 context";
  game->OnTouchDown();
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(app->RunOneFrame(*scene));
  ASSERT_EQ(game->GameState(), State::Playing);
  game->Level->BlackHole->Fever->StartFever();
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(app->RunOneFrame(*scene));
  Shot("fever");
  engine::SceneObject* feverBar = FindPath(*canvas, "PlayScreen/FeverBar");
  ASSERT_NE(feverBar, nullptr);
  const Rect fever = ScreenRect(*feverBar->GetComponent<engine::RectTransform>());
  for (const auto& [name, r] : VisibleRects()) EXPECT_FALSE(Overlap(r, fever)) << name << " covers the fever bar";
}

INSTANTIATE_TEST_SUITE_P(Screens, PlayScreenProgress,
                         ::testing::Values(ShotSize{1080, 1920, "1080x1920"}, ShotSize{720, 1280, "720x1280"},
                                           ShotSize{1080, 2400, "1080x2400"}, ShotSize{1280, 720, "1280x720"}),
                         ShotName);
INSTANTIATE_TEST_SUITE_P(Screens, PlayScreenShots,
                         ::testing::Values(ShotSize{720, 1280, "720x1280"}, ShotSize{1280, 720, "1280x720"}), ShotName);
INSTANTIATE_TEST_SUITE_P(DISABLED_Full, PlayScreenShots,
                         ::testing::Values(ShotSize{1080, 1920, "1080x1920"}, ShotSize{1080, 2400, "1080x2400"}),
                         ShotName);
