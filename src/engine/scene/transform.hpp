#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/matrix4x4.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector.hpp"
#include "engine/scene/child_list.hpp"
#include "engine/scene/transform_observer.hpp"

namespace engine {

class SceneObject;

enum class Space : uint8_t { Self, World };

// Position, rotation and scale of a scene object, and its place in the hierarchy.
// World values are cached and recomputed when this transform or an ancestor changes.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : _object(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& gameObject() const { return *_object; }
  // A transform lives and dies with its object; these let Ref<Transform> watch it.
  std::weak_ptr<const void> LifeToken() const;
  bool IsDestroyed() const;

  // Hierarchy. Child order is stable: it changes only through the calls below.
  Transform* parent() const { return _parent; }
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(_children.size()); }
  Transform* GetChild(int index) const;
  const ChildList& children() const { return _children; }
  // Makes room for `count` children, so that parenting that many here allocates nothing.
  void ReserveChildren(size_t count) { _children.Reserve(count); }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // True when this transform is `other` or one of its descendants.
  bool IsChildOf(const Transform& other) const;
  // Direct child with this name.
  Transform* Find(std::string_view name) const;
  Transform& root();

  Vector3 localPosition() const { return _localPosition; }
  void SetLocalPosition(Vector3 p);
  Quaternion localRotation() const { return _localRotation; }
  void SetLocalRotation(Quaternion q);
  Vector3 localScale() const { return _localScale; }
  void SetLocalScale(Vector3 s);
  Vector3 localEulerAngles() const { return _localRotation.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
  void SetLocalPositionAndRotation(Vector3 p, Quaternion q);

  Vector3 position() const;
  void SetPosition(Vector3 p);
  Quaternion rotation() const;
  void SetRotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  void SetPositionAndRotation(Vector3 p, Quaternion q);
  // World scale as the product of the local scales up the hierarchy.
  Vector3 lossyScale() const;

  const Matrix4x4& localToWorldMatrix() const;
  // Cached like the forward matrix, so repeated world-to-local conversions under one parent stay cheap.
  const Matrix4x4& worldToLocalMatrix() const;
  Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
  Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
  Vector3 TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }

  void Translate(Vector3 delta, Space relativeTo = Space::Self);
  void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
  void RotateAround(Vector3 point, Vector3 axis, float degrees);
  void LookAt(Vector3 worldPoint, Vector3 up = Vector3::up());

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }

  // Grows whenever the world pose of this transform changes (itself or an ancestor moved).
  uint32_t poseVersion() const { return _poseVersion; }
  // Observers are told of every change that grows poseVersion, in the order they started watching.
  void AddObserver(TransformObserver& observer);
  void RemoveObserver(TransformObserver& observer);
  // A user-interface rectangle keeps its local pose when pooled; set by the UI layer.
  bool isRect = false;

 private:
  friend class Scene;
  void MarkChanged(bool reparented = false);
  void UpdateWorld() const;
  void DetachFromParent();

  SceneObject* _object;
  Transform* _parent = nullptr;
  ChildList _children;
  Vector3 _localPosition;
  Quaternion _localRotation;
  Vector3 _localScale = Vector3::one();
  uint32_t _poseVersion = 0;
  TransformObserver* _observers = nullptr;
  mutable bool _worldDirty = true;
  mutable Matrix4x4 _localToWorld;
  mutable Matrix4x4 _worldToLocal;
  mutable bool _inverseDirty = true;
  mutable Quaternion _worldRotation;
  mutable Vector3 _lossyScale = Vector3::one();
};

}  // namespace engine
