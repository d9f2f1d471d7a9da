/*
 * Checks the ball variant of the character: breaking and being restored, its waiting and rolling
 * animations, the sway of its trail, its materials and a bad turn time. The balls are instantiated
 * from the registered template and must be initialised before use. Animations are advanced by
 * whole frames of 1/60 s, so the expected angles follow from the number of frames.
 */
#include "game/character/ball_gameplay_type.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "character_fixture.hpp"
#include "engine/render/texture.hpp"

namespace {

using character_test::CharacterTest;
using engine::Quaternion;
using engine::Vector3;
using testing_support::LogCapture;

class BallGameplayTypeTest : public CharacterTest {
 protected:
  pluxo::BallGameplayType& MakeBall() {
    auto* root = engine::AssetDatabase::Instance().Instantiate(character_test::BallPath);
    auto& ball = *root->GetComponent<pluxo::BallGameplayType>();
    ball.Init();
    return ball;
  }
  static std::vector<engine::Transform*> Shards(pluxo::BallGameplayType& ball) {
    std::vector<engine::Transform*> shards;
    for (auto* t : ball.BrokenBall->transform().children()) shards.push_back(t);
    return shards;
  }
  static float Degrees(Quaternion a, Quaternion b) { return Quaternion::Angle(a, b); }
};

TEST_F(BallGameplayTypeTest, ALostBallResetsToTheIntactBallWithEveryShardAtItsSavedPose) {
  // Both ways back after a loss must restore the same state, so the whole sequence runs once for
  // each, on a new ball.
  for (bool viaContinue : {false, true}) {
    SCOPED_TRACE(viaContinue ? "continue" : "rebuild");
    auto& ball = MakeBall();
    // The poses are noted before the loss and are local to BrokenBall, the shards' parent.
    std::vector<Vector3> positions;
    std::vector<Quaternion> rotations;
    for (auto* shard : Shards(ball)) {
      positions.push_back(shard->localPosition());
      rotations.push_back(shard->localRotation());
      EXPECT_TRUE(shard->gameObject().GetComponent<engine::Rigidbody>()->isKinematic()) << "held while intact";
    }
    ball.PlayLostAnim();
    EXPECT_FALSE(ball.Visual->activeSelf());
    EXPECT_TRUE(ball.BrokenBall->activeSelf());
    Frames(30);
    // Guards the checks below: if the shards had not moved, finding them at their saved poses
    // would prove nothing.
    EXPECT_GT(Vector3::Distance(Shards(ball)[0]->localPosition(), positions[0]), 0.1f) << "the shards fell apart";

    if (viaContinue)
      ball.ResetOnRewardedWatched();
    else
      ball.Reset();
    EXPECT_TRUE(ball.Visual->activeSelf());
    EXPECT_FALSE(ball.BrokenBall->activeSelf());
    auto shards = Shards(ball);
    for (size_t i = 0; i < shards.size(); ++i) {
      EXPECT_NEAR(Vector3::Distance(shards[i]->localPosition(), positions[i]), 0, 1e-5f);
      EXPECT_LT(Degrees(shards[i]->localRotation(), rotations[i]), 0.01f);
      // The shards must be kinematic again, or they would drift from the restored poses before the
      // next loss.
      EXPECT_TRUE(shards[i]->gameObject().GetComponent<engine::Rigidbody>()->isKinematic());
    }
    EXPECT_EQ(ball.ParticleTrail->isPlaying(), viaContinue) << "only a continue plays the trail again";
  }
}

TEST_F(BallGameplayTypeTest, TheRollReplacesTheWaitingSpinInsteadOfAddingToIt) {
  auto& ball = MakeBall();
  ball.PlayWaitingAnim();
  Frames(20);
  ball.PlayGameplayAnim();
  // 15 frames are 0.25 s, hence 90 degrees around the x axis. What the waiting spin had reached in
  // its 20 frames must not show in this angle.
  Frames(15);  // a quarter turn at one turn per second
  const Quaternion rotation = ball.Visual->transform().localRotation();
  EXPECT_LT(Degrees(rotation, Quaternion::AngleAxis(90, Vector3::right())), 3.0f);
  EXPECT_TRUE(ball.ParticleTrail->isPlaying());
  EXPECT_TRUE(ball.FirefliesParticle->isPlaying());

  ball.StopGameplayAnim();
  Frames(10);
  // At 6 degrees a frame, a ball that kept rolling would have turned another 60 by now.
  EXPECT_LT(Degrees(ball.Visual->transform().localRotation(), rotation), 3.0f + 0.01f) << "stopped";
}

TEST_F(BallGameplayTypeTest, TheTrailSwaysBetweenItsLimits) {
  auto& ball = MakeBall();
  Frames(30);  // x: 180 -> 200 of 180..220 over 1 s; y: -20 -> 20 -> 10 over 0.4 s, back
  // After 0.5 s x is halfway from 180 to 220. y has finished its 0.4 s sweep and spent 0.1 s on
  // the way back, a quarter of the 40 degrees, so it stands at 20 - 10 = 10. The sway needs no
  // play call after Init.
  EXPECT_LT(Degrees(ball.ParticleTrail->transform().localRotation(), Quaternion::Euler({200, 10, 0})), 2.0f);
}

TEST_F(BallGameplayTypeTest, MaterialsAndTheSkinTexture) {
  auto& ball = MakeBall();
  ball.SetFeverStoppingSharedMaterial();
  EXPECT_EQ(ball.MeshRenderer->sharedMaterial(), character_test::SharedLooks().ballFever);
  ball.SetDefaultMaterial();
  EXPECT_EQ(ball.MeshRenderer->sharedMaterial(), character_test::SharedLooks().ballDefault);

  auto texture = engine::Texture::FromPixels(1, 1, {255, 255, 255, 255});
  ball.ChangeMaterialTexture(texture);
  EXPECT_EQ(ball.DefaultMaterial->mainTexture, texture);
  EXPECT_EQ(ball.FeverStoppingMeshRenderer->mainTexture, texture);
  // The looks are shared with other tests, so the texture is taken off again.
  ball.ChangeMaterialTexture(nullptr);
}

TEST_F(BallGameplayTypeTest, ATurnTimeThatIsNotPositiveIsLoggedAndTheBallHoldsStill) {
  // NaN is listed because every ordered comparison with it is false, so a plain test for zero or
  // less would let it through.
  for (float time : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(time);
    auto* root = engine::AssetDatabase::Instance().Instantiate(character_test::BallPath);
    auto& ball = *root->GetComponent<pluxo::BallGameplayType>();
    // Set before Init, which is where the value is checked and the complaint logged.
    ball.Time = time;
    LogCapture log;
    ball.Init();
    EXPECT_EQ(log.Count("[BallGameplayType] Time"), 1u);
    ball.PlayGameplayAnim();
    Frames(10);
    EXPECT_LT(Degrees(ball.Visual->transform().localRotation(), Quaternion::identity()), 0.01f);
  }
}

}  // namespace
