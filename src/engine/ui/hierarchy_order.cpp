#include "engine/ui/hierarchy_order.hpp"

#include "engine/scene/scene.hpp"
#include "engine/scene/transform.hpp"

namespace engine {

namespace {

int Depth(const Transform& t) {
  int depth = 0;
  for (const Transform* at = t.parent(); at; at = at->parent()) ++depth;
  return depth;
}

// Whether `a` is before `b` in `list`, both being members; searches inwards from both ends.
bool EarlierInList(const ChildList& list, const Transform* a, const Transform* b) {
  size_t front = 0, back = list.size();
  while (front < back) {
    if (list[front] == a) return true;
    if (list[front] == b) return false;
    --back;
    if (list[back] == a) return false;
    if (list[back] == b) return true;
    ++front;
  }
  return false;
}

}  // namespace

bool ComesBeforeInHierarchy(const Transform& a, const Transform& b) {
  const Transform* x = &a;
  const Transform* y = &b;
  int dx = Depth(a), dy = Depth(b);
  for (; dx > dy; --dx) x = x->parent();
  for (; dy > dx; --dy) y = y->parent();
  // One holds the other: the ancestor comes first.
  if (x == y) return x == &a && &a != &b;
  while (x->parent() != y->parent()) {
    x = x->parent();
    y = y->parent();
  }
  const ChildList& siblings = x->parent() ? x->parent()->children() : a.gameObject().scene().roots();
  return EarlierInList(siblings, x, y);
}

}  // namespace engine
