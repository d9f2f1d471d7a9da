#include "engine/ui/image.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/ui/rect_transform.hpp"
#include "engine/ui/sprite.hpp"
#include "engine/ui/ui_mesh.hpp"

namespace engine {

namespace {

// Texture coordinate of a local point of `r` for a sprite whose rows run top to bottom.
Vector2 UvAt(const Rect& r, const Rect& uv, Vector2 p) {
  float fx = r.width != 0 ? (p.x - r.x) / r.width : 0;
  float fy = r.height != 0 ? (p.y - r.y) / r.height : 0;
  return {uv.x + fx * uv.width, uv.y + (1 - fy) * uv.height};
}

// Shortens the span [lo, hi], `length` long, to `amount` of it, keeping the end at `hi` when `fromHi`.
void KeepFilledPart(float& lo, float& hi, float length, float amount, bool fromHi) {
  if (fromHi)
    lo = hi - length * amount;
  else
    hi = lo + length * amount;
}

}  // namespace

void Image::SetFillAmount(float amount) { _fillAmount = std::isfinite(amount) ? Mathf::Clamp01(amount) : 0; }

void Image::SetNativeSize() {
  if (sprite)
    if (auto* rt = rectTransform()) rt->sizeDelta = sprite->size;
}

void Image::PopulateMesh(UiMesh& mesh) {
  auto* rt = rectTransform();
  if (!rt) return;
  Rect r = rt->rect();
  Rect uv = sprite ? sprite->uv : Rect{0, 0, 1, 1};
  mesh.SetTexture(sprite ? sprite->atlas : nullptr, UiTextureKind::Color);
  Color c = color * stateTint();
  Vector2 lo = r.min(), hi = r.max();
  if (type == Type::Sliced && sprite && !sprite->border.empty()) {
    AddSliced(mesh, c);
    return;
  }
  if (type == Type::Filled) {
    if (_fillAmount <= 0) return;
    switch (fillMethod) {
      case FillMethod::Horizontal:
        KeepFilledPart(lo.x, hi.x, r.width, _fillAmount, fillOrigin == 1);
        break;
      case FillMethod::Vertical:
        KeepFilledPart(lo.y, hi.y, r.height, _fillAmount, fillOrigin == 1);
        break;
      case FillMethod::Radial360:
        AddRadial(mesh, c);
        return;
    }
  }
  mesh.AddQuad(lo, hi, UvAt(r, uv, lo), UvAt(r, uv, hi), c);
}

// A 4 x 4 grid of vertices; cells of no area (a border of 0, a middle squeezed out) are left out.
void Image::AddSliced(UiMesh& mesh, Color c) {
  Rect r = rectTransform()->rect();
  const SpriteBorder& b = sprite->border;
  const Rect& uv = sprite->uv;
  // Borders in local units, shrunk together when the rectangle cannot hold both.
  auto fit = [](float low, float high, float span) {
    float sum = low + high;
    float k = sum > span && sum > 0 ? std::max(span, 0.0f) / sum : 1.0f;
    return std::pair{low * k, high * k};
  };
  auto [left, right] = fit(b.left, b.right, r.width);
  auto [bottom, top] = fit(b.bottom, b.top, r.height);
  const float xs[4] = {r.xMin(), r.xMin() + left, r.xMax() - right, r.xMax()};
  const float ys[4] = {r.yMin(), r.yMin() + bottom, r.yMax() - top, r.yMax()};
  const float us[4] = {uv.xMin(), uv.xMin() + uv.width * b.left / sprite->size.x,
                       uv.xMax() - uv.width * b.right / sprite->size.x, uv.xMax()};
  // Rows of the sprite run top to bottom: its bottom edge is the largest v.
  const float vs[4] = {uv.yMax(), uv.yMax() - uv.height * b.bottom / sprite->size.y,
                       uv.yMin() + uv.height * b.top / sprite->size.y, uv.yMin()};
  uint32_t first = 0;
  for (size_t row = 0; row < 4; ++row)
    for (size_t column = 0; column < 4; ++column) {
      uint32_t index = mesh.AddVertex({xs[column], ys[row]}, {us[column], vs[row]}, c);
      if (row == 0 && column == 0) first = index;
    }
  for (size_t row = 0; row < 3; ++row)
    for (size_t column = 0; column < 3; ++column) {
      if (xs[column + 1] - xs[column] <= 0 || ys[row + 1] - ys[row] <= 0) continue;
      uint32_t a = first + static_cast<uint32_t>(row * 4 + column);
      mesh.AddTriangle(a, a + 4, a + 5);
      mesh.AddTriangle(a, a + 5, a + 1);
    }
}

// A fan from the centre; the corners of the rectangle are among the fan's angles, so every
// triangle's outer edge lies on one side of the rectangle and the sector is exact. The fan always
// has its five triangles (unused ones collapse onto the sweep's end), so a fill that changes from
// frame to frame never grows the mesh.
void Image::AddRadial(UiMesh& mesh, Color c) {
  Rect r = rectTransform()->rect();
  Rect uv = sprite ? sprite->uv : Rect{0, 0, 1, 1};
  Vector2 center = r.center();
  float hw = r.width * 0.5f, hh = r.height * 0.5f;
  if (hw <= 0 || hh <= 0) return;
  static constexpr float OriginAngles[4] = {-90, 0, 90, 180};
  float start = OriginAngles[std::clamp(fillOrigin, 0, 3)];
  float direction = fillClockwise ? -1.0f : 1.0f;  // y grows upwards: clockwise lowers the angle
  float sweep = 360 * _fillAmount;

  // The two ends and at most four corners.
  // Unused slots hold infinity, so sorting the whole array leaves the steps in front.
  constexpr float Unused = std::numeric_limits<float>::infinity();
  std::array<float, 6> steps{0, sweep, Unused, Unused, Unused, Unused};
  size_t stepCount = 2;
  float cornerAngle = std::atan2(hh, hw) * Mathf::Rad2Deg;
  for (float corner : {cornerAngle, 180 - cornerAngle, 180 + cornerAngle, 360 - cornerAngle}) {
    float t = std::fmod((corner - start) * direction, 360.0f);
    if (t < 0) t += 360;
    if (t > 0 && t < sweep) steps[stepCount++] = t;
  }
  std::sort(steps.begin(), steps.end());

  auto boundary = [&](float t) {
    float a = (start + direction * t) * Mathf::Deg2Rad;
    float dx = std::cos(a), dy = std::sin(a);
    float s = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f,
                       std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f);
    return Vector2{center.x + dx * s, center.y + dy * s};
  };
  uint32_t hub = mesh.AddVertex(center, UvAt(r, uv, center), c);
  for (size_t i = 0; i + 1 < steps.size(); ++i) {
    const bool used = i + 1 < stepCount && steps[i + 1] - steps[i] >= 1e-4f;
    Vector2 a = boundary(used ? steps[i] : sweep), b = boundary(used ? steps[i + 1] : sweep);
    uint32_t ia = mesh.AddVertex(a, UvAt(r, uv, a), c);
    uint32_t ib = mesh.AddVertex(b, UvAt(r, uv, b), c);
    mesh.AddTriangle(hub, ia, ib);
  }
}

}  // namespace engine
