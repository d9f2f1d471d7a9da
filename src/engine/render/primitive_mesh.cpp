/*
 * Generates the primitive meshes and shares one instance of each type. Get by name finds the type,
 * Get by type fills the cache on first use, and Create picks the builder that appends vertices and
 * indices to an empty mesh. Round shapes come from BuildRevolved, which sweeps a profile about y,
 * with AddCap closing flat ends; the gem is made of separate facets instead. Vertices are shared
 * where shading should be smooth and repeated where an edge or a texture seam needs different
 * values.
 */
#include <array>
#include <cmath>
#include <map>

#include "engine/math/mathf.hpp"
#include "engine/render/mesh.hpp"

namespace engine {

namespace {

constexpr float Tau = 6.28318530718f;

uint32_t AddVertex(Mesh& m, Vector3 p, Vector3 n, Vector2 uv) {
  m.vertices.push_back({p, n, uv});
  return static_cast<uint32_t>(m.vertices.size() - 1);
}

// The corners go around the outline; the quad is split along the diagonal from a to c.
void AddQuad(Mesh& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// A triangle with its own vertices and a face normal, for faceted shapes.
void AddFacet(Mesh& m, Vector3 a, Vector3 b, Vector3 c) {
  // The three corners must not lie on one line, as the cross product would give no direction. The
  // test below turns the normal alone; the index order stays as passed.
  Vector3 n = Vector3::Cross(b - a, c - a).normalized();
  Vector3 centre = (a + b + c) / 3.0f;
  if (Vector3::Dot(n, centre) < 0) n = -n;  // convex shapes around the origin face outwards
  uint32_t i = AddVertex(m, a, n, {0, 0});
  AddVertex(m, b, n, {1, 0});
  AddVertex(m, c, n, {0.5f, 1});
  m.indices.insert(m.indices.end(), {i, i + 1, i + 2});
}

void BuildCube(Mesh& m) {
  const std::array<Vector3, 6> normals{Vector3::right(), Vector3::left(),    Vector3::up(),
                                       Vector3::down(),  Vector3::forward(), Vector3::back()};
  for (Vector3 n : normals) {
    // Two axes spanning the face.
    Vector3 u = std::fabs(n.y) > 0.5f ? Vector3::right() : Vector3::up();
    // u must not be parallel to n, which is why the top and bottom faces use another axis. The
    // cross product is then a unit vector at right angles to both. Faces share no vertices, so
    // edges stay sharp.
    Vector3 v = Vector3::Cross(n, u);
    Vector3 c = n * 0.5f;
    uint32_t a = AddVertex(m, c - u * 0.5f - v * 0.5f, n, {0, 0});
    AddVertex(m, c + u * 0.5f - v * 0.5f, n, {1, 0});
    AddVertex(m, c + u * 0.5f + v * 0.5f, n, {1, 1});
    AddVertex(m, c - u * 0.5f + v * 0.5f, n, {0, 1});
    AddQuad(m, a, a + 1, a + 2, a + 3);
  }
}

// Rings of a surface of revolution about y: `profile` gives (radius, y, normal radius, normal y)
// from top to bottom.
struct ProfilePoint {
  // The normal pair gives a direction and need not have length 1, since BuildRevolved normalises
  // it. v is the texture coordinate of the whole ring.
  float radius, y, normalRadius, normalY, v;
};

void BuildRevolved(Mesh& m, const std::vector<ProfilePoint>& profile, int segments) {
  uint32_t first = static_cast<uint32_t>(m.vertices.size());
  for (const ProfilePoint& p : profile) {
    // The last column repeats the position of the first with u = 1 instead of 0; without it the
    // final strip would run the texture backwards to 0.
    for (int s = 0; s <= segments; ++s) {
      float a = Tau * static_cast<float>(s) / static_cast<float>(segments);
      float cs = std::cos(a), sn = std::sin(a);
      Vector3 n = Vector3{cs * p.normalRadius, p.normalY, sn * p.normalRadius}.normalized();
      AddVertex(m, {cs * p.radius, p.y, sn * p.radius}, n, {static_cast<float>(s) / static_cast<float>(segments), p.v});
    }
  }
  // Each ring holds segments + 1 vertices. With 24 segments a row is 25, so r = 1, s = 3 starts at
  // first + 28 and joins 29, 54 and 53. `first` lets the shape follow vertices already in the
  // mesh.
  uint32_t row = static_cast<uint32_t>(segments + 1);
  for (uint32_t r = 0; r + 1 < profile.size(); ++r)
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      uint32_t a = first + r * row + s;
      AddQuad(m, a, a + 1, a + row + 1, a + row);
    }
}

// A cap has its own rim vertices, because the side's vertices at the same places carry different
// normals. Its texture coordinates map the circle inscribed in the texture.
void AddCap(Mesh& m, float y, float radius, float normalY, int segments) {
  Vector3 n{0, normalY, 0};
  uint32_t centre = AddVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
  for (int s = 0; s <= segments; ++s) {
    float a = Tau * static_cast<float>(s) / static_cast<float>(segments);
    AddVertex(m, {std::cos(a) * radius, y, std::sin(a) * radius}, n,
              {0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f});
  }
  // The rim has segments + 1 vertices, so the last triangle, with s = 23 of 24, uses centre + 24
  // and centre + 25 and needs no wrap-around.
  for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s)
    m.indices.insert(m.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
}

void BuildSphere(Mesh& m) {
  std::vector<ProfilePoint> profile;
  const int rings = 16;
  // The first and last rings shrink to the poles, where half of each quad has no area. The ring at
  // r = 8 is the equator, with radius 0.5 and y = 0.
  for (int r = 0; r <= rings; ++r) {
    float phi = Mathf::PI * static_cast<float>(r) / rings;
    float y = std::cos(phi), rad = std::sin(phi);
    profile.push_back({rad * 0.5f, y * 0.5f, rad, y, 1.0f - static_cast<float>(r) / rings});
  }
  BuildRevolved(m, profile, 24);
}

void BuildCylinder(Mesh& m) {
  BuildRevolved(m, {{0.5f, 1, 1, 0, 1}, {0.5f, -1, 1, 0, 0}}, 24);
  AddCap(m, 1, 0.5f, 1, 24);
  AddCap(m, -1, 0.5f, -1, 24);
}

void BuildCapsule(Mesh& m) {
  std::vector<ProfilePoint> profile;
  const int half = 8;
  for (int r = 0; r <= half; ++r) {  // top hemisphere, centre at y = 0.5
    float phi = Mathf::PI * 0.5f * static_cast<float>(r) / half;
    profile.push_back({std::sin(phi) * 0.5f, 0.5f + std::cos(phi) * 0.5f, std::sin(phi), std::cos(phi), 0});
  }
  // The top half ended with a ring at y = 0.5 and this one begins with a ring at y = -0.5, both
  // with radius 0.5. The strip joining them is the straight side, so no separate cylinder is
  // needed.
  for (int r = 0; r <= half; ++r) {  // bottom hemisphere, centre at y = -0.5
    float phi = Mathf::PI * 0.5f + Mathf::PI * 0.5f * static_cast<float>(r) / half;
    profile.push_back({std::sin(phi) * 0.5f, -0.5f + std::cos(phi) * 0.5f, std::sin(phi), std::cos(phi), 0});
  }
  // Set from the height so the texture runs evenly from 1 at the top to 0 at the bottom: the ring
  // at y = 0.5 gets 0.75.
  for (auto& p : profile) p.v = (p.y + 1.0f) * 0.5f;
  BuildRevolved(m, profile, 24);
}

// The tip is a whole ring of vertices in one place, so that every column keeps its own normal
// there.
void BuildCone(Mesh& m) {
  // Side normals lean up by the slope of the side (radius 0.5 over height 1).
  BuildRevolved(m, {{0.0f, 0.5f, 1, 0.5f, 1}, {0.5f, -0.5f, 1, 0.5f, 0}}, 24);
  // The base sits at y = -0.5, half the height below the origin.
  AddCap(m, -0.5f, 0.5f, -1, 24);
}

void BuildQuad(Mesh& m) {
  Vector3 n = Vector3::back();
  uint32_t a = AddVertex(m, {-0.5f, -0.5f, 0}, n, {0, 0});
  AddVertex(m, {0.5f, -0.5f, 0}, n, {1, 0});
  AddVertex(m, {0.5f, 0.5f, 0}, n, {1, 1});
  AddVertex(m, {-0.5f, 0.5f, 0}, n, {0, 1});
  AddQuad(m, a, a + 1, a + 2, a + 3);
}

void BuildDisc(Mesh& m) {
  Vector3 n = Vector3::back();
  const int segments = 32;
  uint32_t centre = AddVertex(m, {0, 0, 0}, n, {0.5f, 0.5f});
  for (int s = 0; s <= segments; ++s) {
    // The angle runs in the xy plane here, unlike AddCap, which lays its circle in xz.
    float a = Tau * static_cast<float>(s) / segments;
    AddVertex(m, {std::cos(a) * 0.5f, std::sin(a) * 0.5f, 0}, n,
              {0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f});
  }
  for (uint32_t s = 0; s < segments; ++s) m.indices.insert(m.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
}

// A brilliant-style stone: a flat table on top, a crown down to the girdle, a pavilion to a point.
void BuildGem(Mesh& m) {
  const int facets = 8;
  const float tableR = 0.28f, girdleR = 0.5f, tableY = 0.25f, girdleY = 0.05f, culetY = -0.45f;
  // `turn` shifts a ring by a part of a facet: with 8 facets, 0.5 turns it by 22.5 degrees.
  auto ring = [&](float r, float y, int i, float turn) {
    float a = Tau * (static_cast<float>(i) + turn) / facets;
    return Vector3{std::cos(a) * r, y, std::sin(a) * r};
  };
  for (int i = 0; i < facets; ++i) {  // crown: table and bezel facets
    // Table corners lie halfway between girdle corners, so g1 falls between t0 and t1. The two
    // triangles below the table use this to zigzag around the crown without a gap.
    Vector3 t0 = ring(tableR, tableY, i, 0.5f), t1 = ring(tableR, tableY, i + 1, 0.5f);
    Vector3 g0 = ring(girdleR, girdleY, i, 0), g1 = ring(girdleR, girdleY, i + 1, 0);
    AddFacet(m, {0, tableY, 0}, t0, t1);
    AddFacet(m, t0, g1, t1);
    AddFacet(m, t0, g0, g1);
  }
  // AddFacet appends in order, so this index count is the border between the two submeshes; the
  // crown has to be finished before any pavilion facet is added.
  uint32_t crownEnd = static_cast<uint32_t>(m.indices.size());
  for (int i = 0; i < facets; ++i) {  // pavilion
    Vector3 g0 = ring(girdleR, girdleY, i, 0), g1 = ring(girdleR, girdleY, i + 1, 0);
    // At half depth, y = -0.2, a straight line from a girdle corner to the tip has radius 0.25.
    // This point has 0.275, so it stands out and splits the side into three differently lit
    // facets.
    Vector3 mid = ring(girdleR * 0.55f, (girdleY + culetY) * 0.5f, i, 0.5f);
    AddFacet(m, g0, g1, mid);
    AddFacet(m, g0, mid, {0, culetY, 0});
    AddFacet(m, mid, g1, {0, culetY, 0});
  }
  // Each part has 8 * 3 facets of three indices, which gives the ranges {0, 72} and {72, 72}.
  m.subMeshes = {{0, crownEnd}, {crownEnd, static_cast<uint32_t>(m.indices.size()) - crownEnd}};
}

// An open shaft seen from inside: a wall facing inwards from y = 0 down to y = -1 and a floor
// facing up; v runs from 1 at the top to 0 at the floor.
void BuildWell(Mesh& m) {
  // The negative normal radius turns the wall's normals towards the axis.
  BuildRevolved(m, {{0.5f, 0, -1, 0, 1}, {0.5f, -1, -1, 0, 0}}, 32);
  AddCap(m, -1, 0.5f, 1, 32);
  // The wall's normals are horizontal, so this test finds just the floor. Its vertices all get v =
  // 0, continuing the texture's row at the foot of the wall.
  for (Vertex& v : m.vertices)
    if (v.normal.y > 0.5f) v.uv = {0.5f, 0};
}

// The order must match PrimitiveType, because Name and Get cast between index and type. The length
// also sizes the cache, so a new type needs an entry here and a case in Create.
constexpr std::array<const char*, 9> Names{"Cube", "Sphere", "Cylinder", "Capsule", "Cone",
                                           "Quad", "Disc",   "Gem",      "Well"};

}  // namespace

const char* PrimitiveMesh::Name(PrimitiveType type) { return Names[static_cast<size_t>(type)]; }

std::shared_ptr<Mesh> PrimitiveMesh::Create(PrimitiveType type) {
  auto m = std::make_shared<Mesh>();
  m->name = Name(type);
  switch (type) {
    case PrimitiveType::Cube:
      BuildCube(*m);
      break;
    case PrimitiveType::Sphere:
      BuildSphere(*m);
      break;
    case PrimitiveType::Cylinder:
      BuildCylinder(*m);
      break;
    case PrimitiveType::Capsule:
      BuildCapsule(*m);
      break;
    case PrimitiveType::Cone:
      BuildCone(*m);
      break;
    case PrimitiveType::Quad:
      BuildQuad(*m);
      break;
    case PrimitiveType::Disc:
      BuildDisc(*m);
      break;
    case PrimitiveType::Gem:
      BuildGem(*m);
      break;
    case PrimitiveType::Well:
      BuildWell(*m);
      break;
  }
  return m;
}

// Callers share the cached mesh, so editing it changes it for all of them; Create gives a separate
// one to edit. The cache holds a reference, which keeps the mesh alive when no renderer uses it.
std::shared_ptr<Mesh> PrimitiveMesh::Get(PrimitiveType type) {
  static std::array<std::shared_ptr<Mesh>, Names.size()> cache;
  auto& slot = cache[static_cast<size_t>(type)];
  if (!slot) slot = Create(type);
  return slot;
}

// The name must match exactly, including case.
std::shared_ptr<Mesh> PrimitiveMesh::Get(const std::string& name) {
  for (size_t i = 0; i < Names.size(); ++i)
    if (name == Names[i]) return Get(static_cast<PrimitiveType>(i));
  return nullptr;
}

}  // namespace engine
