// Every authored piece, filled from the pool and left alone on the track, stands still.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content_fixture.hpp"
#include "engine/assets/asset_database.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/tween/tween_manager.hpp"
#include "game/level/level_piece.hpp"
#include "game/shared/game_object_extensions.hpp"

namespace content_test {
namespace {

constexpr float Step = 0.02f;
// Counted in frames: 500 frames of 0.02 s make 10 s, so a change of Step needs a change here too.
constexpr int TenSeconds = 500;
constexpr float StillEnough = 0.001f;

class PieceRestContent : public ContentTest {};

// Filled bits enter the world asleep; left to the solver at a 0.02 s step, towers of 0.1-unit
// cubes would lean and fall.
TEST_F(PieceRestContent, EveryPieceFilledAndLeftAloneMovesNoBitMoreThanAMillimetreInTenSeconds) {
  // The systems are added first, so that physics and tweens run in the frames stepped below.
  scene.AddSystem<engine::PhysicsWorld>();
  scene.AddSystem<engine::TweenManager>();
  auto& db = engine::AssetDatabase::Instance();
  ASSERT_NE(db.Instantiate("Track"), nullptr);
  // The pool must exist before the first Generate(true) draws bits from it.
  ASSERT_NE(db.Instantiate("Poolkeep"), nullptr);
  const auto pieces = EveryPieceTemplate();
  ASSERT_GE(pieces.size(), 40u);
  for (const engine::ObjectTemplate* t : pieces) {
    SCOPED_TRACE(t->path());
    engine::SceneObject* root = db.Instantiate(*t);
    ASSERT_NE(root, nullptr);
    root->transform().SetPosition({0, 0, 10});
    auto* piece = root->GetComponent<pluxo::LevelPiece>();
    ASSERT_NE(piece, nullptr);
    // Generate returns how many bits it placed; fewer than the blueprints would mean that part of
    // the piece is missing and the rest is not what was authored.
    ASSERT_EQ(piece->Generate(true), static_cast<int>(piece->Blueprints.size()));

    const std::vector<engine::SceneObject*> bits =
        pluxo::GameObjectExtensions::FindObjectsWithTag(root->transform(), "PluxoObject");
    ASSERT_EQ(bits.size(), piece->Blueprints.size());
    std::vector<engine::Vector3> start;
    // Taken before any frame runs and in the order of bits, so that index i means the same bit in
    // both lists.
    for (auto* bit : bits) start.push_back(bit->transform().position());
    Frames(TenSeconds, Step);
    float worst = 0;
    size_t worstBit = 0;
    for (size_t i = 0; i < bits.size(); ++i) {
      const float moved = (bits[i]->transform().position() - start[i]).magnitude();
      if (moved > worst) {
        worst = moved;
        worstBit = i;
      }
    }
    // The message is built only on failure, when some bit has moved and worstBit points at it. The
    // distance is between start and end, so a bit that sways and comes back is not counted.
    EXPECT_LE(worst, StillEnough) << "bit " << worstBit << " (" << bits[worstBit]->name << " at " << start[worstBit].x
                                  << ", " << start[worstBit].y << ", " << start[worstBit].z << ") moved " << worst;
    // Track and Poolkeep serve the whole loop, so the piece is cleared through its own Destroy
    // before its root goes, and a frame passes before the next piece is placed at the same spot.
    piece->Destroy();
    scene.Destroy(*root);
    Frames(1, Step);
  }
}

}  // namespace
}  // namespace content_test
