/*
 * Fits a canvas to the screen, lays out its subtree and decides the order in which canvases and
 * graphics draw. UpdateLayout derives one scale factor from the screen and reference sizes, gives
 * the canvas rectangle the screen size divided by that factor, then walks the active children
 * top-down. A canvas joins the scene's registry in OnEnable and leaves it in OnDisable or the
 * destructor; RootsInDrawingOrder reads that registry instead of searching the scene.
 */
#include "engine/ui/canvas.hpp"

#include <cmath>
#include <utility>

#include "engine/platform/screen.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/grid_layout_group.hpp"
#include "engine/ui/hierarchy_order.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

namespace {

// An object's own rectangle is settled before its grid runs, and both before its children are
// visited, so children build on finished parents.
void LayoutSubtree(Transform& t) {
  SceneObject& o = t.gameObject();
  if (auto* rt = o.GetComponent<RectTransform>()) rt->ApplyLayout();
  if (auto* grid = o.GetComponent<GridLayoutGroup>(); grid && grid->isActiveAndEnabled()) grid->SetLayout();
  for (Transform* child : t.children())
    if (child->gameObject().activeSelf()) LayoutSubtree(*child);
}

bool IsNested(const Canvas& canvas) {
  // The search starts at the parent, so two canvases on the same top-level object both count as
  // roots.
  Transform* parent = canvas.transform().parent();
  return parent && parent->gameObject().GetComponentInParent<Canvas>();
}

// Two canvases on one object keep the order of the object's components.
bool EarlierOnItsObject(const Canvas& a, const Canvas& b) {
  for (const auto& c : a.gameObject().components()) {
    if (c.get() == &a) return true;
    if (c.get() == &b) return false;
  }
  return false;
}

bool DrawsBefore(const Canvas& a, const Canvas& b) {
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
  if (&a.gameObject() == &b.gameObject()) return EarlierOnItsObject(a, b);
  return ComesBeforeInHierarchy(a.transform(), b.transform());
}

void Collect(const Transform& t, std::vector<Graphic*>& out) {
  const SceneObject& o = t.gameObject();
  // An inactive object ends the walk for its whole subtree, while a disabled graphic drops only
  // itself and its children are still visited.
  if (!o.activeInHierarchy()) return;
  for (auto& c : o.components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled() && !g->IsDestroyed()) out.push_back(g);
  for (Transform* child : t.children()) Collect(*child, out);
}

}  // namespace

Canvas::~Canvas() { SceneRegistry<Canvas>::Remove(*this, _slot); }

void Canvas::Awake() {
  if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
  transform().isRect = true;
  // Children laid out before the first frame see the real canvas size.
  UpdateLayout();
}

void Canvas::OnEnable() { SceneRegistry<Canvas>::Add(*this, _slot); }
void Canvas::OnDisable() { SceneRegistry<Canvas>::Remove(*this, _slot); }

Vector2 Canvas::effectiveScreenSize() const {
  if (screenSize.x > 0 && screenSize.y > 0) return screenSize;
  return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

float Canvas::scaleFactor() const {
  Vector2 screen = effectiveScreenSize();
  // Keeps zero and negative sizes out of the divisions and logarithms below. UpdateLayout divides
  // by the result, so the fallback must not be zero.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  // Blending logarithms lets doubling and halving cancel out. With a 1080 x 1920 reference, a 2160
  // x 1920 screen and a match of 0.5, logW is 1 and logH is 0, giving 2^0.5, about 1.41.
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
  // Set only when they differ: each set marks the whole canvas tree as moved.
  Transform& t = transform();
  if (!(t.localRotation() == Quaternion::identity())) t.SetLocalRotation(Quaternion::identity());
  if (const Vector3 scale{s, s, 1}; !(t.localScale() == scale)) t.SetLocalScale(scale);
  rt->SetAnchoredPosition({screen.x * 0.5f, screen.y * 0.5f});
  for (Transform* child : t.children())
    if (child->gameObject().activeSelf()) LayoutSubtree(*child);
}

void Canvas::CollectGraphics(std::vector<Graphic*>& out) const { Collect(transform(), out); }

void Canvas::RootsInDrawingOrder(const Scene& scene, std::vector<Canvas*>& out) {
  out.clear();
  for (Canvas* c : SceneRegistry<Canvas>::Of(scene))
    if (!IsNested(*c)) out.push_back(c);
  // Few canvases: an insertion sort keeps its place for equal keys and needs no buffer.
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && DrawsBefore(*out[j], *out[j - 1]); --j) std::swap(out[j], out[j - 1]);
}

}  // namespace engine
