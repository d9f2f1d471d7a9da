/*
 * Runs the camera shake on a small scene with a pitched camera and a flash sprite as its child.
 * Build sets the fields and lets one frame pass so that Start can store them as defaults; a test
 * then calls ShakeIt or ShakeCamera and steps the scene. Most timing checks count the frames in
 * which the camera's rotation changed, so they depend on the frame rate and on how fast the shake
 * decays. The template test at the end stands apart and makes its own scene.
 */
#include "game/black_hole/camera_shake.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_database.hpp"
#include "engine/assets/object_template.hpp"
#include "engine/core/random.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/render/register_render_components.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tween/tween_manager.hpp"
#include "scene_fixture.hpp"

namespace {

using pluxo::CameraShake;

class CameraShakeTest : public testing_support::SceneTest {
 protected:
  CameraShake* shake = nullptr;
  engine::SpriteRenderer* flash = nullptr;
  engine::SceneObject* camera = nullptr;

  // The fields are filled in before the frame at the end, because Start copies amount, duration
  // and pitch from them. The fixed random seed makes the wobble the same on each run, which the
  // exact frame counts rely on.
  void Build(float amount, float duration, bool smooth = false, bool debugMode = false) {
    engine::Random::InitState(7);
    scene.AddSystem<engine::TweenManager>();
    scene.BeginConstruction();
    camera = &scene.CreateObject("Camera");
    camera->transform().SetLocalEulerAngles({30, 0, 0});
    auto& flashObject = scene.CreateObject("Flash");
    flashObject.transform().SetParent(&camera->transform(), false);
    flash = &flashObject.AddComponent<engine::SpriteRenderer>();
    // The flash starts hidden, so a test that finds it active knows that the shake has shown it.
    flashObject.SetActive(false);
    shake = &camera->AddComponent<CameraShake>();
    shake->Flash = flash;
    shake->shakeAmount = amount;
    shake->shakeDuration = duration;
    shake->smooth = smooth;
    shake->debugMode = debugMode;
    scene.EndConstruction();
    Frames(1);  // Start
  }

  // Frames until the shake ends, counting those in which the camera turned.
  int FramesThatMoveTheCamera(int limit = 500) {
    // A frame counts only if the rotation differs from the one before it, so the frame that merely
    // ends the shake adds nothing. The limit keeps a shake that never ends from hanging the test.
    int moved = 0;
    for (int i = 0; i < limit && shake->isRunning; ++i) {
      auto before = camera->transform().localRotation();
      Frames(1);
      if (!(camera->transform().localRotation() == before)) ++moved;
    }
    return moved;
  }
};

TEST_F(CameraShakeTest, StartKeepsTheSceneValuesAsDefaultsAndThePitch) {
  Build(4, 0.5f);
  EXPECT_FLOAT_EQ(shake->defaultShake, 4);
  EXPECT_FLOAT_EQ(shake->defaultDuration, 0.5f);
  EXPECT_NEAR(shake->cameraXRot, 30, 1e-3);
  EXPECT_FALSE(shake->isRunning);
}

TEST_F(CameraShakeTest, AtSixtyFramesPerSecondAHalfSecondShakeMovesTheCameraOnFortyOneFrames) {
  Build(4, 0.5f);
  int moved = 0;
  auto before = camera->transform().localRotation();
  shake->ShakeIt();
  // ShakeIt takes its first step at once, before any frame runs. That step is one of the 41, and
  // the frames that follow supply the other 40.
  if (!(camera->transform().localRotation() == before)) ++moved;
  moved += FramesThatMoveTheCamera();
  EXPECT_EQ(moved, 41);
  EXPECT_FALSE(shake->isRunning);
  EXPECT_LE(shake->shakeDuration, CameraShake::StopDuration);
}

TEST_F(CameraShakeTest, TheWobbleIsYawOnlyAtTheRestPitchAndShrinks) {
  Build(10, 0.5f);
  shake->ShakeIt();
  float firstAmount = shake->shakeAmount;
  Frames(5);
  auto euler = camera->transform().localEulerAngles();
  EXPECT_NEAR(euler.x, 30, 1e-2);
  // Euler angles may come back as 0 to 360, so a tiny negative roll reads as almost 360; 359.99
  // becomes -0.01 here. The yaw below is folded in the same way before its size is compared with
  // the starting amount of 10.
  EXPECT_NEAR(euler.z < 180 ? euler.z : euler.z - 360, 0, 1e-2);
  EXPECT_LT(shake->shakeAmount, firstAmount);
  float yaw = euler.y < 180 ? euler.y : euler.y - 360;
  EXPECT_LE(std::abs(yaw), 10.0f);
}

TEST_F(CameraShakeTest, AnAlreadySpentDurationFlashesAndHidesInTheFirstStepWithoutMovingTheCamera) {
  Build(4, 0.01f);
  auto before = camera->transform().localRotation();
  shake->ShakeIt();
  Frames(1);
  EXPECT_FALSE(flash->gameObject().activeSelf());
  EXPECT_FALSE(shake->isRunning);
  EXPECT_TRUE(camera->transform().localRotation() == before);
}

TEST_F(CameraShakeTest, TheFlashShowsWhiteAndFadesToHalfThenHides) {
  // With 0.5 the shake would be over after about 41 frames, or 0.68 s, which is before the second
  // check at 0.7 s.
  Build(4, 2.0f);
  shake->ShakeIt();
  EXPECT_TRUE(flash->gameObject().activeSelf());
  Seconds(0.3);
  EXPECT_GT(flash->color.a, 0.5f);
  EXPECT_LT(flash->color.a, 1.0f);
  Seconds(0.4);
  EXPECT_FALSE(flash->gameObject().activeSelf());
}

TEST_F(CameraShakeTest, ShakingDuringAShakeRestartsTheValuesInTheSameTask) {
  Build(4, 0.5f);
  shake->ShakeIt();
  Frames(10);
  ASSERT_TRUE(shake->isRunning);
  shake->ShakeIt();
  EXPECT_FLOAT_EQ(shake->shakeDuration, 0.5f);
  EXPECT_FLOAT_EQ(shake->startAmount, 4);
  // No extra one is added here: the second ShakeIt only resets the values, and the task already
  // running makes all 41 moves in the frames that follow.
  EXPECT_EQ(FramesThatMoveTheCamera(), 41);
}

TEST_F(CameraShakeTest, ShakeCameraAddsToTheCurrentValues) {
  Build(4, 0.5f);
  shake->ShakeCamera(1, 0.25f);
  EXPECT_FLOAT_EQ(shake->startAmount, 5);
  EXPECT_FLOAT_EQ(shake->startDuration, 0.75f);
}

TEST_F(CameraShakeTest, DebugModeShakesOnceWhenFirstRun) {
  // Build has already run the first frame, so the shake is under way before the test does
  // anything.
  Build(4, 0.5f, false, true);
  EXPECT_TRUE(shake->isRunning);
  EXPECT_FLOAT_EQ(shake->defaultShake, 4);  // the scene's values, read before the first decay
  EXPECT_FLOAT_EQ(shake->defaultDuration, 0.5f);
}

TEST_F(CameraShakeTest, SmoothEasesTowardsTheTarget) {
  Build(40, 0.5f, true);
  shake->ShakeIt();
  Frames(1);
  // One step of 5/60 towards a target at most 40 degrees away.
  auto angle = engine::Quaternion::Angle(camera->transform().localRotation(), engine::Quaternion::Euler(30, 0, 0));
  // 40 x 5/60 is about 3.3 degrees, and doubling it leaves room for a second step. Without easing,
  // the camera could jump up to the full 40.
  EXPECT_LE(angle, 40 * 5.0f / 60 * 2 + 1e-3);
}

// The shake decays on its own scene's clock, whichever scene was made last.
TEST_F(CameraShakeTest, ASecondSceneDoesNotStealTheShakesClock) {
  Build(4, 0.5f);
  // It has to be created after Build to be the newest scene, and it is never stepped, so its clock
  // stands still.
  engine::Scene other;
  shake->ShakeIt();
  EXPECT_EQ(FramesThatMoveTheCamera() + 1, 41);
  EXPECT_FALSE(shake->isRunning);
}

TEST_F(CameraShakeTest, DeactivatingTheCameraEndsTheShakeAndALaterOneMovesItAgain) {
  Build(4, 0.5f);
  shake->ShakeIt();
  Frames(5);
  // Deactivating must clear isRunning as well. If it stayed set, the later ShakeIt would only
  // reset the values of a task that no longer runs.
  camera->SetActive(false);
  EXPECT_FALSE(shake->isRunning);
  Frames(5);
  camera->SetActive(true);
  Frames(1);
  shake->ShakeIt();
  EXPECT_TRUE(shake->isRunning);
  EXPECT_EQ(FramesThatMoveTheCamera() + 1, 41);
  EXPECT_FALSE(shake->isRunning);
}

TEST_F(CameraShakeTest, WithoutAFlashTheShakeStillRuns) {
  Build(4, 0.5f);
  shake->Flash = nullptr;
  shake->ShakeIt();
  EXPECT_EQ(FramesThatMoveTheCamera() + 1, 41);
}

}  // namespace

namespace {

TEST(CameraShakeTemplate, SceneSetFieldsLoadFromATemplate) {
  engine::Scene scene;
  engine::RegisterRenderComponents();
  // The component types are registered before the template is instantiated, since the JSON names
  // them only as strings.
  pluxo::RegisterCameraShake();
  const engine::ObjectTemplate cameraTemplate("Test/Camera", nlohmann::json::parse(R"({
    "name": "Main Camera",
    "components": [{"type": "CameraShake", "Flash": {"ref": "Flash"}, "shakeAmount": 3.5, "shakeDuration": 0.4,
                    "smooth": true, "smoothAmount": 8, "debugMode": false}],
    "children": [{"name": "Flash", "components": [{"type": "SpriteRenderer"}]}]
  })"));
  auto* root = engine::AssetDatabase::Instance().Instantiate(cameraTemplate);
  ASSERT_NE(root, nullptr);
  auto* loaded = root->GetComponent<pluxo::CameraShake>();
  ASSERT_NE(loaded, nullptr);
  EXPECT_FLOAT_EQ(loaded->shakeAmount, 3.5f);
  EXPECT_FLOAT_EQ(loaded->shakeDuration, 0.4f);
  EXPECT_TRUE(loaded->smooth);
  EXPECT_FLOAT_EQ(loaded->smoothAmount, 8);
  // This is an ASSERT because the next line dereferences the reference.
  ASSERT_TRUE(loaded->Flash);
  EXPECT_EQ(loaded->Flash->gameObject().name, "Flash");
}

}  // namespace
