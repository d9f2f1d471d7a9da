#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/math/matrix4x4.hpp"
#include "engine/math/vector.hpp"
#include "engine/ui/rect.hpp"

namespace engine {

struct Bitmap;

struct UiVertex {
  Vector2 position;  // screen pixels, origin lower-left
  Vector2 uv;
  Color32 color;
};

// How a draw samples its texture: a colour image, or a signed-distance glyph atlas.
enum class UiTextureKind : uint8_t { Color, DistanceField };

// A run of triangles drawn with one texture.
struct UiDrawSpan {
  const Bitmap* texture = nullptr;  // nullptr: plain white
  UiTextureKind kind = UiTextureKind::Color;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

// The triangles of a canvas in drawing order. Graphics add vertices in their local space;
// the builder moves them to the screen and merges consecutive draws with the same texture.
// While a clip rectangle is set, each triangle is cut to it (texture coordinates and colours
// interpolated along the cut), and one wholly outside it is left out.
class UiMesh {
 public:
  void Clear();
  void SetTransform(const Matrix4x4& localToScreen) { _matrix = localToScreen; }
  // Multiplies every colour that follows (canvas-group alpha, button feedback).
  void SetColorMultiplier(Color c) { _multiplier = c; }
  void SetTexture(const Bitmap* texture, UiTextureKind kind);
  // A screen rectangle that triangles added from now on are cut to.
  void SetClipRect(const Rect& screenRect) {
    _clip = screenRect;
    _clipping = true;
  }
  void ClearClipRect() { _clipping = false; }

  uint32_t AddVertex(Vector2 local, Vector2 uv, Color color);
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
  // Corners counter-clockwise from lower-left, with their texture coordinates.
  void AddQuad(Vector2 lo, Vector2 hi, Vector2 uvLo, Vector2 uvHi, Color color);

  const std::vector<UiVertex>& vertices() const { return _vertices; }
  const std::vector<uint32_t>& indices() const { return _indices; }
  const std::vector<UiDrawSpan>& spans() const { return _spans; }

 private:
  void AddClippedTriangle(uint32_t a, uint32_t b, uint32_t c);
  void AddIndices(uint32_t a, uint32_t b, uint32_t c);

  std::vector<UiVertex> _vertices;
  std::vector<uint32_t> _indices;
  std::vector<UiDrawSpan> _spans;
  Matrix4x4 _matrix = Matrix4x4::identity();
  Color _multiplier = Color::white();
  const Bitmap* _texture = nullptr;
  UiTextureKind _kind = UiTextureKind::Color;
  Rect _clip;
  bool _clipping = false;
};

}  // namespace engine
