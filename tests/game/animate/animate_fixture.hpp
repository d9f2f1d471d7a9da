#pragma once

#include <string>

#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tween/tween_manager.hpp"
#include "scene_fixture.hpp"

namespace animate_test {

// A scene that runs tweens, with helpers to build an animated part and its bits.
class AnimateTest : public testing_support::SceneTest {
 protected:
  AnimateTest() { scene.AddSystem<engine::TweenManager>(); }

  engine::SceneObject& Group(const std::string& name, engine::SceneObject* parent = nullptr) {
    return scene.CreateObject(name, parent ? &parent->transform() : nullptr);
  }
  // A bit: tagged, with a body of its own, dynamic as a freshly generated piece leaves it.
  engine::SceneObject& Bit(engine::SceneObject& parent, engine::Vector3 localPosition,
                           const std::string& name = "Bit") {
    auto& bit = scene.CreateObject(name, &parent.transform());
    bit.tag = "PluxoObject";
    bit.transform().SetLocalPosition(localPosition);
    bit.transform().SetLocalScale({0.1f, 0.1f, 0.1f});
    bit.AddComponent<engine::BoxCollider>();
    bit.AddComponent<engine::Rigidbody>();
    return bit;
  }
  static bool Kinematic(engine::SceneObject& bit) { return bit.GetComponent<engine::Rigidbody>()->isKinematic(); }
};

}  // namespace animate_test
