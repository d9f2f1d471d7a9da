#include "engine/ui/ui_mesh.hpp"

namespace engine {

void UiMesh::Clear() {
  _vertices.clear();
  _indices.clear();
  _spans.clear();
  _matrix = Matrix4x4::identity();
  _multiplier = Color::white();
  _texture = nullptr;
  _kind = UiTextureKind::Untextured;
}

void UiMesh::SetTexture(const Bitmap* texture, UiTextureKind kind) {
  _texture = texture;
  _kind = texture ? kind : UiTextureKind::Untextured;
}

uint32_t UiMesh::AddVertex(Vector2 local, Vector2 uv, Color color) {
  Vector3 p = _matrix.MultiplyPoint3x4({local.x, local.y, 0});
  _vertices.push_back({{p.x, p.y}, uv, Color32::FromColor(color * _multiplier), static_cast<float>(_kind)});
  return static_cast<uint32_t>(_vertices.size() - 1);
}

void UiMesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
  // The texture slot this triangle samples, if any; a span takes one texture per slot.
  const Bitmap* UiDrawSpan::*slot = _kind == UiTextureKind::Color           ? &UiDrawSpan::texture
                                    : _kind == UiTextureKind::DistanceField ? &UiDrawSpan::distanceField
                                                                            : nullptr;
  const bool fits = !_spans.empty() && (!slot || !(_spans.back().*slot) || _spans.back().*slot == _texture);
  if (!fits) _spans.push_back({nullptr, nullptr, static_cast<uint32_t>(_indices.size()), 0});
  if (slot) _spans.back().*slot = _texture;
  _indices.insert(_indices.end(), {a, b, c});
  _spans.back().indexCount += 3;
}

void UiMesh::AddQuad(Vector2 lo, Vector2 hi, Vector2 uvLo, Vector2 uvHi, Color color) {
  uint32_t a = AddVertex(lo, uvLo, color);
  uint32_t b = AddVertex({lo.x, hi.y}, {uvLo.x, uvHi.y}, color);
  uint32_t c = AddVertex(hi, uvHi, color);
  uint32_t d = AddVertex({hi.x, lo.y}, {uvHi.x, uvLo.y}, color);
  AddTriangle(a, b, c);
  AddTriangle(a, c, d);
}

}  // namespace engine
