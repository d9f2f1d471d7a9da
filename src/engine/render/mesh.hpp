#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/vector.hpp"

namespace engine {

struct Vertex {
  Vector3 position;
  Vector3 normal;
  Vector2 uv;
};

// Triangle mesh with one index range per material slot (submesh). The vertex data stays on
// the CPU; the GL buffers are made when first drawn under a context.
class Mesh {
 public:
  struct SubMesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
  };

  std::string name;
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<SubMesh> subMeshes;  // empty means one submesh over all indices

  Mesh() = default;
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  int subMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
  SubMesh GetSubMesh(int index) const;
  // Call after changing vertices or indices.
  void MarkChanged() { _dirty = true; }
  Vector3 boundsMin() const;
  Vector3 boundsMax() const;

  // Binds the mesh's vertex array (uploading first if needed); needs a current GL context.
  // The per-instance matrix attributes (3-6) read from `instanceBuffer` at `instanceOffset` bytes.
  void Bind(unsigned instanceBuffer, size_t instanceOffset);

 private:
  void Release();

  unsigned _vao = 0, _vbo = 0, _ebo = 0;
  uint64_t _contextGeneration = 0;
  bool _dirty = true;
};

enum class PrimitiveType : uint8_t { Cube, Sphere, Cylinder, Capsule, Cone, Quad, Disc, Gem, Well };

// Meshes generated in code, unit sized and centred on the origin: the cube and the quad have
// sides of 1, the sphere a diameter of 1, cylinder and capsule a diameter of 1 and a height
// of 2 (along y), the cone a base diameter of 1 and a height of 1, the quad and the disc
// face -z (towards a camera looking along +z) and the disc has a diameter of 1, the gem is a
// faceted stone 1 wide with two submeshes (crown, pavilion), the well an open shaft of
// diameter 1 seen from inside, from y = 0 down to a floor at y = -1. One shared instance per type.
class PrimitiveMesh {
 public:
  static std::shared_ptr<Mesh> Get(PrimitiveType type);
  static std::shared_ptr<Mesh> Create(PrimitiveType type);
  // "Cube", "Sphere", ...; null for an unknown name.
  static std::shared_ptr<Mesh> Get(const std::string& name);
  static const char* Name(PrimitiveType type);
};

}  // namespace engine
