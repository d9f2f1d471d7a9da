// An animated piece in the real game scene: the approaching character triggers it, and the
// hole's animation killer takes its moving bits off their path.
#include <gtest/gtest.h>

#include "engine/physics/rigidbody.hpp"
#include "game/animate/move_animate.hpp"
#include "game/black_hole/black_hole.hpp"
#include "game/game_flow/game_controller.hpp"
#include "game/level/level.hpp"
#include "game/level/level_piece.hpp"
#include "game/shared/game_object_extensions.hpp"
#include "game_scene_fixture.hpp"

namespace content_test {
namespace {

using pluxo::State;

// Uses the game scene fixture unchanged; the name only groups the test.
class AnimatedPiecePlay : public GameSceneTest {};

TEST_F(AnimatedPiecePlay, TheCharacterTriggersAPathFollowerAndTheHoleFreesAndSwallowsItsBits) {
  ASSERT_TRUE(StartGame());
  pluxo::GameController* game = pluxo::GameController::Instance;
  ASSERT_NE(game, nullptr);
  pluxo::Level* level = game->Level.get();
  ASSERT_NE(level, nullptr);
  Seconds(4.5);
  // Replaces the level with one built from a single named piece, so the front piece and its path
  // follower are known.
  level->ResetLevelToReplay(pluxo::LevelMeta{0, {{"Medium_Patrol", 1}}});
  Frames(1);
  ASSERT_FALSE(level->Pieces.empty());
  pluxo::LevelPiece* piece = level->Pieces.front().get();
  ASSERT_NE(piece, nullptr);
  ASSERT_EQ(piece->gameObject().name, "Medium_Patrol");
  auto* follower = piece->gameObject().GetComponentInChildren<pluxo::Animate::MoveAnimate>();
  ASSERT_NE(follower, nullptr);
  ASSERT_NE(follower->moveRoot(), nullptr) << "the piece was filled when the track was built";
  const std::vector<engine::SceneObject*> riders =
      pluxo::GameObjectExtensions::FindObjectsWithTag(*follower->moveRoot(), "PluxoObject");
  ASSERT_FALSE(riders.empty());
  // Riders start kinematic, driven by the path. The later check for a non-kinematic body relies on
  // this to show that the rider was set free.
  for (auto* bit : riders) EXPECT_TRUE(bit->GetComponent<engine::Rigidbody>()->isKinematic());

  input.TouchDown(0, {540, 700});
  Frames(1);
  input.TouchUp(0, {540, 700});
  // No frame has run since the finger was lifted, so the touch handled in the frame before must
  // have started play.
  ASSERT_EQ(game->GameState(), State::Playing);
  // The trigger point lies TriggerDistance before the piece: a piece at z 10 with a distance of 3
  // would trigger at ball z 7.
  const float triggerZ = piece->transform().position().z - piece->TriggerDistance;
  // The limit of 600 frames ends the loop if the trigger never comes, and the assertion after it
  // then fails. Until the trigger, progress must stay exactly 0.
  for (int frame = 0; frame < 600 && !follower->isTriggered(); ++frame) {
    ASSERT_EQ(follower->progress(), 0) << "still before its trigger at ball z " << level->BallZ;
    Frames(1);
  }
  ASSERT_TRUE(follower->isTriggered());
  EXPECT_GE(level->BallZ, triggerZ);
  // The trigger is noticed on a frame, not at an exact place, so the ball may be slightly past the
  // point, but by less than 0.05.
  EXPECT_LT(level->BallZ, triggerZ + 0.05f) << "triggered as the character came within the trigger distance";
  Seconds(0.3);
  EXPECT_GT(follower->progress(), 0.05f) << "the follower runs once triggered";

  // The hole is put over one rider and kept there as it moves.
  engine::SceneObject* rider = riders.front();
  engine::Transform& holeT = level->BlackHole->transform();
  const float holeY = holeT.position().y;
  engine::Transform* killedRoot = level->KilledAnimRoot.get();
  ASSERT_NE(killedRoot, nullptr);
  bool freed = false;
  for (int frame = 0; frame < 120 && rider->activeInHierarchy(); ++frame) {
    const engine::Vector3 at = rider->transform().position();
    // Only x and z follow the rider; the hole keeps its own height. The position is read before
    // the frame runs, so the hole trails the rider by one frame of movement.
    holeT.SetPosition({at.x, holeY, at.z});
    Frames(1);
    // Being under killedRoot is a passing stage, since the rider ends up under Poolkeep. It has to
    // be noted inside the loop, because the parent read afterwards no longer shows it.
    if (rider->transform().parent() == killedRoot) {
      freed = true;
      EXPECT_FALSE(rider->GetComponent<engine::Rigidbody>()->isKinematic()) << "a freed bit falls and is pulled";
    }
  }
  EXPECT_TRUE(freed) << "the animation killer took the rider off its path";
  EXPECT_FALSE(rider->activeInHierarchy()) << "and the hole swallowed it back into the pool";
  EXPECT_EQ(rider->transform().parent()->gameObject().name, "Poolkeep");
}

}  // namespace
}  // namespace content_test
