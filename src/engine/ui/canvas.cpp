#include "engine/ui/canvas.hpp"

#include <cmath>

#include "engine/platform/screen.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/grid_layout_group.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

namespace {

void LayoutSubtree(Transform& t) {
  SceneObject& o = t.gameObject();
  if (auto* rt = o.GetComponent<RectTransform>()) rt->ApplyLayout();
  if (auto* grid = o.GetComponent<GridLayoutGroup>(); grid && grid->isActiveAndEnabled()) grid->SetLayout();
  for (Transform* child : t.children())
    if (child->gameObject().activeSelf()) LayoutSubtree(*child);
}

void Collect(const Transform& t, std::vector<Graphic*>& out) {
  const SceneObject& o = t.gameObject();
  if (!o.activeInHierarchy()) return;
  for (auto& c : o.components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled() && !g->IsDestroyed()) out.push_back(g);
  for (Transform* child : t.children()) Collect(*child, out);
}

}  // namespace

Canvas::~Canvas() { SceneCanvases::Remove(*this, _slot); }

void Canvas::Awake() {
  if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
  transform().isRect = true;
  // Children laid out before the first frame see the real canvas size.
  UpdateLayout();
}

void Canvas::OnEnable() { SceneCanvases::Add(*this, _slot); }
void Canvas::OnDisable() { SceneCanvases::Remove(*this, _slot); }

Vector2 Canvas::effectiveScreenSize() const {
  if (screenSize.x > 0 && screenSize.y > 0) return screenSize;
  return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

float Canvas::scaleFactor() const {
  Vector2 screen = effectiveScreenSize();
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  float logW = std::log2(screen.x / referenceResolution.x);
  float logH = std::log2(screen.y / referenceResolution.y);
  float match = Mathf::Clamp01(matchWidthOrHeight);
  return std::exp2(logW + (logH - logW) * match);
}

void Canvas::UpdateLayout() {
  float s = scaleFactor();
  Vector2 screen = effectiveScreenSize();
  auto* rt = GetComponent<RectTransform>();
  if (!rt) rt = &gameObject().AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
  rt->sizeDelta = {screen.x / s, screen.y / s};
  // A canvas is a root: its transform maps reference units to screen pixels.
  Transform& t = transform();
  t.SetLocalRotation(Quaternion::identity());
  t.SetLocalScale({s, s, 1});
  rt->SetAnchoredPosition({screen.x * 0.5f, screen.y * 0.5f});
  for (Transform* child : t.children())
    if (child->gameObject().activeSelf()) LayoutSubtree(*child);
}

void Canvas::CollectGraphics(std::vector<Graphic*>& out) const { Collect(transform(), out); }

}  // namespace engine
