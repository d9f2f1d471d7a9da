/*
 * Collects triangles into vertex, index and span arrays ready for upload. Transform, colour
 * multiplier, texture and clip rectangle are current state: a vertex takes the transform,
 * multiplier and kind when it is added, a triangle the texture and clip when it is added. So set
 * the state first and keep it unchanged until the triangles of those vertices are in. A triangle
 * is passed whole, dropped or cut, and then joins the last span or opens a new one.
 */
#include "engine/ui/ui_mesh.hpp"

#include <array>

namespace engine {

namespace {

// A vertex while a triangle is cut: its colour in floats so that cuts interpolate it.
struct ClipVertex {
  Vector2 position, uv;
  Color color;
};

ClipVertex Lerp(const ClipVertex& a, const ClipVertex& b, float t) {
  return {a.position + (b.position - a.position) * t, a.uv + (b.uv - a.uv) * t,
          Color(a.color.r + (b.color.r - a.color.r) * t, a.color.g + (b.color.g - a.color.g) * t,
                a.color.b + (b.color.b - a.color.b) * t, a.color.a + (b.color.a - a.color.a) * t)};
}

// A triangle cut by four lines has at most seven corners.
using Polygon = std::array<ClipVertex, 8>;

// Keeps the part of `in` where side(p) >= 0 (Sutherland-Hodgman, one edge); returns the corner count.
template <class Side>
size_t ClipAgainst(const Polygon& in, size_t count, Polygon& out, Side side) {
  // `in` and `out` must be different arrays, as corners are still read while others are written.
  size_t n = 0;
  for (size_t i = 0; i < count; ++i) {
    const ClipVertex& a = in[i];
    const ClipVertex& b = in[(i + 1) % count];
    float da = side(a.position), db = side(b.position);
    if (da >= 0) out[n++] = a;
    // The two distances lie on opposite sides of zero, so the divisor is not zero: 3 and -1 give t
    // = 0.75, three quarters of the way to b.
    if ((da >= 0) != (db >= 0)) out[n++] = Lerp(a, b, da / (da - db));
  }
  return n;
}

}  // namespace

// Resets the drawing state along with the arrays, so nothing carries over from the previous
// canvas. The vectors keep their capacity for the next fill.
void UiMesh::Clear() {
  _vertices.clear();
  _indices.clear();
  _spans.clear();
  _matrix = Matrix4x4::identity();
  _multiplier = Color::white();
  _texture = nullptr;
  _kind = UiTextureKind::Untextured;
  _clipping = false;
}

// Without a texture the requested kind is ignored and the vertex colour is drawn alone.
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
  if (!_clipping) {
    AddIndices(a, b, c);
    return;
  }
  const Vector2 pa = _vertices[a].position, pb = _vertices[b].position, pc = _vertices[c].position;
  auto inside = [this](Vector2 p) { return _clip.Contains(p); };
  if (inside(pa) && inside(pb) && inside(pc)) {
    AddIndices(a, b, c);
    return;
  }
  // Wholly beyond one edge: nothing of it shows.
  auto allBeyond = [&](auto beyond) { return beyond(pa) && beyond(pb) && beyond(pc); };
  // Touching an edge counts as beyond it, as no area would show. A triangle that passes a corner
  // diagonally can slip through this test; the cutting then leaves it fewer than three corners.
  if (allBeyond([this](Vector2 p) { return p.x <= _clip.xMin(); }) ||
      allBeyond([this](Vector2 p) { return p.x >= _clip.xMax(); }) ||
      allBeyond([this](Vector2 p) { return p.y <= _clip.yMin(); }) ||
      allBeyond([this](Vector2 p) { return p.y >= _clip.yMax(); }))
    return;
  AddClippedTriangle(a, b, c);
}

void UiMesh::AddClippedTriangle(uint32_t a, uint32_t b, uint32_t c) {
  Polygon poly{}, next{};
  size_t count = 0;
  for (uint32_t index : {a, b, c}) {
    const UiVertex& v = _vertices[index];
    poly[count++] = {v.position, v.uv, v.color.ToColor()};
  }
  const Rect r = _clip;
  // Each cut reads what the last one wrote, swapping the two arrays; after four cuts the result is
  // back in `poly`.
  count = ClipAgainst(poly, count, next, [&r](Vector2 p) { return p.x - r.xMin(); });
  count = ClipAgainst(next, count, poly, [&r](Vector2 p) { return r.xMax() - p.x; });
  count = ClipAgainst(poly, count, next, [&r](Vector2 p) { return p.y - r.yMin(); });
  count = ClipAgainst(next, count, poly, [&r](Vector2 p) { return r.yMax() - p.y; });
  if (count < 3) return;
  // The cut corners are already on the screen: added without the transform or the multiplier.
  const auto first = static_cast<uint32_t>(_vertices.size());
  for (size_t i = 0; i < count; ++i)
    _vertices.push_back({poly[i].position, poly[i].uv, Color32::FromColor(poly[i].color), static_cast<float>(_kind)});
  // The cut shape is convex, so a fan from its first corner covers it: five corners give 0-1-2,
  // 0-2-3 and 0-3-4.
  for (uint32_t i = 1; i + 1 < count; ++i) AddIndices(first, first + i, first + i + 1);
}

void UiMesh::AddIndices(uint32_t a, uint32_t b, uint32_t c) {
  // The texture slot this triangle samples, if any; a span takes one texture per slot.
  const Bitmap* UiDrawSpan::*slot = _kind == UiTextureKind::Color           ? &UiDrawSpan::texture
                                    : _kind == UiTextureKind::DistanceField ? &UiDrawSpan::distanceField
                                                                            : nullptr;
  // A sprite of atlas A, a glyph and another sprite of A share one span; a sprite of atlas B then
  // opens a second. An untextured triangle fits any span.
  const bool fits = !_spans.empty() && (!slot || !(_spans.back().*slot) || _spans.back().*slot == _texture);
  if (!fits) _spans.push_back({nullptr, nullptr, static_cast<uint32_t>(_indices.size()), 0});
  if (slot) _spans.back().*slot = _texture;
  _indices.insert(_indices.end(), {a, b, c});
  _spans.back().indexCount += 3;
}

// The two triangles share the diagonal from `lo` to `hi` and are clipped separately.
void UiMesh::AddQuad(Vector2 lo, Vector2 hi, Vector2 uvLo, Vector2 uvHi, Color color) {
  uint32_t a = AddVertex(lo, uvLo, color);
  uint32_t b = AddVertex({lo.x, hi.y}, {uvLo.x, uvHi.y}, color);
  uint32_t c = AddVertex(hi, uvHi, color);
  uint32_t d = AddVertex({hi.x, lo.y}, {uvHi.x, uvLo.y}, color);
  AddTriangle(a, b, c);
  AddTriangle(a, c, d);
}

}  // namespace engine
