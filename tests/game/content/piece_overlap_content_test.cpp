// No two bits of an authored piece start inside each other: overlapping rigid bodies fly apart
// the moment a piece fills.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bit_overlap.hpp"
#include "content_fixture.hpp"
#include "engine/assets/asset_database.hpp"
#include "game/level/level_piece.hpp"
#include "game/shared/game_object_extensions.hpp"

namespace content_test {
namespace {

using engine::Quaternion;
using engine::Vector3;
using Kind = SolidShape::Kind;

// Touching faces meet at 0; a millimetre leaves room for the rounding of authored positions.
constexpr float Tolerance = 0.001f;

// Takes the full size and stores half of it; the radius stays 0, as a box does not use it.
SolidShape Box(Vector3 centre, Vector3 size, float yawDegrees = 0) {
  return {Kind::Box, centre, Quaternion::Euler(0, yawDegrees, 0), size / 2, 0};
}
SolidShape Ball(Vector3 centre, float radius) { return {Kind::Sphere, centre, Quaternion::identity(), {}, radius}; }

// Pins down the sign and size of Penetration before the piece check relies on it: positive is the
// depth of an overlap, 0 is touching and negative is the gap.
TEST(BitOverlap, PenetrationOfBoxesAndSpheres) {
  struct Case {
    const char* what;
    SolidShape a, b;
    float depth;
  };
  const Vector3 cube{0.1f, 0.1f, 0.1f};
  // Depths follow from half extents and distance. Cubes of 0.1 set 0.08 apart give 0.05 + 0.05 -
  // 0.08 = 0.02; their 0.09 overlap in y is larger, so x decides. Turned by 45 degrees, a cube
  // reaches 0.0707 and overlaps by 0.0107 at 0.11. The sphere off the corner is 0.0424 from it
  // with a radius of 0.03, a gap of 0.0124. The sphere centred 0.01 inside needs 0.04 to reach the
  // face plus its radius, 0.07.
  const Case cases[] = {
      {"cubes side by side touch", Box({0, 0, 0}, cube), Box({0.1f, 0, 0}, cube), 0},
      {"cubes 2 cm into each other", Box({0, 0, 0}, cube), Box({0.08f, 0.01f, 0}, cube), 0.02f},
      {"cubes apart", Box({0, 0, 0}, cube), Box({0.15f, 0, 0}, cube), -0.05f},
      {"a cube turned 45 degrees reaches past its own width", Box({0, 0, 0}, cube), Box({0.11f, 0, 0}, cube, 45),
       0.05f + 0.05f * std::sqrt(2.0f) - 0.11f},
      {"diagonal neighbours on a ring meet at their corners", Box({0, 0, 0}, {0.06f, 0.06f, 0.06f}),
       Box({0.055f, 0, 0.055f}, {0.06f, 0.06f, 0.06f}), 0.005f},
      {"spheres 1 cm into each other", Ball({0, 0, 0}, 0.03f), Ball({0.05f, 0, 0}, 0.03f), 0.01f},
      {"a sphere off a cube's corner misses it", Box({0, 0, 0}, cube), Ball({0.08f, 0.08f, 0}, 0.03f),
       0.03f - 0.03f * std::sqrt(2.0f)},
      {"a sphere against a cube's face", Box({0, 0, 0}, cube), Ball({0.07f, 0, 0}, 0.03f), 0.01f},
      {"a sphere centred inside a cube", Ball({0.01f, 0, 0}, 0.03f), Box({0, 0, 0}, cube), 0.07f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Penetration(c.a, c.b), c.depth, 1e-5f) << c.what;
    // The order of the shapes must not matter, since the piece check measures each pair in one
    // order only.
    EXPECT_NEAR(Penetration(c.b, c.a), c.depth, 1e-5f) << c.what << ", either way round";
  }
}

struct Overlap {
  float depth = 0;
  std::string first, second;
};

// Gives the bit's name and world position for the failure text; snprintf cuts anything past 95
// characters.
std::string Describe(const engine::SceneObject& bit) {
  const Vector3 p = bit.transform().position();
  char text[96];
  std::snprintf(text, sizeof text, "%s at (%.3f, %.3f, %.3f)", bit.name.c_str(), static_cast<double>(p.x),
                static_cast<double>(p.y), static_cast<double>(p.z));
  return text;
}

class PieceOverlapContent : public ContentTest {};

TEST_F(PieceOverlapContent, NoTwoBitsOfAPieceStartInsideEachOther) {
  auto& db = engine::AssetDatabase::Instance();
  const auto pieces = EveryPieceTemplate();
  // Keeps the test from passing on an empty or half-found set of pieces.
  ASSERT_GE(pieces.size(), 40u);
  std::string failures;
  for (const engine::ObjectTemplate* t : pieces) {
    engine::SceneObject* root = db.Instantiate(*t);
    ASSERT_NE(root, nullptr) << t->path();
    auto* piece = root->GetComponent<pluxo::LevelPiece>();
    ASSERT_NE(piece, nullptr) << t->path();
    // No Poolkeep is instantiated in this test, so the piece is generated with false; the rest
    // test, which has one, passes true.
    piece->Generate(false);
    const std::vector<engine::SceneObject*> bits =
        pluxo::GameObjectExtensions::FindObjectsWithTag(root->transform(), "PluxoObject");
    // One tagged bit per blueprint; a bit that was not made would otherwise drop out of the
    // comparison unnoticed.
    ASSERT_EQ(bits.size(), piece->Blueprints.size()) << t->path();

    std::vector<std::vector<SolidShape>> shapes;
    for (const engine::SceneObject* bit : bits) {
      std::string unsupported;
      shapes.push_back(SolidShapesOf(*bit, unsupported));
      // A collider that cannot be turned into a shape would never overlap anything, so it counts
      // as a failure.
      EXPECT_TRUE(unsupported.empty()) << t->path() << ": " << unsupported << " has a collider this check cannot size";
    }
    int pairs = 0;
    Overlap deepest;
    // Starting j after i visits each pair once and never sets a bit against itself: 4 bits make 6
    // pairs.
    for (size_t i = 0; i < bits.size(); ++i)
      for (size_t j = i + 1; j < bits.size(); ++j) {
        // Starts at 0, so gaps, which are negative, count as no overlap. Of all shape pairs the
        // deepest stands for the two bits.
        float depth = 0;
        for (const SolidShape& a : shapes[i])
          for (const SolidShape& b : shapes[j]) depth = std::max(depth, Penetration(a, b));
        if (depth <= Tolerance) continue;
        ++pairs;
        if (depth > deepest.depth) deepest = {depth, Describe(*bits[i]), Describe(*bits[j])};
      }
    if (pairs > 0) {
      char depth[32];
      // Depth is in metres and shown in centimetres: 0.0234 becomes "2.3 cm".
      std::snprintf(depth, sizeof depth, "%.1f cm", static_cast<double>(deepest.depth) * 100);
      // Collected rather than asserted on the spot, so that one run lists each piece that has
      // overlaps.
      failures += "  " + root->name + ": " + std::to_string(pairs) + " pairs, deepest " + depth + " (" + deepest.first +
                  " and " + deepest.second + ")\n";
    }
    scene.Destroy(*root);
    Frames(1);
  }
  EXPECT_TRUE(failures.empty()) << "bits inside each other, by more than " << Tolerance * 1000 << " mm:\n" << failures;
}

}  // namespace
}  // namespace content_test
