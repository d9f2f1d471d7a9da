/*
 * Checks the built-in meshes one type at a time: their bounds, index validity, submesh coverage
 * and normals. The table at the end supplies each type with its expected extents, and both
 * parameterised tests run over it.
 */
#include <gtest/gtest.h>

#include "engine/render/mesh.hpp"

using namespace engine;

// min and max are the expected corners of the mesh's own bounds, before any transform.
struct PrimitiveCase {
  PrimitiveType type;
  Vector3 min, max;
};

class PrimitiveMeshTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveMeshTest, HasTheDocumentedSizeValidIndicesAndUnitNormals) {
  const PrimitiveCase& c = GetParam();
  auto mesh = PrimitiveMesh::Get(c.type);
  ASSERT_NE(mesh, nullptr);
  ASSERT_FALSE(mesh->indices.empty());
  EXPECT_EQ(mesh->indices.size() % 3, 0u);
  // ASSERT stops at the first bad index, where EXPECT would report thousands.
  for (uint32_t i : mesh->indices) ASSERT_LT(i, mesh->vertices.size());
  for (const Vertex& v : mesh->vertices) ASSERT_NEAR(v.normal.magnitude(), 1, 1e-3f);
  Vector3 lo = mesh->boundsMin(), hi = mesh->boundsMax();
  for (int a = 0; a < 3; ++a) {
    EXPECT_NEAR(lo[a], c.min[a], 1e-3f) << PrimitiveMesh::Name(c.type) << " axis " << a;
    EXPECT_NEAR(hi[a], c.max[a], 1e-3f) << PrimitiveMesh::Name(c.type) << " axis " << a;
  }
  uint32_t covered = 0;
  for (int s = 0; s < mesh->subMeshCount(); ++s) covered += mesh->GetSubMesh(s).indexCount;
  EXPECT_EQ(covered, mesh->indices.size()) << "submeshes cover every triangle once";
  EXPECT_EQ(PrimitiveMesh::Get(PrimitiveMesh::Name(c.type)), mesh) << "one shared instance per type";
}

TEST_P(PrimitiveMeshTest, NormalsPointAwayFromTheCentreOfSolids) {
  const PrimitiveCase& c = GetParam();
  if (c.type == PrimitiveType::Quad || c.type == PrimitiveType::Disc) {
    // The flat shapes lie in the plane z = 0, where a dot product with the position says nothing
    // about direction, so the normal is compared exactly.
    for (const Vertex& v : PrimitiveMesh::Get(c.type)->vertices) EXPECT_EQ(v.normal, Vector3::back());
    return;
  }
  if (c.type == PrimitiveType::Well) {  // seen from inside: the wall faces the axis, the floor faces up
    for (const Vertex& v : PrimitiveMesh::Get(c.type)->vertices) {
      bool floor = v.normal == Vector3::up() && v.position.y == -1;
      // A negative dot product means that the normal points towards the axis: at x = 0.5 a normal
      // of (-1, 0, 0) gives -0.5. The y part is left out because height does not matter for a
      // wall.
      bool wall = v.normal.y == 0 && Vector3::Dot(v.normal, {v.position.x, 0, v.position.z}) < 0;
      EXPECT_TRUE(floor || wall) << v.position.x << "," << v.position.y << "," << v.position.z;
    }
    return;
  }
  // The origin lies inside these solids, so an outward normal has no negative dot product with its
  // position. A cube corner at (0.5, 0.5, 0.5) with an upward normal gives 0.5. The small margin
  // absorbs rounding.
  int inward = 0;
  for (const Vertex& v : PrimitiveMesh::Get(c.type)->vertices)
    if (Vector3::Dot(v.normal, v.position) < -1e-4f) ++inward;
  EXPECT_EQ(inward, 0) << PrimitiveMesh::Name(c.type);
}

// Most shapes are centred on the origin. The gem reaches lower than it rises, and the well hangs
// down from y = 0 to -1.
INSTANTIATE_TEST_SUITE_P(
    All, PrimitiveMeshTest,
    ::testing::Values(PrimitiveCase{PrimitiveType::Cube, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                      PrimitiveCase{PrimitiveType::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                      PrimitiveCase{PrimitiveType::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                      PrimitiveCase{PrimitiveType::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                      PrimitiveCase{PrimitiveType::Cone, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                      PrimitiveCase{PrimitiveType::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
                      PrimitiveCase{PrimitiveType::Disc, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
                      PrimitiveCase{PrimitiveType::Gem, {-0.5f, -0.45f, -0.5f}, {0.5f, 0.25f, 0.5f}},
                      PrimitiveCase{PrimitiveType::Well, {-0.5f, -1, -0.5f}, {0.5f, 0, 0.5f}}),
    [](const auto& param) { return std::string(PrimitiveMesh::Name(param.param.type)); });

// An unknown name gives null instead of a substitute mesh, so callers that look up by name have to
// check.
TEST(PrimitiveMeshNames, UnknownNameGivesNull) { EXPECT_EQ(PrimitiveMesh::Get(std::string("Teapot")), nullptr); }
