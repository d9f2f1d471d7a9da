// The animated pieces: every animation is used where generated levels pick pieces, and what the
// animations move stays on the track and between the walls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "content_fixture.hpp"
#include "engine/assets/asset_database.hpp"
#include "engine/assets/component_registry.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/tween/tween_manager.hpp"
#include "game/animate/animate_behaviour.hpp"
#include "game/animate/move_animate.hpp"
#include "game/level/level_piece.hpp"
#include "game/shared/game_object_extensions.hpp"

namespace content_test {
namespace {

constexpr float Dt = 1.0f / 60.0f;
constexpr float WallInside = 0.65f;  // inner faces of the walls
constexpr float Slack = 0.002f;

const std::set<std::string> Members = {"MoveAnimate",         "RotateAnimate",  "LinearMoveAnimate",
                                       "CustomRotateAnimate", "ImpulseAnimate", "ForceOverTimeAnimate",
                                       "ExplodingAnimate"};

// Piece templates of one folder that hold an animation.
std::vector<const engine::ObjectTemplate*> AnimatedPieces(const std::string& folder) {
  std::vector<const engine::ObjectTemplate*> animated;
  for (const auto* t : engine::AssetDatabase::Instance().LoadAllTemplates("LevelPieces/" + folder))
    if (t->data().dump().find("Animate\"") != std::string::npos) animated.push_back(t);
  return animated;
}

// World bounds of a unit-cube bit: its eight corners through its transform.
void Extent(const engine::Transform& t, float& minY, float& maxAbsX) {
  minY = 1e9f;
  maxAbsX = 0;
  for (int corner = 0; corner < 8; ++corner) {
    const engine::Vector3 local{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f};
    const engine::Vector3 p = t.TransformPoint(local);
    minY = std::min(minY, p.y);
    maxAbsX = std::max(maxAbsX, std::abs(p.x));
  }
}

class AnimatedPiecesContent : public ContentTest {};

TEST_F(AnimatedPiecesContent, EveryAnimationDrivesAPieceThatGeneratedLevelsCanPick) {
  std::set<std::string> used;
  for (const char* folder : {"Medium", "Hard"}) {
    for (const auto* t : AnimatedPieces(folder)) {
      engine::SceneObject* root = engine::AssetDatabase::Instance().Instantiate(*t);
      ASSERT_NE(root, nullptr) << t->path();
      for (auto* animation : root->GetComponentsInChildren<pluxo::Animate::AnimateBehaviour>(true)) {
        const engine::ComponentType* type = engine::ComponentRegistry::Instance().FindFor(*animation);
        used.insert(type ? type->name : "?");
        if (auto* follower = dynamic_cast<pluxo::Animate::MoveAnimate*>(animation)) {
          auto* spline = follower->GetComponent<pluxo::KestroSpline::BezierSpline>();
          ASSERT_NE(spline, nullptr) << t->path();
          EXPECT_TRUE(spline->IsUsable()) << t->path();
        }
      }
      scene.Destroy(*root);
    }
  }
  EXPECT_EQ(used, Members);
}

// Each animated piece is filled from the pool on the track, triggered as the level runner would
// when the character is near, and run for twelve seconds. The bits an animation drives (still
// kinematic) keep their whole extent above the ground and inside the walls; the bits it set free
// never sink through the ground or leave between the walls.
TEST_F(AnimatedPiecesContent, WhatTheAnimationsMoveStaysOnTheTrackAndBetweenTheWalls) {
  scene.AddSystem<engine::PhysicsWorld>();
  scene.AddSystem<engine::TweenManager>();
  auto& db = engine::AssetDatabase::Instance();
  ASSERT_NE(db.Instantiate("Track"), nullptr);
  ASSERT_NE(db.Instantiate("Poolkeep"), nullptr);
  size_t pieces = 0;
  for (const char* folder : {"Medium", "Hard", "Extra"}) {
    for (const auto* t : AnimatedPieces(folder)) {
      SCOPED_TRACE(t->path());
      ++pieces;
      engine::SceneObject* root = db.Instantiate(*t);
      ASSERT_NE(root, nullptr);
      root->transform().SetPosition({0, 0, 20});
      auto* piece = root->GetComponent<pluxo::LevelPiece>();
      ASSERT_EQ(piece->Generate(true), static_cast<int>(piece->Blueprints.size()));
      const std::vector<engine::SceneObject*> bits =
          pluxo::GameObjectExtensions::FindObjectsWithTag(root->transform(), "PluxoObject");

      float lowestDriven = 1e9f, widestDriven = 0, lowestFree = 1e9f, widestFree = 0;
      int movedDriven = 0;
      std::vector<engine::Vector3> start;
      for (auto* bit : bits) start.push_back(bit->transform().position());
      for (int frame = 0; frame < 720; ++frame) {
        piece->CheckForTrigger(20 - piece->TriggerDistance + static_cast<float>(frame) * 0.01f);
        scene.RunFrame(Dt);
        for (size_t i = 0; i < bits.size(); ++i) {
          const engine::Transform& bt = bits[i]->transform();
          ASSERT_TRUE(bt.position().IsFinite());
          if (bits[i]->GetComponent<engine::Rigidbody>()->isKinematic()) {
            float minY = 0, maxAbsX = 0;
            Extent(bt, minY, maxAbsX);
            lowestDriven = std::min(lowestDriven, minY);
            widestDriven = std::max(widestDriven, maxAbsX);
            if ((bt.position() - start[i]).magnitude() > 0.05f) ++movedDriven;
          } else {
            lowestFree = std::min(lowestFree, bt.position().y);
            widestFree = std::max(widestFree, std::abs(bt.position().x));
          }
        }
      }
      EXPECT_GE(lowestDriven, -Slack) << "a driven bit reached into the ground";
      EXPECT_LE(widestDriven, WallInside + Slack) << "a driven bit reached into a wall";
      EXPECT_GE(lowestFree, 0.0f) << "a freed bit sank through the ground";
      EXPECT_LE(widestFree, WallInside) << "a freed bit left between the walls";
      const bool frees = t->data().dump().find("ImpulseAnimate") != std::string::npos ||
                         t->data().dump().find("ForceOverTimeAnimate") != std::string::npos ||
                         t->data().dump().find("ExplodingAnimate") != std::string::npos;
      if (!frees) {
        EXPECT_GT(movedDriven, 0) << "nothing moved";
      } else {
        EXPECT_LT(lowestFree, 1e9f) << "nothing was set free";
      }
      piece->Destroy();
      scene.Destroy(*root);
      Frames(1, Dt);
    }
  }
  EXPECT_GE(pieces, 8u);
}

}  // namespace
}  // namespace content_test
