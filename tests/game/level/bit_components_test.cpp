/*
 * Checks how small bits break loose, get recycled and pay out gems. The fixture builds a pool, a
 * level with a root for loose bits and a piece to hold bits. Tests then either run 30 frames so
 * that physics delivers the contact, or call the collision handler directly when one condition
 * must be isolated. Results are read from the bit's parent, its kinematic flag, its active state
 * and the stopper's movedOnce flag. The gem tests go through the game's wallet and the captured
 * log.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "game/black_hole/gem_bit.hpp"
#include "game/level/ball_destroyer.hpp"
#include "game/level/bit_stopper.hpp"
#include "game/level/level.hpp"
#include "game_fixture.hpp"

namespace {

using engine::SceneObject;
using engine::Vector3;
using testing_support::LogCapture;

class BitComponentsTest : public testing_support::GameTest {
 protected:
  // A game whose level holds loose bits under "KilledAnimRoot", and a piece to hold bits.
  void SetUp() override {
    GameTest::SetUp();
    MakePool();
    // Must exist before BuildGame runs, because the callback takes the address of its transform
    // for the level.
    killedRoot = &scene.CreateObject("KilledAnimRoot");
    BuildGame([this](pluxo::GameController& g) {
      auto& level = scene.CreateObject("Level").AddComponent<pluxo::Level>();
      level.KilledAnimRoot = &killedRoot->transform();
      g.Level = &level;
    });
    piece = &scene.CreateObject("Piece");
  }

  // A kinematic bit held by the piece, with a BitStopper.
  SceneObject& HeldBit(Vector3 position) {
    SceneObject* bit = pool->Spawn("Cube", position, engine::Quaternion::identity(), &piece->transform());
    bit->transform().SetLocalScale({0.1f, 0.1f, 0.1f});
    // Kinematic keeps the bit hanging in place, so a later change of parent or flag comes from the
    // hit and not from gravity.
    bit->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
    bit->AddComponent<pluxo::BitStopper>();
    return *bit;
  }
  SceneObject& FallingBit(Vector3 position) {
    SceneObject* bit = pool->Spawn("Sphere", position, engine::Quaternion::identity());
    bit->transform().SetLocalScale({0.06f, 0.06f, 0.06f});
    return *bit;
  }
  static bool Kinematic(SceneObject& o) { return o.GetComponent<engine::Rigidbody>()->isKinematic(); }

  SceneObject* killedRoot = nullptr;
  SceneObject* piece = nullptr;
};

TEST_F(BitComponentsTest, AHeldBitHitByABitBreaksLooseOnce) {
  SceneObject& held = HeldBit({0, 0.5f, 0});
  // The centres start 0.15 apart, more than 0.08, half of the two scales added up, so the contact
  // comes from the fall and not from an overlap at the start.
  FallingBit({0, 0.65f, 0});
  Frames(30);
  EXPECT_EQ(held.transform().parent(), &killedRoot->transform());
  EXPECT_FALSE(Kinematic(held)) << "it falls freely now";
  EXPECT_TRUE(held.GetComponent<pluxo::BitStopper>()->movedOnce());

  // Caught again and hit again: it stays where it is.
  held.transform().SetParent(&piece->transform());
  // Together with the parent and the position this restores the held state. The bit was never
  // deactivated, so movedOnce is still set, and that is what makes the second hit leave it alone.
  held.GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
  held.transform().SetPosition({0, 0.5f, 0});
  FallingBit({0, 0.65f, 0});
  Frames(30);
  EXPECT_EQ(held.transform().parent(), &piece->transform());
  EXPECT_TRUE(Kinematic(held));
}

TEST_F(BitComponentsTest, OnlyAHeldBitHitByATaggedBitBreaksLoose) {
  struct Case {
    std::string what;
    bool otherTagged;
    std::string parentName;
    bool active;
    bool kinematic;
    bool breaks;
  };
  // The first row meets every condition, and each later row changes exactly one of them, so a
  // failure points at the condition that was ignored.
  const Case cases[] = {
      {"held bit hit by a bit", true, "Piece", true, true, true},
      {"hit by something untagged", false, "Piece", true, true, false},
      {"resting in the pool", true, "Poolkeep", true, true, false},
      {"already loose", true, "KilledAnimRoot", true, true, false},
      {"inactive", true, "Piece", false, true, false},
      {"not kinematic", true, "Piece", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // In the "already loose" row this is a second object named like the level's root, not
    // killedRoot itself. The row therefore holds only if the stopper goes by the parent's name.
    auto& parent = scene.CreateObject(c.parentName);
    auto& bit = scene.CreateObject("Bit", &parent.transform());
    bit.AddComponent<engine::Rigidbody>().SetIsKinematic(c.kinematic);
    auto& stopper = bit.AddComponent<pluxo::BitStopper>();
    bit.SetActive(c.active);
    auto& other = scene.CreateObject("Other");
    if (c.otherTagged) other.tag = "PluxoObject";
    auto& otherCollider = other.AddComponent<engine::BoxCollider>();

    // Called without physics, so the inactive bit gets the call too and the stopper has to check
    // the active state itself.
    stopper.OnCollisionEnter(otherCollider);

    EXPECT_EQ(stopper.movedOnce(), c.breaks);
    EXPECT_EQ(bit.transform().parent() == &killedRoot->transform(), c.breaks);
    // A break clears the flag, so the first row expects false. The last row began as false and
    // stays so.
    EXPECT_EQ(Kinematic(bit), c.kinematic && !c.breaks);
  }
}

TEST_F(BitComponentsTest, ABitTakenFromThePoolAgainCanBreakLooseAgain) {
  SceneObject& held = HeldBit({0, 0.5f, 0});
  auto& stopper = *held.GetComponent<pluxo::BitStopper>();
  auto& other = FallingBit({3, 0, 0});
  stopper.OnCollisionEnter(*other.GetComponent<engine::Collider>());
  ASSERT_TRUE(stopper.movedOnce());
  // Switching off and on stands for going back to the pool and being spawned again; the flag must
  // not survive that.
  held.SetActive(false);
  held.SetActive(true);
  EXPECT_FALSE(stopper.movedOnce());
}

TEST_F(BitComponentsTest, BallDestroyerRecyclesBitsThatFallIntoIt) {
  auto& volume = scene.CreateObject("Recycler");
  volume.transform().SetPosition({0, -1, 0});
  auto& box = volume.AddComponent<engine::BoxCollider>();
  // Centred at y -1 and 0.5 high, the box has its top at -0.75, below both bodies at -0.5. It
  // spans x from -1 to 1, so the stranger at 0.5 falls into it as well.
  box.SetSize({2, 0.5f, 2});
  box.SetIsTrigger(true);
  volume.AddComponent<pluxo::BallDestroyer>();
  SceneObject& bit = FallingBit({0, -0.5f, 0});
  auto& stranger = scene.CreateObject("Stranger");
  stranger.transform().SetPosition({0.5f, -0.5f, 0});
  stranger.transform().SetLocalScale({0.06f, 0.06f, 0.06f});
  stranger.AddComponent<engine::Rigidbody>();
  stranger.AddComponent<engine::BoxCollider>();
  Frames(30);
  EXPECT_FALSE(bit.activeSelf());
  // Recycled means inactive and back under the pool, not destroyed, so the same object can be
  // spawned again.
  EXPECT_EQ(bit.transform().parent(), &pool->transform());
  EXPECT_TRUE(stranger.activeSelf()) << "untagged bodies pass";
  EXPECT_FALSE(stranger.IsDestroyed());
}

TEST_F(BitComponentsTest, AGemPaysItsValueIntoTheLevelsGems) {
  SceneObject* gem = pool->Spawn("Gem", {}, engine::Quaternion::identity());
  auto* gemBit = gem->GetComponent<pluxo::GemBit>();
  ASSERT_NE(gemBit, nullptr);
  gemBit->ConsumeGem();
  gemBit->ConsumeGem();
  // Two calls on the same gem both count: 6 in all, which fits 3 gems a call.
  EXPECT_EQ(wallet->CollectedGem(), 6);
}

TEST_F(BitComponentsTest, AGemWithoutAWalletIsLoggedNotFatal) {
  game->PlayerManager = nullptr;
  auto& gem = scene.CreateObject("Gem").AddComponent<pluxo::GemBit>();
  // The two values cover the singular and the plural wording of the message.
  for (const auto& [value, said] : {std::pair{1, "; 1 gem is lost"}, std::pair{3, "; 3 gems are lost"}}) {
    gem.Value = value;
    // A new capture for each value keeps the first message from satisfying the second check.
    LogCapture log;
    gem.ConsumeGem();
    EXPECT_TRUE(log.Contains(std::string("[GemBit] No gem wallet in the scene") + said)) << value;
  }
}

}  // namespace
