#pragma once

#include <cstdint>

#include "engine/math/vector.hpp"
#include "engine/scene/component.hpp"

namespace engine {

class Rigidbody;
namespace physics_internal {
struct WorldRecord;
struct ComponentLink;
}  // namespace physics_internal

// A collision shape on a scene object. With a Rigidbody on the object or an ancestor it is part
// of that body (several colliders form one compound body); otherwise it is a static collider that
// may still be moved by its transform. Sizes follow the object's world (lossy) scale. Field
// changes take effect at the next physics step.
class Collider : public Component {
 public:
  enum class Shape : uint8_t { Box, Sphere, Capsule };

  // Offset of the shape in the object's local space.
  Vector3 center() const { return _center; }
  void SetCenter(Vector3 center);
  // Reports overlaps (OnTriggerEnter/Exit) instead of colliding.
  bool isTrigger() const { return _isTrigger; }
  void SetIsTrigger(bool trigger);

  Shape shape() const { return _shape; }
  // The body this collider belongs to, or nullptr for a static collider.
  Rigidbody* attachedRigidbody() const;
  // Identifier in the physics world, fresh each time the collider enters it; 0 outside.
  uint64_t physicsId() const { return _physicsId; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnLayerChanged() override;

 protected:
  explicit Collider(Shape shape) : _shape(shape) {}
  // Sets a field the Bullet shape is built from; the shape is rebuilt at the next step.
  template <class T>
  void SetShapeField(T& field, T value) {
    field = value;
    ShapeFieldChanged();
  }

 private:
  friend struct physics_internal::ComponentLink;
  void ShapeFieldChanged();
  Shape _shape;
  Vector3 _center;
  bool _isTrigger = false;
  uint64_t _physicsId = 0;
  bool _registered = false;
  // The record this collider is part of; kept while disabled, for when it comes back.
  physics_internal::WorldRecord* _record = nullptr;
};

class BoxCollider final : public Collider {
 public:
  BoxCollider() : Collider(Shape::Box) {}
  Vector3 size() const { return _size; }
  void SetSize(Vector3 size);

 private:
  Vector3 _size = Vector3::one();
};

class SphereCollider final : public Collider {
 public:
  SphereCollider() : Collider(Shape::Sphere) {}
  float radius() const { return _radius; }
  void SetRadius(float radius);

 private:
  float _radius = 0.5f;
};

class CapsuleCollider final : public Collider {
 public:
  CapsuleCollider() : Collider(Shape::Capsule) {}
  float radius() const { return _radius; }
  void SetRadius(float radius);
  // Total length including both caps, along `direction`.
  float height() const { return _height; }
  void SetHeight(float height);
  // Axis of the capsule: 0 = x, 1 = y, 2 = z.
  int direction() const { return _direction; }
  void SetDirection(int direction);

 private:
  float _radius = 0.5f;
  float _height = 2.0f;
  int _direction = 1;
};

}  // namespace engine
