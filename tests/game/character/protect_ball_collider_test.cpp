/*
 * Checks what happens when a pooled bit lies inside the character's trigger. SetUp builds a pool,
 * a game with a level, black hole and fever, and one character; each test then places a bit, runs
 * frames and reads the game state, the bit's kinematic flag and its parent.
 */
#include "game/character/protect_ball_collider.hpp"

#include <gtest/gtest.h>

#include <string>

#include "character_fixture.hpp"
#include "game/black_hole/black_hole.hpp"
#include "game/black_hole/fever.hpp"
#include "game/level/level.hpp"
#include "game/shared/despawn_pluxo_object.hpp"

namespace {

using engine::SceneObject;
using pluxo::State;

class ProtectBallColliderTest : public character_test::CharacterTest {
 protected:
  void SetUp() override {
    CharacterTest::SetUp();
    MakePool();
    killedRoot = &scene.CreateObject("KilledAnimRoot");
    // The level must hold its KilledAnimRoot, hole and fever before the controller gets it, as the
    // tests compare a freed bit's parent with that root and switch the fever flag directly.
    BuildGame([this](pluxo::GameController& g) {
      auto& level = scene.CreateObject("Level").AddComponent<pluxo::Level>();
      level.KilledAnimRoot = &killedRoot->transform();
      auto& hole = scene.CreateObject("BlackHole").AddComponent<pluxo::BlackHole>();
      fever = &hole.gameObject().AddComponent<pluxo::Fever>();
      hole.Fever = fever;
      level.BlackHole = &hole;
      g.Level = &level;
    });
    character = &MakeCharacter({0, 0.1f, 1});
    Frames(1);
  }

  // A kinematic bit placed inside the character's trigger.
  SceneObject& BitInside(bool tagged = true) {
    SceneObject* bit = pool->Spawn("Cube", {0.03f, 0.1f, 1}, engine::Quaternion::identity());
    bit->transform().SetLocalScale({0.05f, 0.05f, 0.05f});
    auto* body = bit->GetComponent<engine::Rigidbody>();
    // A kinematic body stays where it is put, and a cleared flag later shows that the bit was
    // freed.
    body->SetIsKinematic(true);
    body->SetDetectCollisions(true);
    // Changing just the tag keeps position, size and body equal to the tagged case, so the tag
    // alone explains a different outcome.
    if (!tagged) bit->tag = "Untagged";
    return *bit;
  }

  SceneObject* killedRoot = nullptr;
  pluxo::Fever* fever = nullptr;
  pluxo::ProtectBall* character = nullptr;
};

TEST_F(ProtectBallColliderTest, ABitThatTouchesTheCharacterIsFreedAndKillsOnlyWhilePlayingOutsideFever) {
  struct Case {
    std::string what;
    bool playing;
    bool inFever;
    State expected;
  };
  const Case cases[] = {
      {"playing", true, false, State::Dead},
      {"playing in fever", true, true, State::Playing},
      {"waiting to start", false, false, State::WaitingToStart},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The first case ends in Dead, so the state is put back before the touch that starts play.
    game->SetGameState(State::WaitingToStart);
    if (c.playing) game->OnTouchDown();
    fever->IsInFever = c.inFever;
    SceneObject& bit = BitInside();
    Frames(2);
    EXPECT_EQ(game->GameState(), c.expected);
    EXPECT_FALSE(bit.GetComponent<engine::Rigidbody>()->isKinematic()) << "the bit is freed all the same";
    EXPECT_EQ(bit.transform().parent(), &killedRoot->transform());
    // The bit is taken away before the next case, which spawns its own at the same spot.
    pluxo::DespawnPluxoObject(&bit);
  }
}

TEST_F(ProtectBallColliderTest, AnUntaggedBodyIsIgnored) {
  game->OnTouchDown();
  SceneObject& body = BitInside(/*tagged=*/false);
  Frames(2);
  EXPECT_EQ(game->GameState(), State::Playing);
  EXPECT_TRUE(body.GetComponent<engine::Rigidbody>()->isKinematic());
  EXPECT_EQ(body.transform().parent(), nullptr);
}

}  // namespace
