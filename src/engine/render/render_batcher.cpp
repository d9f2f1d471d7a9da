/*
 * Turns a list of renderers into instanced draw batches that share one matrix array. Build first
 * assigns each accepted renderer and material pair to a batch, then copies the matrices so that
 * each batch owns one contiguous run, and last sorts the batches for drawing. The vectors and the
 * index are reused, so what batches() and instanceMatrices() return holds only until the next
 * Build.
 */
#include "engine/render/render_batcher.hpp"

#include <algorithm>
#include <functional>

#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/scene_object.hpp"

namespace engine {

size_t RenderBatcher::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<const void*>()(k.mesh);
  h ^= std::hash<const void*>()(k.material) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h ^ (static_cast<size_t>(k.subMesh) * 0x85ebca6bu);
}

void RenderBatcher::Build(const std::vector<MeshRenderer*>& renderers, uint32_t cullingMask, Vector3 eye,
                          Vector3 forward, BatchPass pass) {
  ++_frame;
  _batches.clear();
  _items.clear();
  const bool casters = pass == BatchPass::ShadowCasters;
  for (MeshRenderer* r : renderers) {
    if (!r->mesh || (casters && !r->castShadows)) continue;
    if (!(cullingMask & (1u << static_cast<uint32_t>(r->gameObject().layer())))) continue;
    const Matrix4x4& m = r->transform().localToWorldMatrix();
    float depth = Vector3::Dot(m.GetPosition() - eye, forward);
    int subMeshes = r->mesh->subMeshCount();
    for (size_t i = 0; i < r->sharedMaterials.size(); ++i) {
      Material* material = r->sharedMaterials[i].get();
      if (!material || (casters && material->isTransparent())) continue;
      // Materials beyond the last submesh draw that submesh again: three materials on a mesh with
      // two submeshes give 0, 1, 1.
      int sub = std::min(static_cast<int>(i), subMeshes - 1);
      Key key{r->mesh.get(), material, sub};
      Slot& slot = _index[key];
      // A new slot starts with frame 0 and _frame is at least 1 here, so new pairs and pairs last
      // seen in an earlier Build both open a fresh batch.
      if (slot.frame != _frame) {
        slot = {static_cast<uint32_t>(_batches.size()), _frame};
        _batches.push_back({r->mesh.get(), material, sub, material->isTransparent(), 0, 0, 0});
      }
      DrawBatch& b = _batches[slot.batch];
      ++b.instanceCount;
      b.depth += depth;
      // Only the address is kept, so the matrix must stay in place until it is copied below.
      _items.push_back({slot.batch, &m});
    }
  }
  // Pairs of freed meshes or materials linger; forget them once they clearly outnumber the live ones.
  if (_index.size() > 64 && _index.size() > 4 * _batches.size())
    std::erase_if(_index, [this](const auto& entry) { return entry.second.frame != _frame; });
  // Lay each batch's matrices out contiguously (a counting sort by batch).
  uint32_t offset = 0;
  // Instance counts of 2 and 3 give firstInstance 0 and 2, and 5 matrices in all.
  for (DrawBatch& b : _batches) {
    b.firstInstance = offset;
    offset += b.instanceCount;
    b.depth /= static_cast<float>(std::max(1u, b.instanceCount));
  }
  _matrices.resize(offset);
  _cursor.resize(_batches.size());
  for (size_t i = 0; i < _batches.size(); ++i) _cursor[i] = _batches[i].firstInstance;
  for (const Item& item : _items) _matrices[_cursor[item.batch]++] = *item.matrix;

  _order.resize(_batches.size());
  for (size_t i = 0; i < _order.size(); ++i) _order[i] = static_cast<uint32_t>(i);
  // std::sort with the index as the last key: stable order without stable_sort's buffer.
  std::sort(_order.begin(), _order.end(), [this](uint32_t a, uint32_t b) {
    const DrawBatch& x = _batches[a];
    const DrawBatch& y = _batches[b];
    if (x.transparent != y.transparent) return !x.transparent;
    if (x.transparent && x.depth != y.depth) return x.depth > y.depth;
    return a < b;
  });
  _sorted.clear();
  for (uint32_t i : _order) _sorted.push_back(_batches[i]);
  // Only the batches move: each carries its firstInstance along, so the matrices can stay where
  // they are. The slots in _index still hold the numbers from before the sort, which the next
  // Build ignores because it raises _frame first.
  std::swap(_sorted, _batches);
}

}  // namespace engine
