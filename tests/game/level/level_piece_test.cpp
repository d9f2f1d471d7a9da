/*
 * Checks how a level piece turns its blueprints into tagged bits, tells its animations about them
 * and gives them back. The fixture makes a pool and a small tree of Piece, Group and Inner, and
 * hands the piece its colours before Generate is called. Generate takes bits from the pool or from
 * templates and returns how many it made; Destroy and DespawnPluxoObject send them back to rest.
 * Pool, scene and tweens are shared through the fixture, so some tests look at resting counts or
 * running tweens to see what happened.
 */
#include "game/level/level_piece.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/physics/rigidbody.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_tweens.hpp"
#include "engine/scene/scene.hpp"
#include "game/animate/animate_behaviour.hpp"
#include "game/shared/despawn_pluxo_object.hpp"
#include "game/shared/game_object_extensions.hpp"
#include "game_fixture.hpp"

namespace {

using engine::SceneObject;
using engine::Vector3;
using pluxo::LevelPiece;
using pluxo::LevelPieceBlueprint;
using testing_support::LogCapture;

// Records what the piece tells it, and how many bits its piece held at OnGenerate.
class RecordingAnimation : public pluxo::Animate::AnimateBehaviour {
 public:
  // Shared by several recorders to note the order in which they fire. It is not owned, and null
  // means that the order does not matter.
  std::vector<std::string>* order = nullptr;
  int generates = 0;
  int triggers = 0;
  size_t bitsAtGenerate = 0;

  // Counting the piece's bits at this moment shows whether the call comes after all of them exist
  // or in the middle of making them.
  void OnGenerate() override {
    ++generates;
    auto* piece = gameObject().GetComponentInParent<LevelPiece>();
    bitsAtGenerate =
        piece ? pluxo::GameObjectExtensions::FindObjectsWithTag(piece->transform(), "PluxoObject").size() : 0;
  }
  // Replaces the whole trigger step, so that calls are counted without an animation being started.
  void Trigger() override {
    ++triggers;
    if (order) order->push_back(gameObject().name);
  }

 protected:
  void StartAnimation() override {}
};

// An empty parent name means the piece itself, and an empty material name means the first colour
// of the map. The rotation is left at its default for the caller to change.
LevelPieceBlueprint Blueprint(std::string kind, Vector3 pos = {}, std::string parent = "", std::string mat = "") {
  LevelPieceBlueprint b;
  b.Kind = std::move(kind);
  b.Pos = pos;
  b.Scale = {0.1f, 0.1f, 0.1f};
  b.ParentName = std::move(parent);
  b.MatName = std::move(mat);
  return b;
}

class LevelPieceTest : public testing_support::GameTest {
 protected:
  void SetUp() override {
    // The base set-up has to run first, because the pool is an object in the scene.
    GameTest::SetUp();
    MakePool();
  }

  // A piece at z with a group "Group" holding "Inner", and the level's two colours.
  LevelPiece& MakePiece(std::vector<LevelPieceBlueprint> blueprints, float z = 0) {
    auto& root = scene.CreateObject("Piece");
    root.transform().SetPosition({0, 0, z});
    auto& group = scene.CreateObject("Group", &root.transform());
    // The offset gives nested bits a world position that differs from their local one, so a bit
    // under the wrong parent shows up in the numbers.
    group.transform().SetLocalPosition({0.2f, 0, 0});
    scene.CreateObject("Inner", &group.transform()).transform().SetLocalPosition({0, 0.1f, 0});
    auto& piece = root.AddComponent<LevelPiece>();
    piece.Blueprints = std::move(blueprints);
    pluxo::PieceColorMap colors;
    // Color0 has to be added first, since blueprints without a material name take the first
    // colour.
    colors.Add("Color0", color0);
    colors.Add("Color1", color1);
    piece.SetMaterials(colors);
    return piece;
  }
  // Finds the bits by tag, so the group objects and other untagged children are left out.
  static std::vector<SceneObject*> Bits(LevelPiece& piece) {
    return pluxo::GameObjectExtensions::FindObjectsWithTag(piece.transform(), "PluxoObject");
  }

  std::shared_ptr<engine::Material> color0 = engine::Material::Create("Color0");
  std::shared_ptr<engine::Material> color1 = engine::Material::Create("Color1");
};

TEST_F(LevelPieceTest, GeneratePlacesEachBitUnderItsParentWithItsPose) {
  struct Case {
    LevelPieceBlueprint blueprint;
    std::string parent;
  };
  const std::vector<Case> cases = {
      {Blueprint("Cube", {0.1f, 0.05f, -0.3f}), "Piece"},
      {Blueprint("Sphere", {0, 0.02f, 0}, "Inner"), "Inner"},
      {Blueprint("Gem", {-0.1f, 0, 0}, "Group"), "Group"},
  };
  std::vector<LevelPieceBlueprint> blueprints;
  for (const Case& c : cases) blueprints.push_back(c.blueprint);
  // One bit gets a rotation, to show that the blueprint's own value is applied and not just the
  // default.
  blueprints[0].Rot = engine::Quaternion::Euler({0, 45, 0});
  LevelPiece& piece = MakePiece(blueprints, 3);

  EXPECT_EQ(piece.Generate(true), 3);
  ASSERT_EQ(Bits(piece).size(), cases.size());
  std::vector<SceneObject*> bits;
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].blueprint.Kind);
    auto* found = pluxo::GameObjectExtensions::FindRecursive(piece.transform(), cases[i].blueprint.Kind);
    ASSERT_NE(found, nullptr) << "the bit bears its kind's name";
    SceneObject& bit = found->gameObject();
    bits.push_back(&bit);
    EXPECT_EQ(bit.transform().parent()->gameObject().name, cases[i].parent);
    EXPECT_TRUE(bit.activeInHierarchy());
    EXPECT_EQ(bit.layer(), LevelPiece::DefaultObjectLayer);
    // Position and scale are compared in local space, because blueprint values are relative to the
    // parent the bit ends up under.
    EXPECT_NEAR(Vector3::Distance(bit.transform().localPosition(), cases[i].blueprint.Pos), 0, 1e-6f);
    EXPECT_NEAR(Vector3::Distance(bit.transform().localScale(), cases[i].blueprint.Scale), 0, 1e-6f);
  }
  EXPECT_NEAR(bits[0]->transform().eulerAngles().y, 45, 1e-3f);
  // Group adds 0.2 in x, while Inner and the blueprint add nothing, so the world x is 0.2. The z
  // of 3 comes from the piece.
  EXPECT_NEAR(bits[1]->transform().position().x, 0.2f, 1e-6f) << "the nested parent's offset applies";
  EXPECT_NEAR(bits[1]->transform().position().z, 3, 1e-6f);
  // The bin started with four Cubes and one is in use.
  EXPECT_EQ(pool->RestingCount("Cube"), 3) << "bits come out of the pool";
}

TEST_F(LevelPieceTest, BitsBackFromThePoolCollideAndMoveAgain) {
  LevelPiece& first = MakePiece({Blueprint("Cube")});
  first.Generate(true);
  first.Destroy();
  auto* rested = pool->Spawn("Cube", {}, engine::Quaternion::identity());
  ASSERT_NE(rested, nullptr);
  pluxo::DespawnPluxoObject(rested);
  // Makes sure that the bit really was at rest; otherwise the checks on the second piece would
  // prove nothing.
  ASSERT_TRUE(rested->GetComponent<engine::Rigidbody>()->isKinematic());

  // Four Cubes empty the bin, so the bit that was just put to rest has to be among them.
  LevelPiece& second = MakePiece(std::vector<LevelPieceBlueprint>(4, Blueprint("Cube")));
  second.Generate(true);
  for (SceneObject* bit : Bits(second)) {
    auto* body = bit->GetComponent<engine::Rigidbody>();
    EXPECT_FALSE(body->isKinematic());
    EXPECT_TRUE(body->detectCollisions());
  }
}

TEST_F(LevelPieceTest, MaterialComesFromTheColourMapByNameOrTheFirstColour) {
  struct Case {
    std::string matName;
    std::shared_ptr<engine::Material> expected;
  };
  const std::vector<Case> cases = {
      {"", color0},
      {"Color1", color1},
      {"Color0", color0},
      {"NotAPieceColour", testing_support::TemplateBitMaterial()},
  };
  std::vector<LevelPieceBlueprint> blueprints;
  for (const Case& c : cases) blueprints.push_back(Blueprint("Sphere", {}, "", c.matName));
  LevelPiece& piece = MakePiece(blueprints);
  piece.Generate(true);
  auto bits = Bits(piece);
  ASSERT_EQ(bits.size(), cases.size());
  // The bits are all direct children of the piece, so they come back in blueprint order and can be
  // matched by index.
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE("MatName \"" + cases[i].matName + "\"");
    EXPECT_EQ(bits[i]->GetComponent<engine::MeshRenderer>()->sharedMaterial(), cases[i].expected);
  }
}

TEST_F(LevelPieceTest, GenerateStopsTweensOnTheBitsMaterial) {
  // The unknown colour name makes the bit keep the template material, which is the one the fade
  // below runs on.
  LevelPiece& piece = MakePiece({Blueprint("Cube", {}, "", "NotAPieceColour")});
  const auto& material = testing_support::TemplateBitMaterial();
  engine::RenderTweens::FadeTo(material, 0, 10);
  // Confirms that the fade is running, so that its absence afterwards is the work of Generate.
  ASSERT_TRUE(tweens.IsTweening(engine::RenderTweens::Target(material)));
  piece.Generate(true);
  EXPECT_FALSE(tweens.IsTweening(engine::RenderTweens::Target(material)));
}

TEST_F(LevelPieceTest, AKindWithoutABinIsSkippedWithOneLogLine) {
  LevelPiece& piece = MakePiece(
      {Blueprint("Cube"), Blueprint("Capsule"), Blueprint("Capsule"), Blueprint("Capsule"), Blueprint("Sphere")});
  LogCapture log;
  // The three Capsules are left out of the returned count and share one log line, and the Sphere
  // after them is still made.
  EXPECT_EQ(piece.Generate(true), 2);
  EXPECT_EQ(log.Count("\"Capsule\""), 1u);
  auto bits = Bits(piece);
  ASSERT_EQ(bits.size(), 2u);
  EXPECT_EQ(bits[0]->name, "Cube");
  EXPECT_EQ(bits[1]->name, "Sphere");
}

TEST_F(LevelPieceTest, AParentNameThatNamesNothingPutsTheBitUnderTheRoot) {
  LevelPiece& piece = MakePiece({Blueprint("Cube", {}, "Missing"), Blueprint("Cube", {}, "Missing")});
  LogCapture log;
  // A bit with an unknown parent still counts as made; just the place where it hangs changes.
  EXPECT_EQ(piece.Generate(true), 2);
  EXPECT_EQ(log.Count("\"Missing\""), 1u);
  for (SceneObject* bit : Bits(piece)) EXPECT_EQ(bit->transform().parent(), &piece.transform());
}

TEST_F(LevelPieceTest, WithoutThePoolBitsAreInstantiatedFromTheirTemplates) {
  testing_support::RegisterTestBit("LevelBits/TemplateOnlyCube");
  LevelPiece& piece = MakePiece({Blueprint("TemplateOnlyCube"), Blueprint("NoSuchKind")});
  LogCapture log;
  // Passing false chooses the template route even though the fixture has a pool. The unknown kind
  // is logged and left out of the count.
  EXPECT_EQ(piece.Generate(false), 1);
  auto bits = Bits(piece);
  ASSERT_EQ(bits.size(), 1u);
  EXPECT_EQ(bits[0]->name, "TemplateOnlyCube");
  EXPECT_TRUE(log.Contains("\"NoSuchKind\""));
}

TEST_F(LevelPieceTest, ABitWithoutAMeshRendererIsReportedOnceAndStillMade) {
  // The template must be registered before Prewarm can build copies of it. The blueprint's kind is
  // the last part of the template path.
  engine::AssetDatabase::Instance().RegisterTemplate("TestBits/Bare", [](SceneObject& root) {
    root.tag = "PluxoObject";
    root.AddComponent<engine::Rigidbody>();
  });
  pool->Prewarm("TestBits/Bare", 2);
  LevelPiece& piece = MakePiece({Blueprint("Bare"), Blueprint("Bare")});
  LogCapture log;
  EXPECT_EQ(piece.Generate(true), 2);
  EXPECT_EQ(log.Count("No mesh renderer"), 1u);
}

TEST_F(LevelPieceTest, EveryAnimationOfTheSubtreeHearsOfTheBitsOnceTheyExist) {
  LevelPiece& piece = MakePiece({Blueprint("Cube"), Blueprint("Sphere", {}, "Inner")});
  auto* inner = pluxo::GameObjectExtensions::FindRecursive(piece.transform(), "Inner");
  auto& active = inner->gameObject().AddComponent<RecordingAnimation>();
  auto& hidden = scene.CreateObject("Hidden", &piece.transform()).AddComponent<RecordingAnimation>();
  // Hidden before Generate, to show that inactive objects in the subtree are told as well.
  hidden.gameObject().SetActive(false);
  piece.Generate(true);
  for (RecordingAnimation* animation : {&active, &hidden}) {
    EXPECT_EQ(animation->generates, 1);
    // Both recorders must see two bits. A call made from inside the loop that creates them could
    // see just one.
    EXPECT_EQ(animation->bitsAtGenerate, 2u);
  }
}

// The piece fires once the ball reaches the centre minus the trigger distance, here 5 - 1 = 4. The
// edge itself counts, so 4.0 fires and 3.9 does not. There is no upper limit: a ball already at 12
// still fires. A piece that is not a trigger stays quiet at any of these distances.
TEST_F(LevelPieceTest, CheckForTriggerFiresFromTriggerDistanceBeforeTheCentre) {
  struct Case {
    bool isTrigger;
    float ballZ;
    bool fires;
  };
  // Piece centre at z = 5, trigger distance 1.
  for (const Case& c : {Case{true, 3.9f, false}, Case{true, 4.0f, true}, Case{true, 12, true}, Case{false, 4.0f, false},
                        Case{false, 5, false}, Case{false, 100, false}}) {
    SCOPED_TRACE(std::to_string(c.isTrigger) + " at " + std::to_string(c.ballZ));
    LevelPiece& piece = MakePiece({}, 5);
    piece.IsTrigger = c.isTrigger;
    piece.TriggerDistance = 1;
    auto& animation = piece.gameObject().AddComponent<RecordingAnimation>();
    piece.CheckForTrigger(c.ballZ);
    EXPECT_EQ(animation.triggers, c.fires ? 1 : 0);
    // Removes the piece so that the next case starts without it.
    scene.Destroy(piece.gameObject());
  }
}

TEST_F(LevelPieceTest, TriggerAnimationsWalksTheTreeDepthFirstInChildOrder) {
  LevelPiece& piece = MakePiece({});
  std::vector<std::string> order;
  // The recorders write to one list, so the order of its entries is the order of the calls.
  auto add = [&](SceneObject& o) { o.AddComponent<RecordingAnimation>().order = &order; };
  add(piece.gameObject());
  auto* group = pluxo::GameObjectExtensions::FindRecursive(piece.transform(), "Group");
  add(group->gameObject());
  add(group->Find("Inner")->gameObject());
  auto& last = scene.CreateObject("Last", &piece.transform());
  add(last);
  piece.TriggerAnimations(piece.transform());
  // A parent comes before its children, and the whole Group branch is finished before its sibling
  // Last.
  EXPECT_EQ(order, (std::vector<std::string>{"Piece", "Group", "Inner", "Last"}));
}

TEST_F(LevelPieceTest, DestroyReturnsEveryBitOfThePieceToThePool) {
  LevelPiece& piece = MakePiece({Blueprint("Cube"), Blueprint("Cube", {}, "Inner"), Blueprint("Gem", {}, "Group")});
  auto& decoration = scene.CreateObject("Decoration", &piece.transform());
  piece.Generate(true);
  piece.Destroy();
  EXPECT_TRUE(Bits(piece).empty());
  // Four means that both Cubes are back, the one under the root and the one nested in Inner.
  EXPECT_EQ(pool->RestingCount("Cube"), 4);
  EXPECT_EQ(pool->RestingCount("Gem"), 4);
  EXPECT_EQ(decoration.transform().parent(), &piece.transform()) << "only tagged bits leave";
}

TEST_F(LevelPieceTest, DestroyMarketingDestroysTheWholeSubtree) {
  LevelPiece& piece = MakePiece({Blueprint("Cube")});
  piece.Generate(true);
  // The list is taken before the destruction, as the tree cannot be relied on to lead to the
  // children afterwards.
  auto children = pluxo::GameObjectExtensions::GetAllChildren(piece.transform(), true);
  piece.DestroyMarketing();
  for (engine::Transform* child : children) EXPECT_TRUE(child->gameObject().IsDestroyed());
  // The piece's own object is spared; just what hangs below it goes.
  EXPECT_FALSE(piece.gameObject().IsDestroyed());
}

// Starts without a pool, unlike the piece tests, so each test decides whether there is one.
class DespawnTest : public testing_support::GameTest {};

TEST_F(DespawnTest, ABitWithABinRestsInThePoolInactiveAndStill) {
  MakePool(1);
  SceneObject* bit = pool->Spawn("Gem", {1, 2, 3}, engine::Quaternion::Euler({0, 30, 0}));
  ASSERT_NE(bit, nullptr);
  const auto material = bit->GetComponent<engine::MeshRenderer>()->sharedMaterial();
  // A fade left running on a resting bit would still be changing its material when the bit is used
  // again, so despawning has to stop it.
  engine::RenderTweens::FadeTo(material, 0, 10);
  pluxo::DespawnPluxoObject(bit);
  EXPECT_FALSE(bit->IsDestroyed());
  EXPECT_FALSE(bit->activeSelf());
  // A resting bit hangs under the pool's own object, so it no longer belongs to the piece that
  // used it.
  EXPECT_EQ(bit->transform().parent()->gameObject().name, "Poolkeep");
  EXPECT_NEAR(Vector3::Distance(bit->transform().position(), {1, 2, 3}), 0, 1e-5f) << "keeps its world pose";
  auto* body = bit->GetComponent<engine::Rigidbody>();
  EXPECT_TRUE(body->isKinematic());
  EXPECT_FALSE(body->detectCollisions());
  EXPECT_FALSE(tweens.IsTweening(engine::RenderTweens::Target(material)));
  EXPECT_EQ(pool->RestingCount("Gem"), 1);
}

// An object can go to rest only if a pool exists and has a bin for its name. The first case lacks
// the bin and the second the pool, and both objects are destroyed instead.
TEST_F(DespawnTest, AnObjectWithoutABinIsDestroyedAndNothingIsNothing) {
  struct Case {
    const char* name;
    bool withPool;
  };
  for (const Case& c : {Case{"NotABit", true}, Case{"Cube", false}}) {
    SCOPED_TRACE(std::string(c.name) + (c.withPool ? " with a pool" : " without a pool"));
    if (c.withPool && !pool) MakePool(1);
    if (!c.withPool && pool) {
      scene.Destroy(pool->gameObject());
      // One frame lets the destruction finish before the next case. The fixture's pointer is then
      // cleared, since the pool it named is gone.
      Frames(1);
      pool = nullptr;
    }
    auto& object = scene.CreateObject(c.name);
    pluxo::DespawnPluxoObject(&object);
    EXPECT_TRUE(object.IsDestroyed());
  }
  // A null object must be accepted without a crash.
  pluxo::DespawnPluxoObject(nullptr);
}

TEST_F(LevelPieceTest, WithoutAPoolNothingIsMadeAndTheLogSaysHowMuch) {
  scene.Destroy(pool->gameObject());
  Frames(1);
  pool = nullptr;
  // Generate has to find no pool at all, so the shared instance must be cleared before the cases
  // run.
  ASSERT_EQ(engine::ObjectPool::Instance(), nullptr);
  // The two counts cover the singular and the plural wording of the message.
  for (const auto& [count, said] : {std::pair{1, "; 1 bit is not made"}, std::pair{2, "; 2 bits are not made"}}) {
    LevelPiece& piece = MakePiece(std::vector<LevelPieceBlueprint>(static_cast<size_t>(count), Blueprint("Cube")));
    LogCapture log;
    // Asking for pooled bits does not fall back to templates when the pool is missing, so nothing
    // is made.
    EXPECT_EQ(piece.Generate(true), 0);
    EXPECT_TRUE(log.Contains(std::string("no object pool in the scene") + said)) << count;
  }
}

}  // namespace
