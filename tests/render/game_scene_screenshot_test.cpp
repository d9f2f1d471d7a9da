// The real game scene drawn offscreen at the moments a player remembers: the start, a level
// in play, fever, a death and a win. Each shot is written to build/screenshots/ and checked
// for what a person would see there.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/data_folder.hpp"
#include "engine/core/random.hpp"
#include "engine/input/input_source.hpp"
#include "engine/math/mathf.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/image_io.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/surface_cutout.hpp"
#include "engine/runtime/attach_engine_systems.hpp"
#include "engine/scene/scene.hpp"
#include "fake_analytics_backends.hpp"
#include "game/autoplay/autoplay_game.hpp"
#include "game/autoplay/autoplay_session.hpp"
#include "game/black_hole/black_hole.hpp"
#include "game/black_hole/fever.hpp"
#include "game/character/protect_ball.hpp"
#include "game/game_flow/game_controller.hpp"
#include "game/game_scene/game_scene.hpp"
#include "game/game_scene/game_scene_components.hpp"
#include "game/level/level.hpp"

using namespace pluxo;
using engine::Color32;
using engine::PixelBuffer;
using engine::Vector3;

namespace {

struct ShotSize {
  int width, height;
  const char* name;
};

int Brightness(Color32 c) { return c.r + c.g + c.b; }

// How many distinct colours (coarsely binned) an image holds: a blank or flat image has few.
int ColourCount(const PixelBuffer& image) {
  std::vector<bool> seen(4096);
  int count = 0;
  for (int y = 0; y < image.height; y += 3)
    for (int x = 0; x < image.width; x += 3) {
      const Color32 c = image.At(x, y);
      const size_t bin = static_cast<size_t>((c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4));
      if (!seen[bin]) seen[bin] = true, ++count;
    }
  return count;
}

std::string ShotName(const ::testing::TestParamInfo<ShotSize>& shot) { return shot.param.name; }

}  // namespace

// The game scene in an offscreen context, played by the built-in player (or by one who only
// touches to start), frame by frame as the game runs.
class GameSceneScreenshots : public ::testing::TestWithParam<ShotSize> {
 protected:
  void SetUp() override {
    dataFolder = std::filesystem::temp_directory_path() / ("pluxo_game_shots_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataFolder);
    ASSERT_TRUE(engine::DataFolder::Use(dataFolder));
    engine::Prefs::DeleteAll();
    platform.b->initialized = true;
    engine::ApplicationSettings settings;
    settings.mode = engine::RunMode::Offscreen;
    settings.window.width = GetParam().width;
    settings.window.height = GetParam().height;
    app = std::make_unique<engine::Application>(settings);
    if (!app->Open()) GTEST_SKIP() << "No offscreen OpenGL 3.3 context could be created; screenshot test not run";
    std::filesystem::create_directories("build/screenshots");
    shadowMapSize = engine::RenderSettings::shadowMapSize;
    if (GetParam().width < 1000) engine::RenderSettings::shadowMapSize = 1024;  // small shots, quicker frames
  }
  void TearDown() override {
    session.reset();
    scene.reset();
    app.reset();
    engine::RenderSettings::shadowMapSize = shadowMapSize;
    engine::Prefs::DeleteAll();
    std::filesystem::remove_all(dataFolder);
  }

  void StartGame(int level, bool idle) {
    SessionSettings settings;
    settings.idle = idle;
    settings.levels = {level, level};
    settings.frameSeconds = app->settings().fixedFrameSeconds;
    engine::Random::InitState(settings.seed);
    AutoplaySession::PrepareGame(settings);
    RegisterGameSceneComponents();
    scene = std::make_unique<engine::Scene>();
    engine::AttachEngineSystems(*scene, *app, {&input, true});
    ASSERT_TRUE(StartGameScene(*scene));
    session = std::make_unique<AutoplaySession>(*scene, input, settings);
  }

  // Runs frames until `done` holds after one (true), or the frame limit (false).
  // With `play` off the player is not asked for its move (nothing touches the screen).
  bool RunUntil(const std::function<bool()>& done, bool play = true, int frameLimit = 6000) {
    for (int i = 0; i < frameLimit; ++i) {
      if (play) session->AfterFrame(0);
      if (!app->RunOneFrame(*scene)) return false;
      if (done()) return true;
    }
    return false;
  }
  bool RunFor(double gameSeconds, bool play = true) {
    const double end = scene->time.time + gameSeconds;
    return RunUntil([&] { return scene->time.time >= end; }, play);
  }
  // Real time, which a death's slow motion does not stretch.
  bool RunForUnscaled(double seconds, bool play = true) {
    const double end = scene->time.unscaledTime + seconds;
    return RunUntil([&] { return scene->time.unscaledTime >= end; }, play);
  }

  PixelBuffer Shot(const std::string& moment) {
    PixelBuffer image = app->window()->ReadPixels();
    const std::string path = "build/screenshots/game_" + moment + "_" + GetParam().name + ".png";
    EXPECT_TRUE(engine::WritePng(image, path)) << path;
    return image;
  }

  GameController& game() const { return *GameController::Instance; }
  Level& level() const { return *game().Level; }
  const engine::Camera& camera() const { return *engine::Camera::MainOf(*scene); }

  bool OnScreen(const PixelBuffer& image, Vector3 world) const {
    const Vector3 s = camera().WorldToScreenPoint(world);
    return s.z > 0 && s.x >= 0 && s.y >= 0 && s.x < static_cast<float>(image.width) &&
           s.y < static_cast<float>(image.height);
  }
  Color32 PixelAt(const PixelBuffer& image, Vector3 world) const {
    const Vector3 s = camera().WorldToScreenPoint(world);
    return image.At(static_cast<int>(s.x), image.height - 1 - static_cast<int>(s.y));
  }

  // Of nine points spread over the hole's opening (its centre and eight around it, halfway to
  // the rim), how many read dark: the inside of the hole, not the track or a bit over it.
  int DarkPointsInOpening(const PixelBuffer& image) const {
    const auto* cutout = level().BlackHole->gameObject().GetComponentInChildren<engine::SurfaceCutout>();
    EXPECT_NE(cutout, nullptr) << "the hole cuts an opening into the track";
    if (!cutout) return 0;
    const Vector3 centre = cutout->transform().position();
    const float r = cutout->worldRadius() * 0.5f;
    int dark = 0;
    for (int i = 0; i < 9; ++i) {
      const float a = static_cast<float>(i) * engine::Mathf::PI * 0.25f;
      const Vector3 p = i == 8 ? centre : centre + Vector3{std::cos(a) * r, 0, std::sin(a) * r};
      if (OnScreen(image, p) && Brightness(PixelAt(image, p)) < 90) ++dark;
    }
    return dark;
  }

  // What a person sees of the hole and the character in every shot of play. Bits may lie over
  // the opening in play (they are on their way down), but never all of it.
  void ExpectHoleAndCharacter(const PixelBuffer& image, const std::string& moment, int darkPoints) {
    EXPECT_GT(ColourCount(image), 40) << moment << ": a whole scene, not a blank or flat image";
    EXPECT_GE(DarkPointsInOpening(image), darkPoints) << moment << ": the hole's opening is dark";
    const Vector3 ball = level().ProtectBall->transform().position();
    EXPECT_GT(Brightness(PixelAt(image, ball)), 450) << moment << ": the white ball is seen";
  }

  std::filesystem::path dataFolder;
  testing_support::FakePlatform platform;
  engine::ScriptedInputSource input;
  std::unique_ptr<engine::Application> app;
  std::unique_ptr<engine::Scene> scene;
  std::unique_ptr<AutoplaySession> session;
  int shadowMapSize = 0;
};

TEST_P(GameSceneScreenshots, StartAndPlay) {
  StartGame(0, /*idle=*/false);
  // The loading overlay lifts after 4 s; the level waits for its first touch.
  ASSERT_TRUE(RunFor(4.5, /*play=*/false));
  ASSERT_EQ(game().GameState(), State::WaitingToStart);
  ExpectHoleAndCharacter(Shot("start"), "start", /*darkPoints=*/9);

  ASSERT_TRUE(RunUntil([&] { return game().GameState() == State::Playing; }));
  ASSERT_TRUE(RunFor(5));  // through the level number, into the first piece
  ASSERT_EQ(game().GameState(), State::Playing);
  ExpectHoleAndCharacter(Shot("play"), "in play", /*darkPoints=*/1);
}

TEST_P(GameSceneScreenshots, Death) {
  StartGame(0, /*idle=*/true);
  ASSERT_TRUE(RunUntil([&] { return game().GameState() == State::Dead; }));
  // The white flash has faded under the slow motion; the camera has moved towards the broken
  // character.
  ASSERT_TRUE(RunForUnscaled(3.5, /*play=*/false));  // the player would tap the lost screen away
  const PixelBuffer dead = Shot("death");
  EXPECT_GT(ColourCount(dead), 40);
  EXPECT_GE(DarkPointsInOpening(dead), 5) << "the hole stays open";
}

// Whole levels: slow, so run by hand with --gtest_also_run_disabled_tests.
TEST_P(GameSceneScreenshots, DISABLED_FeverAndWin) {
  StartGame(2, /*idle=*/false);
  ASSERT_TRUE(RunUntil([&] { return level().BlackHole->Fever->IsInFever; }));
  ASSERT_TRUE(RunFor(1));  // the hole has grown to its fever size
  ASSERT_TRUE(level().BlackHole->Fever->IsInFever);
  ExpectHoleAndCharacter(Shot("fever"), "fever", /*darkPoints=*/1);

  ASSERT_TRUE(RunUntil([&] { return game().GameState() != State::Playing; }));
  ASSERT_EQ(game().GameState(), State::Won);
  ASSERT_TRUE(RunFor(1));  // the confetti is up
  const PixelBuffer won = Shot("won");
  EXPECT_GT(ColourCount(won), 40);
  EXPECT_GT(Brightness(PixelAt(won, level().ProtectBall->transform().position())), 450) << "the ball after the finish";
}

INSTANTIATE_TEST_SUITE_P(Small, GameSceneScreenshots,
                         ::testing::Values(ShotSize{270, 480, "portrait"}, ShotSize{480, 270, "landscape"}), ShotName);
// The sizes a person looks at; slow, so run by hand with --gtest_also_run_disabled_tests.
INSTANTIATE_TEST_SUITE_P(DISABLED_Full, GameSceneScreenshots,
                         ::testing::Values(ShotSize{1080, 1920, "portrait_full"},
                                           ShotSize{1920, 1080, "landscape_full"}),
                         ShotName);
