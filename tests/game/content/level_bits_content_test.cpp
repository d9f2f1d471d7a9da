// The bit templates under "LevelBits/" against what the pieces ask of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "content_fixture.hpp"
#include "engine/assets/asset_database.hpp"
#include "engine/assets/component_registry.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/level/level_piece.hpp"

namespace content_test {
namespace {

using engine::Vector3;

// What a bit of one kind must be built from: the collider's component type name, the mesh's name,
// and whether it carries a GemBit.
struct BitLook {
  const char* collider;
  const char* mesh;
  bool isGem;
};

// Keyed by bit kind. A kind newly used by a piece needs an entry here, or the test below fails for
// it.
const std::map<std::string, BitLook>& ExpectedBits() {
  static const std::map<std::string, BitLook> bits = {
      {"Cube", {"BoxCollider", "Cube", false}},
      {"Sphere", {"SphereCollider", "Sphere", false}},
      {"Gem", {"BoxCollider", "Gem", true}},
  };
  return bits;
}

// The collider's extent in the bit's local space.
void ColliderBounds(const engine::Collider& c, Vector3& min, Vector3& max) {
  Vector3 half;
  // A box's size is its full extent and is halved, while a sphere's radius is already half of one:
  // a box of 0.1 and a sphere of radius 0.05 both reach 0.05 from the centre.
  if (const auto* box = dynamic_cast<const engine::BoxCollider*>(&c)) half = box->size() * 0.5f;
  if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(&c))
    half = Vector3(sphere->radius(), sphere->radius(), sphere->radius());
  min = c.center() - half;
  max = c.center() + half;
}

class LevelBitsContent : public ContentTest {};

TEST_F(LevelBitsContent, EveryKindThePiecesUseHasABitTemplateOfAKnownLook) {
  // The kinds are gathered from the pieces themselves, so a template that no piece uses is not
  // looked at here.
  const std::set<std::string> kinds = BitKindsOfAllPieces();
  ASSERT_FALSE(kinds.empty());
  for (const std::string& kind : kinds) {
    SCOPED_TRACE(kind);
    auto it = ExpectedBits().find(kind);
    // Not fatal, so that an unknown kind still has its template instantiated and its log checked
    // before the loop moves on.
    EXPECT_NE(it, ExpectedBits().end()) << "a piece uses a bit kind this test does not know";
    testing_support::LogCapture log;
    engine::SceneObject* bit = engine::AssetDatabase::Instance().Instantiate(pluxo::LevelPiece::AssetPath + kind);
    ASSERT_NE(bit, nullptr) << "no template LevelBits/" << kind;
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    // There is no expected look to compare with, and reading the end iterator would be undefined.
    if (it == ExpectedBits().end()) continue;
    const BitLook& look = it->second;
    EXPECT_EQ(bit->name, kind) << "the pool's bin is named after the bit";
    EXPECT_EQ(bit->tag, "PluxoObject");
    EXPECT_EQ(bit->layer(), pluxo::LevelPiece::DefaultObjectLayer);

    const auto names = ComponentTypeNames(*bit);
    // Counting rather than searching also catches a component that was added twice.
    for (const char* type : {"MeshRenderer", "Rigidbody", "BitStopper", look.collider})
      EXPECT_EQ(std::count(names.begin(), names.end(), type), 1) << type;
    EXPECT_EQ(std::count(names.begin(), names.end(), "GemBit"), look.isGem ? 1 : 0);
    if (look.isGem) {
      engine::Component* gem = FindComponentByTypeName(*bit, "GemBit");
      ASSERT_NE(gem, nullptr);
      // The gem's value is read through the component registry by field name, so the test does not
      // need the GemBit class itself.
      const auto* type = engine::ComponentRegistry::Instance().FindFor(*gem);
      EXPECT_EQ(type->FindField("Value")->write(*gem), 1) << "a gem bit is worth one gem";
    }

    auto* body = bit->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_GT(body->mass(), 0.0f);
    auto* collider = bit->GetComponent<engine::Collider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_FALSE(collider->isTrigger()) << "a bit is solid";

    auto* renderer = bit->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(renderer->mesh, nullptr);
    EXPECT_EQ(renderer->mesh->name, look.mesh);
    // Fatal on a mismatch: a mesh with two parts needs two materials, and the loop below then
    // checks that none of them is null.
    ASSERT_EQ(static_cast<int>(renderer->sharedMaterials.size()), renderer->mesh->subMeshCount())
        << "one material per part of the mesh";
    for (const auto& m : renderer->sharedMaterials) EXPECT_NE(m, nullptr);

    // What is drawn is what collides: the mesh fills the collider's footprint and stays
    // inside it, so a bit that rests on the track is drawn resting on it.
    Vector3 cMin, cMax;
    ColliderBounds(*collider, cMin, cMax);
    // Mesh and collider bounds are both in the bit's local space, so they compare directly
    // whatever the bit's scale.
    const Vector3 mMin = renderer->mesh->boundsMin(), mMax = renderer->mesh->boundsMax();
    for (int axis : {0, 1, 2}) {
      // One-sided on each axis: the mesh may be smaller than the collider, but may stick out by no
      // more than 0.0001.
      EXPECT_GE(mMin[axis], cMin[axis] - 1e-4f) << "axis " << axis;
      EXPECT_LE(mMax[axis], cMax[axis] + 1e-4f) << "axis " << axis;
    }
    // The footprint, x and z, must match within 0.02. Height is left out, as a mesh may be lower
    // than its collider.
    for (int axis : {0, 2}) EXPECT_NEAR(mMax[axis] - mMin[axis], cMax[axis] - cMin[axis], 0.02f) << "axis " << axis;
    // Together with the check above, a collider bottom at -0.05 allows a mesh bottom from -0.0501
    // to about 0.01.
    EXPECT_NEAR(mMin.y, cMin.y, 0.06f) << "the bit's mesh reaches down to where it rests";
  }
}

}  // namespace
}  // namespace content_test
