// The protected character's variant templates that ProtectBall instantiates.
#include <gtest/gtest.h>

#include <functional>
#include <numbers>

#include <nlohmann/json.hpp>

#include "content_fixture.hpp"
#include "engine/anim/animator.hpp"
#include "engine/assets/asset_database.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "game/character/ball_gameplay_type.hpp"
#include "game/character/log_gameplay_type.hpp"
#include "game/character/protect_ball_collider.hpp"
#include "game/shared/game_object_extensions.hpp"

namespace content_test {
namespace {

// Used below to derive the expected time of one turn of the ball: distance rolled in a turn
// divided by this speed.
constexpr float SlowestLevelSpeed = 0.6f;
// Layers that no collider of the character may sit on. ExpectNothingLikeABit compares against both
// numbers.
constexpr int ObjectOnSurface = 9, ObjectInHole = 10;

// The variant template paths the game scene's ProtectBall names.
std::string VariantPath(const char* field) {
  // When the scene template can't be loaded, nothing is visited and the path stays empty. The
  // tests assert a non-empty path before they instantiate it, so that failure is reported there.
  const engine::ObjectTemplate* scene = engine::AssetDatabase::Instance().LoadTemplate("GameScene");
  std::string path;
  // A std::function, because the lambda has to call itself by name. It captures itself and `path`
  // by reference, which holds as long as the walk ends before this function returns.
  std::function<void(const nlohmann::json&)> visit = [&](const nlohmann::json& node) {
    for (const auto& c : node.value("components", nlohmann::json::array()))
      if (c.value("type", "") == "ProtectBall") path = c.value(field, "");
    // Only inline children are walked; a node that refers to another template is not followed.
    // ProtectBall therefore has to be written in the scene template itself to be found here.
    for (const auto& child : node.value("children", nlohmann::json::array())) visit(child);
  };
  if (scene) visit(scene->data());
  return path;
}

// The death trigger: a trigger collider with a ProtectBallCollider beside it.
void ExpectDeathTrigger(const engine::SceneObject& o) {
  EXPECT_NE(o.GetComponent<pluxo::ProtectBallCollider>(), nullptr) << o.name;
  auto* collider = o.GetComponent<engine::Collider>();
  // A fatal assertion in a helper leaves only the helper, so the next line never dereferences
  // null, while the calling test carries on with its remaining checks.
  ASSERT_NE(collider, nullptr) << o.name;
  EXPECT_TRUE(collider->isTrigger()) << o.name << ": bits pass into the character and report a death";
}

// Nothing of the character may be swallowed, recycled or pulled like a bit.
void ExpectNothingLikeABit(engine::SceneObject& root) {
  for (auto* t : pluxo::GameObjectExtensions::GetAllChildren(root.transform(), /*recursive=*/true)) {
    const engine::SceneObject& o = t->gameObject();
    EXPECT_NE(o.tag, "PluxoObject") << o.name;
    // The tag rule holds for each object visited, the layer rule only for those that carry a
    // collider. A purely visual object may use either layer.
    if (o.GetComponent<engine::Collider>()) {
      EXPECT_NE(o.layer(), ObjectOnSurface) << o.name;
      EXPECT_NE(o.layer(), ObjectInHole) << o.name;
    }
  }
}

class CharacterTemplatesContent : public ContentTest {};

TEST_F(CharacterTemplatesContent, TheBallVariantHoldsEveryPartItsGameplayTypeDrives) {
  const std::string path = VariantPath("BallPrefab");
  ASSERT_FALSE(path.empty());
  // Capturing starts before the instantiation so that anything logged while the template is being
  // built is caught.
  testing_support::LogCapture log;
  engine::SceneObject* root = engine::AssetDatabase::Instance().Instantiate(path);
  ASSERT_NE(root, nullptr) << path;
  // The message after the macro is evaluated only when the check fails, so `front()` is not called
  // on an empty list.
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
  auto* ball = root->GetComponent<pluxo::BallGameplayType>();
  ASSERT_NE(ball, nullptr);
  // Fatal, because the checks below dereference these references. A missing part stops the test
  // here instead of crashing it.
  ASSERT_TRUE(ball->Visual && ball->Collider && ball->BrokenBall && ball->ParticleTrail && ball->FirefliesParticle &&
              ball->MeshRenderer);
  EXPECT_EQ(&ball->MeshRenderer->gameObject(), ball->Visual.get()) << "the renderer that changes look is the ball's";
  // Both looks must be set before they are compared. With one of them null, the inequality that
  // follows would pass without proving that fever has a look of its own.
  ASSERT_TRUE(ball->DefaultMaterial && ball->FeverStoppingMeshRenderer);
  EXPECT_NE(ball->DefaultMaterial, ball->FeverStoppingMeshRenderer) << "fever looks different";
  EXPECT_EQ(ball->MeshRenderer->sharedMaterial(), ball->DefaultMaterial);
  ExpectDeathTrigger(ball->Collider->gameObject());
  EXPECT_TRUE(ball->Visual->activeSelf());
  EXPECT_FALSE(ball->BrokenBall->activeSelf()) << "intact at the start";

  // Half the world scale is the radius for a mesh one unit across, so a scale of 0.2 gives 0.1.
  const float radius = ball->Visual->transform().lossyScale().x * 0.5f;
  // One turn covers the circumference. With a radius of 0.1 that is about 0.628 units, which at
  // 0.6 units per second takes about 1.05 seconds, and Time may differ from it by 0.1. Resizing
  // the visual means retuning Time as well.
  EXPECT_NEAR(ball->Time, 2 * std::numbers::pi_v<float> * radius / SlowestLevelSpeed, 0.1f)
      << "one turn per Time rolls the ball along at the level's speed";

  // The minimum also keeps the loop from passing on an empty broken ball.
  ASSERT_GE(ball->BrokenBall->transform().childCount(), 4);
  for (int i = 0; i < ball->BrokenBall->transform().childCount(); ++i) {
    engine::SceneObject& shard = ball->BrokenBall->transform().GetChild(i)->gameObject();
    SCOPED_TRACE(shard.name);
    EXPECT_NE(shard.GetComponent<engine::Rigidbody>(), nullptr);
    auto* collider = shard.GetComponent<engine::Collider>();
    ASSERT_NE(collider, nullptr) << "a shard falls onto the track";
    EXPECT_FALSE(collider->isTrigger());
    auto* renderer = shard.GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    // Every material slot of the shard is compared, not just the first, so a shard with several
    // submeshes needs the ball's material in each.
    for (const auto& m : renderer->sharedMaterials)
      EXPECT_EQ(m, ball->DefaultMaterial) << "shards wear the ball's skin";
  }
  ExpectNothingLikeABit(*root);
}

TEST_F(CharacterTemplatesContent, TheLogVariantRollsWithAnAuthoredClipAndDressesBodyAndSpikes) {
  const std::string path = VariantPath("LogPrefab");
  ASSERT_FALSE(path.empty());
  testing_support::LogCapture log;
  engine::SceneObject* root = engine::AssetDatabase::Instance().Instantiate(path);
  ASSERT_NE(root, nullptr) << path;
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
  auto* logType = root->GetComponent<pluxo::LogGameplayType>();
  ASSERT_NE(logType, nullptr);
  ASSERT_TRUE(logType->Animator && logType->MeshRenderer);
  const engine::AnimatorController* controller = logType->Animator->controller();
  ASSERT_NE(controller, nullptr) << "the controller asset loads";
  // The default state is looked up by the controller's own field, so renaming a state without
  // updating that field fails here.
  const auto* roll = controller->FindState(controller->defaultState);
  ASSERT_NE(roll, nullptr);
  EXPECT_NE(roll->clip, nullptr);
  EXPECT_EQ(logType->MeshRenderer->sharedMaterials.size(), 2u) << "body and spikes";
  const std::shared_ptr<engine::Material> materials[] = {logType->DefaultMaterial, logType->FeverStoppingMeshRenderer,
                                                         logType->SpikeDefaultMaterial,
                                                         logType->SpikeFeverStoppingMeshRenderer};
  // Checked before the comparisons below: an unset slot and an unset field are both null and would
  // count as equal.
  for (const auto& m : materials) ASSERT_NE(m, nullptr);
  EXPECT_EQ(logType->MeshRenderer->sharedMaterials[0], logType->DefaultMaterial);
  EXPECT_EQ(logType->MeshRenderer->sharedMaterials[1], logType->SpikeDefaultMaterial);
  EXPECT_NE(logType->DefaultMaterial, logType->FeverStoppingMeshRenderer);
  EXPECT_NE(logType->SpikeDefaultMaterial, logType->SpikeFeverStoppingMeshRenderer);

  // Counted so that the loop can't pass by finding nothing. Exactly one object in the log variant
  // may report deaths.
  int triggers = 0;
  for (auto* c : root->GetComponentsInChildren<pluxo::ProtectBallCollider>(true)) {
    ExpectDeathTrigger(c->gameObject());
    ++triggers;
  }
  EXPECT_EQ(triggers, 1);
  ExpectNothingLikeABit(*root);
}

}  // namespace
}  // namespace content_test
