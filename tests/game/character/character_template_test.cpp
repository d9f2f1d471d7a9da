/*
 * Loads one template holding a ball, a log and an anchor, and checks that the fields written in it
 * arrive in the components. References must resolve to the very objects in the loaded tree, so
 * pointers are compared and not names. Materials are checked by name, and by identity where two
 * components share one.
 */
#include <gtest/gtest.h>

#include "engine/anim/animator.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "game/character/ball_gameplay_type.hpp"
#include "game/character/log_gameplay_type.hpp"
#include "game/character/protect_ball.hpp"
#include "game/character/protect_ball_collider.hpp"
#include "template_fixture.hpp"

namespace {

using namespace pluxo;

class CharacterTemplateTest : public testing_support::TemplateTest {};

TEST_F(CharacterTemplateTest, TheVariantsAndTheAnchorLoadEveryFieldByItsName) {
  // A "ref" is a path from the template's root. A material is either an object, which defines it
  // under its name, or a plain string, which names one defined elsewhere, as the log does with the
  // ball's two. A key here has to match the field's name, so renaming a field means changing this
  // text too.
  auto& root = Load(R"({
    "name": "Characters",
    "children": [
      {"name": "Ball", "components": [
        {"type": "BallGameplayType", "Visual": {"ref": "Ball/Visual"}, "Collider": {"ref": "Ball/Collider"},
         "BrokenBall": {"ref": "Ball/Broken"}, "ParticleTrail": {"ref": "Ball/Trail"},
         "FirefliesParticle": {"ref": "Ball/Fireflies"}, "Time": 0.8, "MeshRenderer": {"ref": "Ball/Visual"},
         "DefaultMaterial": {"name": "TemplateBall", "color": [1, 1, 1, 1]},
         "FeverStoppingMeshRenderer": {"name": "TemplateBallFever", "color": [1, 0.5, 0, 1]}}],
       "children": [
         {"name": "Visual", "components": [{"type": "MeshRenderer", "mesh": "Sphere"}]},
         {"name": "Collider", "components": [{"type": "SphereCollider", "isTrigger": true},
                                             {"type": "ProtectBallCollider"}]},
         {"name": "Broken", "active": false},
         {"name": "Trail", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
         {"name": "Fireflies", "components": [{"type": "ParticleSystem", "playOnAwake": false}]}]},
      {"name": "Log", "components": [
        {"type": "Animator"}, {"type": "MeshRenderer", "mesh": "Cylinder"},
        {"type": "LogGameplayType", "Animator": {"ref": "Log"}, "MeshRenderer": {"ref": "Log"},
         "DefaultMaterial": "TemplateBall", "FeverStoppingMeshRenderer": "TemplateBallFever",
         "SpikeDefaultMaterial": {"name": "TemplateSpike"}, "SpikeFeverStoppingMeshRenderer": {"name": "TemplateSpikeFever"}}]},
      {"name": "Anchor", "components": [{"type": "ProtectBall", "BallPrefab": "", "LogPrefab": "Characters/Log"}]}
    ]
  })");
  // The text after << is evaluated only when the check fails, so front() is not reached with an
  // empty list.
  EXPECT_TRUE(complaints.empty()) << complaints.front();

  auto& ball = Get<BallGameplayType>(root, "Ball");
  // The same path "Ball/Visual" serves two fields: here it yields the object itself, and for
  // MeshRenderer further down the component on it. The field's type decides which.
  EXPECT_EQ(ball.Visual.get(), &root.transform().Find("Ball")->Find("Visual")->gameObject());
  // The object carries a SphereCollider as well, so the reference has to find the component by
  // type and not take the first one.
  EXPECT_EQ(ball.Collider.get(), &Get<ProtectBallCollider>(root, "Ball/Collider"));
  // Broken is inactive in the template, and a reference to it must resolve all the same.
  EXPECT_EQ(ball.BrokenBall.get(), &root.transform().Find("Ball")->Find("Broken")->gameObject());
  EXPECT_EQ(ball.ParticleTrail.get(), &Get<engine::ParticleSystem>(root, "Ball/Trail"));
  EXPECT_EQ(ball.FirefliesParticle.get(), &Get<engine::ParticleSystem>(root, "Ball/Fireflies"));
  EXPECT_FLOAT_EQ(ball.Time, 0.8f);
  EXPECT_EQ(ball.MeshRenderer.get(), &Get<engine::MeshRenderer>(root, "Ball/Visual"));
  // An ASSERT because the next lines dereference both materials, and a null one would crash the
  // run instead of failing the test.
  ASSERT_TRUE(ball.DefaultMaterial && ball.FeverStoppingMeshRenderer);
  EXPECT_EQ(ball.DefaultMaterial->name, "TemplateBall");
  EXPECT_EQ(ball.FeverStoppingMeshRenderer->name, "TemplateBallFever");

  auto& log = Get<LogGameplayType>(root, "Log");
  EXPECT_EQ(log.Animator.get(), &Get<engine::Animator>(root, "Log"));
  EXPECT_EQ(log.MeshRenderer.get(), &Get<engine::MeshRenderer>(root, "Log"));
  // The ball defined this material inline and the log gave only its name, so both must hold the
  // same object. Tinting it through one of them would change the other too.
  EXPECT_EQ(log.DefaultMaterial, ball.DefaultMaterial) << "a named material is shared";
  EXPECT_EQ(log.FeverStoppingMeshRenderer, ball.FeverStoppingMeshRenderer);
  ASSERT_TRUE(log.SpikeDefaultMaterial && log.SpikeFeverStoppingMeshRenderer);
  EXPECT_EQ(log.SpikeDefaultMaterial->name, "TemplateSpike");
  // The spike materials are defined inside the log itself, so these fields show that an inline
  // definition works there as well as in the ball.
  EXPECT_EQ(log.SpikeFeverStoppingMeshRenderer->name, "TemplateSpikeFever");

  auto& anchor = Get<ProtectBall>(root, "Anchor");
  EXPECT_EQ(anchor.BallPrefab, "");
  // The path is kept as text: it equals the string in the template, although an object of that
  // name stands beside the anchor.
  EXPECT_EQ(anchor.LogPrefab, "Characters/Log");
}

}  // namespace
