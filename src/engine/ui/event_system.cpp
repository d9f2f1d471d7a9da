#include "engine/ui/event_system.hpp"

#include <algorithm>

#include "engine/input/input.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

namespace {

// The first component from `object` upwards that implements handler interface H.
template <class H>
Component* FindHandler(SceneObject* object) {
  for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
    for (auto& c : t->gameObject().components())
      if (!c->IsDestroyed() && c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return c.get();
  return nullptr;
}

bool Interactable(Component* handler) { return handler && CanvasGroup::EffectOn(handler->transform()).interactable; }

}  // namespace

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) const {
  std::vector<Canvas*> canvases = _scene->FindObjectsOfType<Canvas>();
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder > b->sortingOrder; });
  std::vector<RaycastResult> hits;
  std::vector<Graphic*> graphics;
  for (Canvas* canvas : canvases) {
    if (!canvas->isActiveAndEnabled()) continue;
    // Nested canvases draw with their root canvas.
    if (Transform* parent = canvas->transform().parent(); parent && parent->gameObject().GetComponentInParent<Canvas>())
      continue;
    canvas->UpdateLayout();
    graphics.clear();
    canvas->CollectGraphics(graphics);
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
      Graphic* g = *it;
      if (!g->raycastTarget) continue;
      RectTransform* rt = g->rectTransform();
      if (!rt || !rt->ContainsWorldPoint(screenPoint)) continue;
      if (!CanvasGroup::EffectOn(g->transform()).blocksRaycasts) continue;
      hits.push_back({g, &g->gameObject()});
    }
  }
  return hits;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  auto it = _presses.find(pointerId);
  return it != _presses.end() && IsPointerOverUi(it->second.position);
}

bool EventSystem::IsOverElementWithTag(Vector2 screenPoint, std::string_view tag) const {
  for (const RaycastResult& hit : RaycastAll(screenPoint))
    if (hit.gameObject->CompareTag(tag)) return true;
  return false;
}

void EventSystem::PointerDown(int pointerId, Vector2 position) {
  Press press{position, position, nullptr, nullptr};
  std::vector<RaycastResult> hits = RaycastAll(position);
  if (!hits.empty()) {
    SceneObject* top = hits.front().gameObject;
    Component* down = FindHandler<PointerDownHandler>(top);
    Component* click = FindHandler<PointerClickHandler>(top);
    if (Interactable(down)) press.downHandler = down;
    if (Interactable(click)) press.clickHandler = click;
  }
  _presses[pointerId] = press;
  if (Component* down = press.downHandler.get())
    dynamic_cast<PointerDownHandler*>(down)->OnPointerDown({pointerId, position, position});
}

void EventSystem::PointerMove(int pointerId, Vector2 position) {
  auto it = _presses.find(pointerId);
  if (it != _presses.end()) it->second.position = position;
}

void EventSystem::PointerUp(int pointerId, Vector2 position) {
  auto it = _presses.find(pointerId);
  if (it == _presses.end()) return;
  Press press = it->second;
  _presses.erase(it);
  PointerEvent e{pointerId, position, press.pressPosition};
  if (Component* down = press.downHandler.get())
    if (auto* up = dynamic_cast<PointerUpHandler*>(down)) up->OnPointerUp(e);
  Component* pressed = press.clickHandler.get();
  if (!pressed) return;
  // A click needs the release over the element that took the press.
  std::vector<RaycastResult> hits = RaycastAll(position);
  if (hits.empty() || FindHandler<PointerClickHandler>(hits.front().gameObject) != pressed) return;
  if (!Interactable(pressed)) return;
  dynamic_cast<PointerClickHandler*>(pressed)->OnPointerClick(e);
}

void EventSystem::PointerCancel(int pointerId) {
  auto it = _presses.find(pointerId);
  if (it == _presses.end()) return;
  Press press = it->second;
  _presses.erase(it);
  if (Component* down = press.downHandler.get())
    if (auto* up = dynamic_cast<PointerUpHandler*>(down))
      up->OnPointerUp({pointerId, press.position, press.pressPosition});
}

void EventSystem::OnFrameBegin(Scene&) {
  for (const Touch& t : Input::touches()) {
    switch (t.phase) {
      case TouchPhase::Began:
        PointerDown(t.fingerId, t.position);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        PointerMove(t.fingerId, t.position);
        break;
      case TouchPhase::Ended:
        PointerUp(t.fingerId, t.position);
        break;
      case TouchPhase::Canceled:
        PointerCancel(t.fingerId);
        break;
    }
  }
}

}  // namespace engine
