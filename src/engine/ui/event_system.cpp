/*
 * Finds which UI graphics lie under a point and turns pointer input into down, up and click calls
 * on components. The queries and TopHit all run through FindHit, which differs only in when its
 * callback says stop. PointerDown stores a press per pointer with the handlers it found;
 * PointerMove updates its position, and PointerUp or PointerCancel takes it out and notifies those
 * handlers. OnFrameBegin feeds the frame's touches into these calls.
 */
#include "engine/ui/event_system.hpp"

#include <algorithm>

#include "engine/input/input.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_mask.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

namespace {

// The first component from `object` upwards that implements handler interface H.
template <class H>
Component* FindHandler(SceneObject* object) {
  // The nearest object wins, and on one object the first matching component in its list. A null
  // object skips the loop and gives null.
  for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
    for (auto& c : t->gameObject().components())
      if (!c->IsDestroyed() && c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return c.get();
  return nullptr;
}

bool Interactable(Component* handler) { return handler && CanvasGroup::EffectOn(handler->transform()).interactable; }

}  // namespace

// The canvas and graphic buffers are shared by all raycasts, so `stop` must not start another one:
// that would refill the lists while they are being walked. Each canvas is laid out just before its
// graphics are tested, so hits use current rectangles, and canvases below an accepted hit are not
// laid out at all.
template <class Stop>
bool EventSystem::FindHit(Vector2 screenPoint, Stop&& stop) const {
  Canvas::RootsInDrawingOrder(*_scene, _canvases);
  // Top-most first: the canvas drawn last, and in it the graphic drawn last.
  for (auto canvas = _canvases.rbegin(); canvas != _canvases.rend(); ++canvas) {
    (*canvas)->UpdateLayout();
    _graphics.clear();
    (*canvas)->CollectGraphics(_graphics);
    for (auto it = _graphics.rbegin(); it != _graphics.rend(); ++it) {
      Graphic* g = *it;
      if (!g->raycastTarget) continue;
      RectTransform* rt = g->rectTransform();
      if (!rt || !rt->ContainsWorldPoint(screenPoint)) continue;
      if (!RectMask::Reveals(g->transform(), screenPoint)) continue;
      if (!CanvasGroup::EffectOn(g->transform()).blocksRaycasts) continue;
      if (stop(*g)) return true;
    }
  }
  return false;
}

void EventSystem::RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& results) const {
  results.clear();
  FindHit(screenPoint, [&results](Graphic& g) {
    results.push_back({&g, &g.gameObject()});
    // Never accepting a hit makes FindHit go through all of them.
    return false;
  });
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) const {
  std::vector<RaycastResult> results;
  RaycastAll(screenPoint, results);
  return results;
}

bool EventSystem::IsPointerOverUi(Vector2 screenPoint) const {
  return FindHit(screenPoint, [](Graphic&) { return true; });
}

SceneObject* EventSystem::TopHit(Vector2 screenPoint) const {
  SceneObject* top = nullptr;
  FindHit(screenPoint, [&top](Graphic& g) {
    top = &g.gameObject();
    return true;
  });
  return top;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  // A pointer that is not down has no press and therefore counts as not over the UI.
  const Press* press = FindPress(pointerId);
  return press && IsPointerOverUi(press->position);
}

bool EventSystem::IsOverElementWithTag(Vector2 screenPoint, std::string_view tag) const {
  // Hits without the tag are passed over, so a tagged element counts even when another covers it.
  return FindHit(screenPoint, [tag](Graphic& g) { return g.gameObject().CompareTag(tag); });
}

const EventSystem::Press* EventSystem::FindPress(int pointerId) const {
  for (const Press& p : _presses)
    if (p.pointerId == pointerId) return &p;
  return nullptr;
}

bool EventSystem::TakePress(int pointerId, Press& out) {
  for (size_t i = 0; i < _presses.size(); ++i) {
    if (_presses[i].pointerId != pointerId) continue;
    out = std::move(_presses[i]);
    // The last press fills the gap, so the list's order is not kept. With presses A, B, C, taking
    // A leaves C, B. The check avoids moving the last element onto itself.
    if (i + 1 != _presses.size()) _presses[i] = std::move(_presses.back());
    _presses.pop_back();
    return true;
  }
  return false;
}

void EventSystem::PointerDown(int pointerId, Vector2 position) {
  Press press{pointerId, position, position, nullptr, nullptr};
  if (SceneObject* top = TopHit(position)) {
    Component* down = FindHandler<PointerDownHandler>(top);
    Component* click = FindHandler<PointerClickHandler>(top);
    // A handler that is not interactable is dropped without looking further up for another. The
    // press is recorded even with no handlers, so the pointer's position can still be queried.
    if (Interactable(down)) press.downHandler = down;
    if (Interactable(click)) press.clickHandler = click;
  }
  // A second press of a finger without a release replaces the first.
  auto same =
      std::find_if(_presses.begin(), _presses.end(), [pointerId](const Press& p) { return p.pointerId == pointerId; });
  if (same != _presses.end())
    *same = press;
  else
    _presses.push_back(press);
  // The press is stored before the handler runs, and only the local copy is used from here,
  // because the handler may itself cause input that changes the list.
  if (Component* down = press.downHandler.get())
    dynamic_cast<PointerDownHandler*>(down)->OnPointerDown({pointerId, position, position});
}

void EventSystem::PointerMove(int pointerId, Vector2 position) {
  for (Press& p : _presses)
    if (p.pointerId == pointerId) p.position = position;
}

void EventSystem::PointerUp(int pointerId, Vector2 position) {
  Press press;
  if (!TakePress(pointerId, press)) return;
  PointerEvent e{pointerId, position, press.pressPosition};
  // The release goes to the component that took the press, wherever the pointer is now, so it can
  // end its pressed state.
  if (Component* down = press.downHandler.get())
    if (auto* up = dynamic_cast<PointerUpHandler*>(down)) up->OnPointerUp(e);
  Component* pressed = press.clickHandler.get();
  if (!pressed) return;
  // A click needs the release over the element that took the press.
  SceneObject* top = TopHit(position);
  // Handlers are compared, not the objects hit: pressing a button's label and releasing on its
  // icon still clicks, since both lead up to the same button.
  if (!top || FindHandler<PointerClickHandler>(top) != pressed) return;
  // Checked again because a canvas group may have changed between press and release.
  if (!Interactable(pressed)) return;
  dynamic_cast<PointerClickHandler*>(pressed)->OnPointerClick(e);
}

void EventSystem::PointerCancel(int pointerId) {
  Press press;
  if (!TakePress(pointerId, press)) return;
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
