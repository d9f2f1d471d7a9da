/*
 * Keeps the hierarchy and derives world poses from local ones on demand. Setters store a local
 * value and call MarkChanged, which marks the whole subtree stale and notifies observers; world
 * readers go through UpdateWorld, which recomputes a stale pose after bringing its parent up to
 * date. World setters first convert their input into the parent's space. Reparenting moves the
 * transform between child lists, or the scene's root list, and then has the scene refresh the
 * object's active state.
 */
#include "engine/scene/transform.hpp"

#include <algorithm>

#include "engine/core/assert.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"

namespace engine {

std::weak_ptr<const void> Transform::LifeToken() const { return _object->LifeToken(); }

bool Transform::IsDestroyed() const { return _object->IsDestroyed(); }

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return _children[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  const ChildList& siblings = _parent ? _parent->_children : _object->scene()._roots;
  // A transform not found in the list reads as index 0 rather than a negative number.
  return std::max(siblings.IndexOf(this), 0);
}

void Transform::SetSiblingIndex(int index) {
  ChildList& siblings = _parent ? _parent->_children : _object->scene()._roots;
  if (!siblings.Erase(this)) return;
  // The index counts positions after the removal: moving A to 1 in A, B, C inserts into B, C and
  // gives B, A, C.
  siblings.Insert(static_cast<size_t>(std::max(index, 0)), this);
}

void Transform::SetAsLastSibling() {
  const ChildList& siblings = _parent ? _parent->_children : _object->scene()._roots;
  // With three siblings this passes 3, though only two remain once this one is erased, so Insert
  // has to accept an index beyond the end.
  SetSiblingIndex(static_cast<int>(siblings.size()));
}

// A transform counts as a child of itself, which is how SetParent also refuses to make it its own
// parent.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->_parent)
    if (t == &other) return true;
  return false;
}

// Looks at direct children only and returns the first match.
Transform* Transform::Find(std::string_view name) const {
  for (Transform* c : _children)
    if (c->_object->name == name) return c;
  return nullptr;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->_parent) t = t->_parent;
  return *t;
}

void Transform::DetachFromParent() {
  if (_parent) {
    _parent->_children.Erase(this);
    _parent = nullptr;
  } else {
    _object->scene().RootRemoved(*this);
  }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == _parent) return;
  if (parent && parent->IsChildOf(*this)) {
    Log::Warning("Cannot parent '" + _object->name + "' under its own descendant '" + parent->_object->name + "'");
    return;
  }
  PLUXO_ASSERT(!parent || &parent->_object->scene() == &_object->scene(), "A parent from another scene");
  if (parent && &parent->_object->scene() != &_object->scene()) {
    Log::Warning("Cannot parent '" + _object->name + "' under an object of another scene");
    return;
  }
  Vector3 worldPos, worldScale;
  Quaternion worldRot;
  // The world pose must be read while the old parent is still linked; after the detach it could
  // not be recovered.
  if (worldPositionStays) {
    if (_worldDirty && _parent) {
      // Our own world matrix is stale and about to change again: read the pose off the parent's.
      worldPos = _parent->TransformPoint(_localPosition);
      worldRot = (_parent->rotation() * _localRotation).normalized();
      worldScale = Vector3::Scale(_parent->lossyScale(), _localScale);
    } else {
      worldPos = position();
      worldRot = rotation();
      worldScale = lossyScale();
    }
  }
  DetachFromParent();
  _parent = parent;
  if (parent)
    parent->_children.PushBack(this);
  else
    _object->scene().RootAdded(*this);
  if (worldPositionStays) {
    Quaternion parentRot = parent ? parent->rotation() : Quaternion::identity();
    Vector3 parentScale = parent ? parent->lossyScale() : Vector3::one();
    _localPosition = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
    _localRotation = (Quaternion::Inverse(parentRot) * worldRot).normalized();
    // A world scale of 6 under a parent scale of 2 becomes a local 3. Under a parent scale of 0 no
    // local value could restore it, so the 6 is kept.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    _localScale = {div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y),
                   div(worldScale.z, parentScale.z)};
  }
  // Comes after the local pose is final, so observers that read the transform see the new one.
  // Descendants are told of the reparenting too.
  MarkChanged(true);
  // The new parent may differ in activity from the old one.
  _object->scene().RefreshActive(*_object);
}

void Transform::SetLocalPosition(Vector3 p) {
  _localPosition = p;
  MarkChanged();
}

void Transform::SetLocalRotation(Quaternion q) {
  _localRotation = q.normalized();
  MarkChanged();
}

void Transform::SetLocalScale(Vector3 s) {
  _localScale = s;
  MarkChanged();
}

// Sets both values before a single MarkChanged, so observers are notified once instead of twice.
void Transform::SetLocalPositionAndRotation(Vector3 p, Quaternion q) {
  _localPosition = p;
  _localRotation = q.normalized();
  MarkChanged();
}

Vector3 Transform::position() const { return localToWorldMatrix().GetPosition(); }

void Transform::SetPosition(Vector3 p) { SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p); }

Quaternion Transform::rotation() const {
  UpdateWorld();
  return _worldRotation;
}

void Transform::SetRotation(Quaternion q) {
  // World rotation is parent times local, so the parent's inverse on the left gives the local one.
  SetLocalRotation(_parent ? Quaternion::Inverse(_parent->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  _localPosition = _parent ? _parent->InverseTransformPoint(p) : p;
  _localRotation = (_parent ? Quaternion::Inverse(_parent->rotation()) * q : q).normalized();
  MarkChanged();
}

Vector3 Transform::lossyScale() const {
  UpdateWorld();
  return _lossyScale;
}

const Matrix4x4& Transform::localToWorldMatrix() const {
  UpdateWorld();
  return _localToWorld;
}

const Matrix4x4& Transform::worldToLocalMatrix() const {
  UpdateWorld();
  // The inverse is computed only when asked for, and then kept until the world matrix is next
  // rebuilt.
  if (_inverseDirty) {
    _worldToLocal = _localToWorld.inverse();
    _inverseDirty = false;
  }
  return _worldToLocal;
}

void Transform::Translate(Vector3 delta, Space relativeTo) {
  if (relativeTo == Space::World)
    SetPosition(position() + delta);
  else
    SetPosition(position() + TransformDirection(delta));
}

// Self multiplies on the right, turning about the object's own axes; otherwise the turn goes on
// the left of the world rotation and uses the world's axes.
void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
  Quaternion r = Quaternion::Euler(eulerDegrees);
  if (relativeTo == Space::Self)
    SetLocalRotation(_localRotation * r);
  else
    SetRotation(r * rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
  Quaternion q = Quaternion::AngleAxis(degrees, axis);
  // The offset from the point is turned and added back: at x = 3, half a turn about the y axis
  // through x = 1 turns the offset 2 into -2 and ends at x = -1. The object's rotation turns along
  // with it.
  SetPositionAndRotation(point + q * (position() - point), q * rotation());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 upAxis) {
  Vector3 d = worldPoint - position();
  // A target almost at the object's own position gives no usable direction, so the rotation is
  // kept.
  if (d.sqrMagnitude() < Mathf::Epsilon) return;
  SetRotation(Quaternion::LookRotation(d, upAxis));
}

// Observers are chained through their own _nextObserver, so one can be in a single transform's
// list at a time. Adding goes to the end, which keeps notification in order of registration;
// adding twice has no effect.
void Transform::AddObserver(TransformObserver& observer) {
  TransformObserver** link = &_observers;
  while (*link) {
    if (*link == &observer) return;
    link = &(*link)->_nextObserver;
  }
  observer._nextObserver = nullptr;
  *link = &observer;
}

void Transform::RemoveObserver(TransformObserver& observer) {
  for (TransformObserver** link = &_observers; *link; link = &(*link)->_nextObserver)
    if (*link == &observer) {
      *link = observer._nextObserver;
      observer._nextObserver = nullptr;
      return;
    }
}

// Visits the subtree even where it is already stale, because observers must hear of every change
// and _poseVersion must rise with it.
void Transform::MarkChanged(bool reparented) {
  _worldDirty = true;
  ++_poseVersion;
  for (TransformObserver* o = _observers; o; o = o->_nextObserver) o->OnTransformChanged(*this, reparented);
  for (Transform* c : _children) c->MarkChanged(reparented);
}

void Transform::UpdateWorld() const {
  // A clean transform can return without checking its ancestors, since a change to one of them
  // would have marked this one stale as well.
  if (!_worldDirty) return;
  Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
  if (_parent) {
    _parent->UpdateWorld();
    _localToWorld = _parent->_localToWorld * local;
    _worldRotation = (_parent->_worldRotation * _localRotation).normalized();
    // Scales multiply per axis, so 2 over 3 gives 6; skew from rotated parents shows in the matrix
    // but not here.
    _lossyScale = Vector3::Scale(_parent->_lossyScale, _localScale);
  } else {
    _localToWorld = local;
    _worldRotation = _localRotation;
    _lossyScale = _localScale;
  }
  _worldDirty = false;
  _inverseDirty = true;
}

}  // namespace engine
