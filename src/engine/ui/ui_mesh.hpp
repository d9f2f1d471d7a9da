#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/math/matrix4x4.hpp"
#include "engine/math/vector.hpp"
#include "engine/ui/rect.hpp"

namespace engine {

struct Bitmap;

// How a vertex is coloured: from a colour image, from a signed-distance glyph atlas, or by its
// colour alone (an image without a sprite).
enum class UiTextureKind : uint8_t { Color, DistanceField, Untextured };

struct UiVertex {
  Vector2 position;  // screen pixels, origin lower-left
  Vector2 uv;
  Color32 color;
  float kind = 0;  // UiTextureKind, as the shader reads it
};

// A run of triangles drawn in one call: every one samples the same colour image or the same
// glyph atlas, or neither (nullptr: not used by the span).
struct UiDrawSpan {
  const Bitmap* texture = nullptr;
  const Bitmap* distanceField = nullptr;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

// The triangles of a canvas in drawing order. Graphics add vertices in their local space;
// the builder moves them to the screen. Consecutive triangles share a draw while they need no
// second colour image or glyph atlas, so sprites of one atlas page, the glyphs of one font
// between them and plain rectangles batch into one draw.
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
  UiTextureKind _kind = UiTextureKind::Untextured;
  Rect _clip;
  bool _clipping = false;
};

}  // namespace engine
