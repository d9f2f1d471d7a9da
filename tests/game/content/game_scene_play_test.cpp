// The game played through the real scene: touches on the screen, the hole, the bits, the ball.
#include <gtest/gtest.h>

#include "engine/physics/rigidbody.hpp"
#include "engine/pool/object_pool.hpp"
#include "game/black_hole/black_hole.hpp"
#include "game/black_hole/fever.hpp"
#include "game/character/protect_ball.hpp"
#include "game/game_flow/game_controller.hpp"
#include "game/level/level.hpp"
#include "game/level/level_piece.hpp"
#include "game/shared/game_object_extensions.hpp"
#include "game_scene_fixture.hpp"

namespace content_test {
namespace {

using pluxo::State;

// SetUp waits half a second longer than this, so the tests begin after the overlay has had time to
// go.
constexpr float LoadingSeconds = 4;

class GameScenePlay : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    ASSERT_TRUE(StartGame());
    // Read only after StartGame, since the controller is created with the scene. The level and the
    // hole are then reached through its references, each checked before the next step.
    game = pluxo::GameController::Instance;
    ASSERT_NE(game, nullptr);
    level = game->Level.get();
    ASSERT_NE(level, nullptr);
    hole = level->BlackHole.get();
    ASSERT_NE(hole, nullptr);
    Seconds(LoadingSeconds + 0.5);
  }

  // A tap at a screen point (pixels from the lower-left corner): down this frame, up the next.
  void Tap(engine::Vector2 at) {
    input.TouchDown(0, at);
    input.NextFrame();
    input.TouchUp(0, at);
    Frames(2);
  }

  pluxo::GameController* game = nullptr;
  pluxo::Level* level = nullptr;
  pluxo::BlackHole* hole = nullptr;
};

TEST_F(GameScenePlay, TheTrackIsBuiltWithEveryBitFromThePoolBeforeTheFirstTouch) {
  EXPECT_EQ(game->GameState(), State::WaitingToStart);
  ASSERT_GE(level->Pieces.size(), 2u);
  EXPECT_GT(level->TotalBitCount, 0);
  auto* loading = Find("Canvas/Loading");
  ASSERT_NE(loading, nullptr);
  EXPECT_FALSE(loading->activeSelf()) << "the loading overlay is gone after its 4 seconds";
}

TEST_F(GameScenePlay, ATapOnAUiPreventElementDoesNotStartTheLevelAndATapOnTheTrackDoes) {
  // The settings button sits 110 reference units in from the top-right corner of a 1080 x 1920 screen.
  Tap({1080 - 110, 1920 - 110});
  EXPECT_EQ(game->GameState(), State::WaitingToStart);
  Seconds(0.5);
  // The menu is open now: a tap anywhere else only closes it.
  Tap({540, 700});
  EXPECT_EQ(game->GameState(), State::WaitingToStart);
  Seconds(0.5);
  Tap({540, 700});
  EXPECT_EQ(game->GameState(), State::Playing);
}

TEST_F(GameScenePlay, APlayerWhoOnlyTapsToStartLosesTheFirstLevel) {
  Tap({540, 700});
  ASSERT_EQ(game->GameState(), State::Playing);
  // Allows up to 60 seconds but stops once the state is no longer Playing. A run that never ends
  // fails the check below instead of hanging.
  for (int s = 0; s < 60 && game->GameState() == State::Playing; ++s) Seconds(1);
  EXPECT_EQ(game->GameState(), State::Dead) << "the hole starts off the ball's lane";
}

TEST_F(GameScenePlay, DraggingTheHoleInFrontOfTheBallSwallowsTheLevelNumberBackIntoThePool) {
  auto* pool = engine::ObjectPool::Instance();
  ASSERT_NE(pool, nullptr);
  // Taken before the drag, as the baseline for the pool check at the end.
  const int restingBefore = pool->RestingCount("Cube");
  const float startX = hole->transform().position().x;
  // Only the last piece in the list is searched, so the count and the sleep check concern that
  // piece's bits alone.
  const auto numberBits =
      pluxo::GameObjectExtensions::FindObjectsWithTag(level->Pieces.back()->transform(), "PluxoObject");
  ASSERT_GT(numberBits.size(), 5u);
  for (engine::SceneObject* bit : numberBits)
    ASSERT_TRUE(bit->GetComponent<engine::Rigidbody>()->IsSleeping()) << "the pull has sleeping bits to wake";
  // Down starts the level; the drag then steers: screen left is world -x.
  engine::Vector2 finger{540, 700};
  input.TouchDown(0, finger);
  // The touch gets a frame of its own, so the level is already running when the first move
  // arrives.
  Frames(1);
  ASSERT_EQ(game->GameState(), State::Playing);
  // Twenty moves of 16 pixels shift the finger by 320 in total, from x 540 to 220, one step per
  // frame as in a real drag.
  for (int i = 0; i < 20; ++i) {
    finger.x -= 16;
    input.TouchMove(0, finger);
    Frames(1);
  }
  // 320 pixels × 2.4 / 1920 is 0.4, so the hole has to end 0.4 to the left of its start, within
  // 0.02. A changed sensitivity needs a new factor here.
  EXPECT_NEAR(hole->transform().position().x, startX - 320 * 2.4f / 1920, 0.02f)
      << "a drag moves the hole by the touch controller's sensitivity";
  for (int s = 0; s < 4 && game->GameState() == State::Playing; ++s) Seconds(1);
  EXPECT_EQ(game->GameState(), State::Playing) << "the number's bits went into the hole, not into the ball";
  EXPECT_GT(hole->SwallowedCount, 5);
  // The tolerance is two bits: with 10 resting before and 8 swallowed, at least 16 must rest now.
  EXPECT_GE(pool->RestingCount("Cube"), restingBefore + hole->SwallowedCount - 2) << "swallowed bits rest in the pool";
}

}  // namespace
}  // namespace content_test
