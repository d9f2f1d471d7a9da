// The game scene drawn offscreen with skins saved by an earlier run: the hole wears its swirl and
// the ball its pattern. The shot goes to build/screenshots/ and is checked at points of the hole
// and the ball.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/data_folder.hpp"
#include "engine/input/input_source.hpp"
#include "engine/math/mathf.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/image_io.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/surface_cutout.hpp"
#include "engine/runtime/attach_engine_systems.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/black_hole/black_hole.hpp"
#include "game/character/protect_ball.hpp"
#include "game/game_flow/game_controller.hpp"
#include "game/game_scene/game_scene.hpp"
#include "game/game_scene/game_scene_components.hpp"
#include "game/level/level.hpp"
#include "offscreen_game_fixture.hpp"

using engine::Color32;
using engine::PixelBuffer;
using engine::Vector3;

namespace {

bool Reddish(Color32 c) { return c.r > 90 && c.r > 2 * c.g && c.r > 2 * c.b; }
// Clearly coloured, as no part of a white ball under the scene's light is.
bool Saturated(Color32 c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 90; }

class SkinsWornScreenshots : public testing_support::OffscreenGameTest {
 protected:
  void SetUp() override { OpenWindow("pluxo_skins_worn", 270, 480); }
  void Seconds(double seconds) {
    const double end = scene->time.unscaledTime + seconds;
    while (scene->time.unscaledTime < end) ASSERT_TRUE(app->RunOneFrame(*scene));
  }
  Color32 PixelAt(const PixelBuffer& image, Vector3 world) const {
    const Vector3 s = engine::Camera::MainOf(*scene)->WorldToScreenPoint(world);
    const int x = std::clamp(static_cast<int>(s.x), 0, image.width - 1);
    const int y = std::clamp(static_cast<int>(s.y), 0, image.height - 1);
    return image.At(x, image.height - 1 - y);
  }
  // How many of `count` points on a circle of `radius` about `centre` (in the ground's plane,
  // or facing the camera for the ball) pass `test`.
  template <class Test>
  int PointsOnCircle(const PixelBuffer& image, Vector3 centre, float radius, bool upright, int count, Test test) const {
    int passing = 0;
    for (int i = 0; i < count; ++i) {
      const float a = static_cast<float>(i) * 2 * engine::Mathf::PI / static_cast<float>(count);
      const Vector3 offset = upright ? Vector3{std::cos(a) * radius, std::sin(a) * radius, 0}
                                     : Vector3{std::cos(a) * radius, 0, std::sin(a) * radius};
      passing += test(PixelAt(image, centre + offset)) ? 1 : 0;
    }
    return passing;
  }
};

TEST_F(SkinsWornScreenshots, TheSavedHoleAndBallSkinsAreDrawn) {
  struct Case {
    const char* hole;
    const char* ball;
    bool coloured;
  };
  for (const Case& c : {Case{"Classic", "Pearl", false}, Case{"Lava", "Beach", true}}) {
    SCOPED_TRACE(c.hole);
    engine::Prefs::SetString("CURRENT_HOLE_SKIN", c.hole);
    engine::Prefs::SetString("CURRENT_BALL_SKIN", c.ball);
    StartGame();
    Seconds(4.5);  // past the loading overlay
    const PixelBuffer image = Shot(std::string("skins_worn_") + c.hole);

    const pluxo::Level& level = *pluxo::GameController::Instance->Level;
    const auto* cutout = level.BlackHole->gameObject().GetComponentInChildren<engine::SurfaceCutout>();
    ASSERT_NE(cutout, nullptr);
    const int red =
        PointsOnCircle(image, cutout->transform().position(), cutout->worldRadius() * 0.8f, false, 24, Reddish);
    // The ball's visual, wherever its waiting bounce has taken it; its radius is 0.07.
    const auto* visual = level.ProtectBall->gameObject().GetComponentInChildren<engine::MeshRenderer>();
    ASSERT_NE(visual, nullptr);
    const Vector3 ball = visual->transform().position();
    // Dense rings, since the gores facing the camera depend on how the ball has rolled.
    int colouredBall = 0;
    for (float radius : {0.01f, 0.02f, 0.03f, 0.04f, 0.05f})
      colouredBall += PointsOnCircle(image, ball, radius, true, 32, Saturated);
    if (c.coloured) {
      EXPECT_GE(red, 4) << "the lava swirl shows round the hole's dark heart";
      EXPECT_GE(colouredBall, 8) << "the beach ball's coloured gores show";
    } else {
      EXPECT_EQ(red, 0) << "the classic swirl is purple";
      EXPECT_EQ(colouredBall, 0) << "the pearl ball is white";
    }
    scene.reset();
  }
}

}  // namespace
