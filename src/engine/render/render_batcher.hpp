#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/math/matrix4x4.hpp"

namespace engine {

class Material;
class Mesh;
class MeshRenderer;

// One instanced draw: every instance of a mesh submesh with one material.
struct DrawBatch {
  Mesh* mesh = nullptr;
  Material* material = nullptr;
  int subMesh = 0;
  bool transparent = false;
  uint32_t firstInstance = 0;  // into RenderBatcher::instanceMatrices()
  uint32_t instanceCount = 0;
  float depth = 0;  // mean view depth, for ordering transparent batches back to front
};

// Which renderers a build takes: what a camera sees, or what casts shadows (renderers that
// cast them, with opaque materials, on any layer).
enum class BatchPass : uint8_t { Colour, ShadowCasters };

// Groups the renderers of a frame into instanced draws: one batch per distinct
// mesh + submesh + material, however many renderers share it. No GL here.
class RenderBatcher {
 public:
  // Renderers on layers outside `cullingMask` are skipped; `eye` and `forward` order the
  // transparent batches.
  void Build(const std::vector<MeshRenderer*>& renderers, uint32_t cullingMask, Vector3 eye, Vector3 forward,
             BatchPass pass = BatchPass::Colour);

  // Opaque batches first, then transparent ones from far to near.
  const std::vector<DrawBatch>& batches() const { return _batches; }
  const std::vector<Matrix4x4>& instanceMatrices() const { return _matrices; }

 private:
  struct Key {
    const Mesh* mesh;
    const Material* material;
    int subMesh;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Item {
    uint32_t batch;
    const Matrix4x4* matrix;
  };
  struct Slot {
    uint32_t batch;
    uint64_t frame;  // the Build call that gave `batch`
  };

  // Kept across frames so a steady scene builds its batches without allocating.
  std::unordered_map<Key, Slot, KeyHash> _index;
  uint64_t _frame = 0;
  std::vector<DrawBatch> _batches;
  std::vector<Item> _items;
  std::vector<uint32_t> _cursor;
  std::vector<uint32_t> _order;
  std::vector<DrawBatch> _sorted;
  std::vector<Matrix4x4> _matrices;
};

}  // namespace engine
