#pragma once

namespace engine {

class Transform;

// Whether `a` comes before `b` in a depth-first walk of their scene: roots in order, a parent
// before its children, siblings in sibling order. False when `a` is `b`. The cost follows the
// depth of the two and their distance from the ends of one sibling list, not the scene's size
// (roots or siblings near either end are found at once).
bool ComesBeforeInHierarchy(const Transform& a, const Transform& b);

}  // namespace engine
