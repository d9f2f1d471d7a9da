/*
 * Tests the two ways to play clips on a tree of scene objects: Animator, which moves between the
 * states of a controller, and Animation, which plays clips by name. Clips reach their targets
 * through the child objects Body and Body/Arm, so the fixtures build that tree before any time
 * passes. Most checks call Advance with exact seconds and read the resulting transforms; those
 * that depend on the frame loop use Frames instead. Between the fixtures, clip parsing is tested
 * without a scene.
 */
#include <nlohmann/json.hpp>

#include "engine/anim/animation.hpp"
#include "engine/anim/animator.hpp"
#include "scene_fixture.hpp"

using namespace engine;
using testing_support::LogCapture;
using testing_support::SceneTest;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace

// A character with Body and Body/Arm, animated by the sample controller.
class AnimatorTest : public SceneTest {
 protected:
  void SetUp() override {
    root = &scene.CreateObject("Kid");
    body = &scene.CreateObject("Body", &root->transform());
    arm = &scene.CreateObject("Arm", &body->transform());
    arm->transform().SetLocalPosition({0.5f, 0, 0});
    // The children exist before the controller is set, so its clips can find their targets by
    // name.
    animator = &root->AddComponent<Animator>();
    animator->SetController(AnimatorController::Load("Animations/SampleController"));
    // Without a controller the tests would fail one by one for the same reason, so a failed load
    // ends them here.
    ASSERT_NE(animator->controller(), nullptr);
  }
  Vector3 bodyPosition() const { return body->transform().localPosition(); }

  SceneObject* root = nullptr;
  SceneObject* body = nullptr;
  SceneObject* arm = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndLoopsItsClip) {
  EXPECT_EQ(animator->currentStateName(), "Idle");
  struct Case {
    float seconds;
    float bodyY;
  };
  // The bob goes 0 -> 1 -> 0 over one second and repeats.
  for (Case c : {Case{0.25f, 0.5f}, Case{0.25f, 1.0f}, Case{0.5f, 0.0f}, Case{0.25f, 0.5f}, Case{1.0f, 0.5f}}) {
    animator->Advance(c.seconds);
    EXPECT_NEAR(bodyPosition().y, c.bodyY, 1e-3f) << "after " << c.seconds;
  }
  EXPECT_EQ(arm->transform().localPosition(), (Vector3{0.5f, 0, 0})) << "unkeyed properties stay";
}

TEST_F(AnimatorTest, RotationKeysTurnAFullCircle) {
  animator->Advance(0.25f);
  ExpectNear(arm->transform().localEulerAngles(), {0, 0, 90}, 0.05f);
  // The total is now 0.75 seconds of a one-second turn, so the angle is 270 and must not come back
  // as -90.
  animator->Advance(0.5f);
  ExpectNear(arm->transform().localEulerAngles(), {0, 0, 270}, 0.05f);
}

TEST_F(AnimatorTest, TriggerStartsItsStateOnTheNextUpdateWithItsSpeed) {
  animator->SetTrigger("StartRunning");
  EXPECT_EQ(animator->currentStateName(), "Idle") << "consumed by the next update";
  // The same update that takes the trigger also advances the new state: 0.125 seconds at speed 2
  // is 0.25 seconds of the clip, where the bob is at 0.5.
  animator->Advance(0.125f);
  EXPECT_EQ(animator->currentStateName(), "Run");
  EXPECT_NEAR(bodyPosition().y, 0.5f, 1e-3f) << "Run plays the bob at speed 2";
}

TEST_F(AnimatorTest, TriggerByHashMatchesTriggerByName) {
  animator->SetTrigger(Animator::StringToHash("StartWin"));
  // A step of zero seconds is enough to consume the trigger, so a state change does not depend on
  // time passing.
  animator->Advance(0);
  EXPECT_TRUE(animator->IsInState("Win"));
}

TEST_F(AnimatorTest, ClipThatDoesNotLoopHandsOverToItsNextState) {
  animator->SetTrigger("StartWin");
  animator->Advance(0.25f);
  EXPECT_EQ(animator->currentStateName(), "Win");
  EXPECT_NEAR(arm->transform().localScale().x, 1.5f, 1e-3f);
  // This step runs past the end of Win, and Idle takes over without another trigger.
  animator->Advance(0.5f);
  EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, PlayPosesAtOnce) {
  animator->Advance(0.3f);
  // No Advance follows either Play, so the pose must be written by Play itself. The second call
  // starts at 0.5, the top of the bob, where the height is 1.
  animator->Play("Idle");
  EXPECT_NEAR(bodyPosition().y, 0, 1e-4f);
  animator->Play("Idle", 0.5f);
  EXPECT_NEAR(bodyPosition().y, 1, 1e-4f);
}

TEST_F(AnimatorTest, DisabledAnimatorFreezesThePoseAndKeepsItsTrigger) {
  Frames(15);  // a quarter second
  float frozen = bodyPosition().y;
  EXPECT_NEAR(frozen, 0.5f, 0.02f);
  animator->SetEnabled(false);
  // Set while the animator is disabled, the trigger has to wait: 30 frames leave the state at
  // Idle, and the first frame after enabling moves it to Win.
  animator->SetTrigger("StartWin");
  Frames(30);
  EXPECT_EQ(bodyPosition().y, frozen);
  EXPECT_EQ(animator->currentStateName(), "Idle");
  animator->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(animator->currentStateName(), "Win");
}

TEST_F(AnimatorTest, UnknownTriggerOrStateIsLoggedAndChangesNothing) {
  LogCapture log;
  animator->SetTrigger("Jump");
  animator->Play("Fly");
  // A refused trigger must not stay pending either, so the state is checked after an update. The
  // two log lines are one for the trigger and one for the state.
  animator->Advance(0.1f);
  EXPECT_EQ(animator->currentStateName(), "Idle");
  EXPECT_EQ(log.Count("[Animator]"), 2u);
}

TEST_F(AnimatorTest, DestroyedChildIsSkipped) {
  scene.Destroy(*arm);
  Frames(1);  // the arm is gone at the end of this frame
  // Idle also turns the arm, as the rotation test shows, so playing it now has a curve without a
  // target. That curve must be passed over while Body still moves.
  animator->Play("Idle");
  animator->Advance(0.25f);
  EXPECT_NEAR(bodyPosition().y, 0.5f, 1e-3f);
}

// One malformed clip and the name of its test. The name becomes part of the generated test's name,
// so it may hold letters and digits but no spaces.
struct BadClip {
  const char* name;
  const char* json;
};

class AnimationClipErrors : public ::testing::TestWithParam<BadClip> {};

TEST_P(AnimationClipErrors, AreRefusedWithAReason) {
  std::string error;
  auto clip = AnimationClip::FromJson(nlohmann::json::parse(GetParam().json), "bad", error);
  EXPECT_EQ(clip, nullptr);
  EXPECT_FALSE(error.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimationClipErrors,
    ::testing::Values(BadClip{"NotAnObject", "[1, 2]"}, BadClip{"NoCurves", R"({"length": 1})"},
                      BadClip{"UnknownProperty",
                              R"({"curves": [{"property": "colour", "keys": [{"t": 0, "v": [0,0,0]}]}]})"},
                      BadClip{"NoKeys", R"({"curves": [{"property": "localScale", "keys": []}]})"},
                      BadClip{"KeyWithoutValue", R"({"curves": [{"property": "localScale", "keys": [{"t": 0}]}]})"},
                      BadClip{"NegativeLength", R"({"length": -1, "curves": []})"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(AnimationClipAssets, MissingOrMalformedClipLogsOneLine) {
  LogCapture log;
  EXPECT_EQ(AnimationClip::Load("Animations/NoSuchClip"), nullptr);
  EXPECT_EQ(log.Count("[Animation]"), 1u);
}

TEST(AnimationClipKeys, UnsortedKeysAreSortedAndLengthDefaultsToTheLastKey) {
  std::string error;
  auto clip = AnimationClip::FromJson(
      nlohmann::json::parse(
          R"({"curves": [{"property": "localPosition", "keys": [{"t": 2, "v": [2,0,0]}, {"t": 0, "v": [0,0,0]}]}]})"),
      "c", error);
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_FLOAT_EQ(clip->length, 2);
  // Halfway between two keys the value is interpolated: at 0.5 seconds, a quarter of the way from
  // 0 to 2, x is 0.5. Keys left in file order would put the later one first.
  EXPECT_NEAR(clip->curves[0].Evaluate(0.5f).x, 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(clip->WrapTime(5), 2) << "a clip that does not loop holds its end";
}

class AnimationTest : public SceneTest {
 protected:
  void SetUp() override {
    root = &scene.CreateObject("Log");
    body = &scene.CreateObject("Body", &root->transform());
    scene.CreateObject("Arm", &body->transform());
    animation = &root->AddComponent<Animation>();
    animation->AddClip(AnimationClip::Load("Animations/SampleBob"), "Bob");
    // Wave is added at half speed, so the tests must count two seconds of play for one second of
    // this clip.
    animation->AddClip(AnimationClip::Load("Animations/SampleWave"), "Wave", 0.5f);
  }
  SceneObject* root = nullptr;
  SceneObject* body = nullptr;
  Animation* animation = nullptr;
};

TEST_F(AnimationTest, PlaysNamedClipsWithTheirSpeed) {
  ASSERT_TRUE(animation->Play("Bob"));
  animation->Advance(0.25f);
  EXPECT_NEAR(body->transform().localPosition().y, 0.5f, 1e-3f);
  animation->GetState("Bob")->speed = 2;
  // The new speed applies from here on and does not rescale the time already played: 0.25 seconds
  // at speed 1 plus 0.125 at speed 2 put the clip at 0.5, the top of the bob.
  animation->Advance(0.125f);
  EXPECT_NEAR(body->transform().localPosition().y, 1.0f, 1e-3f);
}

TEST_F(AnimationTest, ClipThatDoesNotLoopStopsAtItsEnd) {
  ASSERT_TRUE(animation->Play("Wave"));
  Transform* arm = body->transform().Find("Arm");
  animation->Advance(0.5f);  // half speed: half the clip
  EXPECT_TRUE(animation->IsPlaying("Wave"));
  EXPECT_NEAR(arm->localScale().x, 1.5f, 1e-3f);
  // In total 1.1 seconds at half speed are 0.55 seconds of a clip that is 0.5 long. It stops, and
  // the arm keeps the final scale of 2.
  animation->Advance(0.6f);
  EXPECT_FALSE(animation->isPlaying());
  EXPECT_NEAR(arm->localScale().x, 2.0f, 1e-3f);
}

TEST_F(AnimationTest, UnknownClipIsRefused) {
  LogCapture log;
  EXPECT_FALSE(animation->Play("Dance"));
  EXPECT_TRUE(log.Contains("no clip \"Dance\""));
}

TEST_F(AnimationTest, DefaultClipPlaysOnFirstRunThroughTheFrameLoop) {
  animation->defaultClip = "Bob";
  Frames(15);  // the first run starts it and the same frame's update already advances it
  EXPECT_NEAR(body->transform().localPosition().y, 0.5f, 0.02f);
}
