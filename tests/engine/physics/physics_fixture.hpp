/*
 * Gives the physics tests a scene with a physics world in it, helpers that build floors, boxes,
 * balls and trigger volumes, and a component that writes down the callbacks it receives. The
 * helpers return references to objects in the scene, so a test can adjust the body or attach a log
 * before it runs frames. Callbacks reach a log through its overrides, which share one private
 * method.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/physics/collider.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "scene_fixture.hpp"

namespace physics_test {

using engine::Vector3;

// Records the physics callbacks its object receives.
class ContactLog : public engine::Component {
 public:
  struct Entry {
    std::string kind;
    std::string other;
  };
  std::vector<Entry> entries;
  // Borrowed, so the vector must outlive the callbacks; while null, the log keeps just its own
  // entries.
  std::vector<std::string>* shared = nullptr;  // order across objects

  void OnTriggerEnter(engine::Collider& other) override { Add("TriggerEnter", other); }
  void OnTriggerExit(engine::Collider& other) override { Add("TriggerExit", other); }
  void OnCollisionEnter(engine::Collider& other) override { Add("CollisionEnter", other); }
  int Count(const std::string& kind) const {
    int n = 0;
    for (auto& e : entries) n += e.kind == kind;
    return n;
  }

 private:
  // The shared line reads receiver:kind:other, for example Volume:TriggerEnter:Bit, so logs that
  // point at one vector show how their events interleave.
  void Add(const std::string& kind, engine::Collider& other) {
    entries.push_back({kind, other.gameObject().name});
    if (shared) shared->push_back(gameObject().name + ":" + kind + ":" + other.gameObject().name);
  }
};

class PhysicsTest : public testing_support::SceneTest {
 protected:
  engine::PhysicsWorld& world = scene.AddSystem<engine::PhysicsWorld>();

  static int Layer(const char* name) { return engine::LayerMask::NameToLayer(name); }

  // A static box whose top face is at y = top.
  engine::SceneObject& Ground(float top = 0, float thickness = 0.2f, float width = 20) {
    auto& o = scene.CreateObject("Ground");
    o.SetLayer(Layer("Ground"));
    // The centre sits half a thickness below the surface: top 0 and thickness 0.2 put it at y =
    // -0.1.
    o.transform().SetPosition({0, top - thickness * 0.5f, 0});
    o.AddComponent<engine::BoxCollider>().SetSize({width, thickness, width});
    return o;
  }

  engine::SceneObject& BoxBit(Vector3 position, float size, const std::string& name = "Bit") {
    auto& o = scene.CreateObject(name);
    o.SetLayer(Layer("ObjectOnSurface"));
    o.transform().SetPosition(position);
    o.AddComponent<engine::BoxCollider>().SetSize({size, size, size});
    o.AddComponent<engine::Rigidbody>();
    return o;
  }

  engine::SceneObject& SphereBit(Vector3 position, float radius, const std::string& name = "Ball") {
    auto& o = scene.CreateObject(name);
    o.SetLayer(Layer("ObjectOnSurface"));
    o.transform().SetPosition(position);
    o.AddComponent<engine::SphereCollider>().SetRadius(radius);
    o.AddComponent<engine::Rigidbody>();
    return o;
  }

  engine::SceneObject& TriggerBox(Vector3 position, Vector3 size, const std::string& name = "Volume") {
    auto& o = scene.CreateObject(name);
    o.transform().SetPosition(position);
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.SetSize(size);
    box.SetIsTrigger(true);
    return o;
  }

  // Dereferences the lookup without a check, so pass an object that has a Rigidbody; Ground and
  // TriggerBox add none.
  static engine::Rigidbody& Body(engine::SceneObject& o) { return *o.GetComponent<engine::Rigidbody>(); }
  static Vector3 Pos(engine::SceneObject& o) { return o.transform().position(); }
};

}  // namespace physics_test
