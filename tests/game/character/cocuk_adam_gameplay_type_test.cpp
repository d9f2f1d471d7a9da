/*
 * Tests the kid, a figure of jointed bodies that is posed by an animator while it lives and handed
 * to physics when it is lost. The tests let it run along a track, knock it down, reset it and
 * knock it down again, and measure in between how far its joints open. They step the scene by a
 * fixed 0.02 s, so durations translate into exact numbers of steps. One test removes a body part
 * to see that the remaining figure still works.
 */
#include "game/character/cocuk_adam_gameplay_type.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "character_fixture.hpp"
#include "engine/physics/joint.hpp"

namespace {

using character_test::CharacterTest;
using engine::Vector3;
using pluxo::CocukAdamGameplayType;
using pluxo::ProtectBall;

constexpr float Step = 0.02f;
constexpr float Millimetre = 0.001f;
constexpr float RunningSpeed = 0.6f;

class KidTest : public CharacterTest {
 protected:
  void SetUp() override {
    CharacterTest::SetUp();
    // The anchor chooses its variant from this preference, so it has to be written before MakeKid
    // builds the character.
    engine::Prefs::SetInt("GAMEPLAY_TYPE", ProtectBall::RagdollKidType);
    // The track: its top at y = 0.
    auto& ground = scene.CreateObject("Ground");
    ground.SetLayer(8);
    ground.transform().SetPosition({0, -0.1f, 0});
    // The box is 0.2 high and centred at -0.1, which puts its top at 0. It reaches 20 either way
    // along z, far more than the short runs here cover.
    ground.AddComponent<engine::BoxCollider>().SetSize({4, 0.2f, 40});
  }

  ProtectBall& MakeKid() {
    ProtectBall& character = MakeCharacter({0, 0.07f, 0});
    // Kid returns null if another variant was chosen. The check below reports that but does not
    // stop the test, so later uses of the pointer rely on it having passed.
    kid = Kid(character);
    EXPECT_NE(kid, nullptr);
    return character;
  }
  std::vector<engine::Joint*> Joints() const {
    std::vector<engine::Joint*> joints;
    kid->gameObject().GetComponentsInChildren(joints);
    return joints;
  }
  // For each joint this is the distance between the point it holds on one body and the matching
  // point on the other. The two coincide in an intact figure, so the result is 0 or close to it,
  // and it is also 0 when there are no joints.
  float WidestGap() const {
    float widest = 0;
    for (engine::Joint* j : Joints())
      widest = std::max(widest, Vector3::Distance(j->anchorPosition(), j->connectedAnchorPosition()));
    return widest;
  }
  // The result of Find is dereferenced at once, so the name must belong to an existing part.
  engine::Transform& Part(const char* name) const { return *kid->transform().Find(name); }
  // Steps with the anchor carried along the track at running speed, as the level runner does.
  void Run(ProtectBall& character, float seconds, float speed) {
    // The added 0.5 rounds to the nearest step count. Without it a quotient such as 0.3 / 0.02
    // could come out just below 15 and be cut to 14.
    for (int i = 0; i < static_cast<int>(seconds / Step + 0.5f); ++i) {
      // The anchor moves before the frame runs, so the physics step sees the new position. A speed
      // of 0 just lets the time pass.
      character.transform().Translate({0, 0, speed * Step}, engine::Space::World);
      scene.RunFrame(Step);
    }
  }

  CocukAdamGameplayType* kid = nullptr;
};

TEST_F(KidTest, IsElevenJointedBodiesAnimatedAndKinematic) {
  MakeKid();
  ASSERT_NE(kid, nullptr);
  EXPECT_EQ(kid->Bodies.size(), 11u);
  // Eleven bodies linked into one figure without loops need ten joints.
  EXPECT_EQ(Joints().size(), 10u);
  EXPECT_EQ(kid->MeshRenderer.size(), 11u);
  ASSERT_NE(kid->CocukAdamCollider.get(), nullptr);
  EXPECT_TRUE(kid->CocukAdamCollider->gameObject().GetComponent<engine::Collider>()->isTrigger());
  EXPECT_GT(kid->ForwardForce, 0);
  ASSERT_TRUE(kid->DefaultMaterial && kid->FeverStoppingMeshRenderer);
  EXPECT_EQ(kid->DefaultMaterial->name, "KidDefault");
  EXPECT_EQ(kid->FeverStoppingMeshRenderer->name, "KidFever");
  EXPECT_NEAR(kid->FeverStoppingMeshRenderer->color.a, 46.0f / 255, 1e-3f) << "the fever look is see-through";
  Frames(3);
  EXPECT_TRUE(kid->Animator->isActiveAndEnabled());
  EXPECT_EQ(kid->Animator->currentStateName(), "Idle");
  for (const auto& body : kid->Bodies) EXPECT_TRUE(body->isKinematic()) << body->gameObject().name;
  for (engine::Joint* j : Joints()) EXPECT_FALSE(j->isHolding()) << "two kinematic bodies: nothing to hold";
}

struct TriggerCase {
  const char* name;
  void (CocukAdamGameplayType::*request)();
  const char* state;
};

class KidTriggerTest : public KidTest, public testing::WithParamInterface<TriggerCase> {};

TEST_P(KidTriggerTest, EachRequestStartsItsState) {
  MakeKid();
  // Running first means that the request under test has to leave this state, or keep it, and is
  // not simply found in the starting one.
  kid->PlayGameplayAnim();
  Frames(2);
  (kid->*GetParam().request)();
  Frames(2);
  EXPECT_EQ(kid->Animator->currentStateName(), GetParam().state);
}

// Stop expects "Run" because stopping the gameplay animation does not switch the animator to
// another state.
INSTANTIATE_TEST_SUITE_P(Requests, KidTriggerTest,
                         testing::Values(TriggerCase{"Waiting", &CocukAdamGameplayType::PlayWaitingAnim, "Idle"},
                                         TriggerCase{"Gameplay", &CocukAdamGameplayType::PlayGameplayAnim, "Run"},
                                         TriggerCase{"Win", &CocukAdamGameplayType::PlayWinAnim, "Win"},
                                         TriggerCase{"Stop", &CocukAdamGameplayType::StopGameplayAnim, "Run"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(KidTest, EveryClipKeepsTheFigureJoinedAndOnTheTrack) {
  // The clips pose every part; a joint's anchors coincide in every pose they give.
  ProtectBall& character = MakeKid();
  for (auto request : {&CocukAdamGameplayType::PlayWaitingAnim, &CocukAdamGameplayType::PlayGameplayAnim,
                       &CocukAdamGameplayType::PlayWinAnim}) {
    (kid->*request)();
    float widest = 0, lowest = 1;
    for (int i = 0; i < 60; ++i) {
      // A run of one Step is exactly one frame, so the gap and the heights are sampled after each
      // of the 60 frames, 1.2 s for a clip.
      Run(character, Step, RunningSpeed);
      widest = std::max(widest, WidestGap());
      for (const auto& body : kid->Bodies) lowest = std::min(lowest, body->transform().position().y);
    }
    SCOPED_TRACE(kid->Animator->currentStateName());
    EXPECT_LT(widest, Millimetre);
    EXPECT_GT(lowest, 0.0f) << "no part's centre sinks into the track";
  }
}

TEST_F(KidTest, HitWhileRunningItFallsTumblesStaysJoinedAndComesToRestWithinFiveSeconds) {
  ProtectBall& character = MakeKid();
  kid->PlayGameplayAnim();
  // A second of running comes first, so the fall starts from a figure in motion. The chest height
  // and pelvis position are taken right before the loss, for comparison.
  Run(character, 1, RunningSpeed);
  const float chestHeight = Part("Chest").position().y;
  const float startZ = Part("Pelvis").position().z;
  kid->PlayLostAnim();  // the level runner stops the anchor on a death
  float widest = 0, restedAt = 0;
  // 250 steps of 0.02 s are the five seconds allowed. restedAt stays 0 until the bodies all sleep
  // in the same frame, which also ends the loop.
  for (int i = 1; i <= 250 && restedAt == 0; ++i) {
    scene.RunFrame(Step);
    widest = std::max(widest, WidestGap());
    if (std::all_of(kid->Bodies.begin(), kid->Bodies.end(), [](const auto& body) { return body->IsSleeping(); }))
      restedAt = static_cast<float>(i) * Step;
  }
  // An animator left on would keep posing the parts and work against the physics that now moves
  // them.
  EXPECT_FALSE(kid->Animator->enabled());
  for (const auto& body : kid->Bodies) EXPECT_FALSE(body->isKinematic());
  EXPECT_LT(widest, Millimetre) << "the figure never comes apart";
  EXPECT_GT(restedAt, 0) << "every part asleep within 5 s";
  EXPECT_LT(Part("Chest").position().y, chestHeight * 0.5f) << "it fell";
  // For an upright chest the y of this vector is 1. Below 0.5 it leans more than 60 degrees from
  // the vertical.
  const Vector3 chestUp = Part("Chest").rotation() * Vector3::up();
  EXPECT_LT(chestUp.y, 0.5f) << "it lies on the track rather than stands";
  EXPECT_GT(Part("Pelvis").position().z, startZ + 0.05f) << "pushed on the way it ran";
  for (const auto& body : kid->Bodies) EXPECT_GT(body->transform().position().y, 0.0f) << body->gameObject().name;
  // The counterpart to the animated state, where the joints hold nothing: with dynamic bodies they
  // are what keeps the figure together.
  for (engine::Joint* j : Joints()) EXPECT_TRUE(j->isHolding());
}

TEST_F(KidTest, ResetPutsTheFallenKidBackIntactInItsWaitingPose) {
  ProtectBall& character = MakeKid();
  // Local poses are compared, so the place where the anchor stands does not matter for them. Its
  // own position is checked separately.
  std::vector<std::pair<Vector3, engine::Quaternion>> standing;
  for (const auto& body : kid->Bodies)
    standing.emplace_back(body->transform().localPosition(), body->transform().localRotation());
  const Vector3 start = character.transform().position();
  kid->PlayGameplayAnim();
  Run(character, 1, RunningSpeed);
  kid->PlayLostAnim();
  Run(character, 2, 0);
  character.ResetBall();  // the level runner's rebuild
  // The anchor had run 0.6 along the track, so the reset must carry it back too. No frame runs
  // between ResetBall and these checks: the restored state has to be there at once.
  EXPECT_EQ(character.transform().position(), start);
  EXPECT_EQ(kid->Animator->currentStateName(), "Idle");
  for (size_t i = 0; i < kid->Bodies.size(); ++i) {
    engine::Transform& part = kid->Bodies[i]->transform();
    SCOPED_TRACE(part.gameObject().name);
    EXPECT_TRUE(kid->Bodies[i]->isKinematic());
    EXPECT_LT(Vector3::Distance(part.localPosition(), standing[i].first), 1e-4f);
    EXPECT_LT(engine::Quaternion::Angle(part.localRotation(), standing[i].second), 0.5f);
  }
  Frames(5);
  // Looks at the joints again after a few frames, since a pose that was restored wrongly could
  // come apart once physics has stepped.
  EXPECT_LT(WidestGap(), Millimetre);
  EXPECT_TRUE(kid->Animator->enabled());
  // And it falls again, as whole as the first time.
  kid->PlayGameplayAnim();
  Run(character, 0.5f, RunningSpeed);
  kid->PlayLostAnim();
  float widest = 0;
  for (int i = 0; i < 100; ++i) {
    scene.RunFrame(Step);
    widest = std::max(widest, WidestGap());
  }
  EXPECT_LT(widest, Millimetre);
}

TEST_F(KidTest, ChangeMaterialColorTintsBothLooksTheFeverOneAtAlpha46) {
  MakeKid();
  const auto defaultBefore = kid->DefaultMaterial->color;
  const auto feverBefore = kid->FeverStoppingMeshRenderer->color;
  kid->ChangeMaterialColor(engine::Color32(255, 0, 0, 255));
  EXPECT_EQ(engine::Color32::FromColor(kid->DefaultMaterial->color), engine::Color32(255, 0, 0, 255));
  // The alpha of 255 passed in is replaced by 46 for the fever look, so tinting does not make it
  // opaque.
  EXPECT_EQ(engine::Color32::FromColor(kid->FeverStoppingMeshRenderer->color), engine::Color32(255, 0, 0, 46));
  kid->SetFeverStoppingSharedMaterial();
  for (const auto& renderer : kid->MeshRenderer) EXPECT_EQ(renderer->sharedMaterial(), kid->FeverStoppingMeshRenderer);
  kid->SetDefaultMaterial();
  for (const auto& renderer : kid->MeshRenderer) EXPECT_EQ(renderer->sharedMaterial(), kid->DefaultMaterial);
  // The materials are the template's shared ones: put them back for the other tests.
  kid->DefaultMaterial->color = defaultBefore;
  kid->FeverStoppingMeshRenderer->color = feverBefore;
}

TEST_F(KidTest, APartMissingFromTheFigureIsOneLogLineAndTheRestRunsAndFalls) {
  ProtectBall& character = MakeKid();
  scene.Destroy(Part("LowerArmL").gameObject());
  // The frame lets the removal take effect before the log is captured, so what is counted below
  // comes from the animations alone.
  Frames(1);
  testing_support::LogCapture log;
  // Six changes of clip in total. The missing part must be reported once, not again with each
  // change or each frame.
  for (int round = 0; round < 3; ++round) {
    kid->PlayGameplayAnim();
    Run(character, 0.3f, RunningSpeed);
    kid->PlayWaitingAnim();
    Run(character, 0.1f, RunningSpeed);
  }
  EXPECT_EQ(log.Count("no object \"LowerArmL\""), 1u);
  EXPECT_EQ(log.lines.size(), 1u) << log.lines.back();
  kid->PlayGameplayAnim();
  Run(character, 0.2f, RunningSpeed);
  kid->PlayLostAnim();
  float widest = 0;
  for (int i = 0; i < 150; ++i) {
    scene.RunFrame(Step);
    // The joints are collected anew on each call, so the gap is measured over those that are left
    // after the removal.
    widest = std::max(widest, WidestGap());
  }
  EXPECT_LT(widest, Millimetre);
  // The chest has to end up near the track, which shows that the incomplete figure really falls
  // and is not left standing.
  EXPECT_LT(Part("Chest").position().y, 0.08f);
}

}  // namespace
