#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class Scene;
class SpriteRenderer;
class SurfaceCutout;

// What one scene has to draw: its enabled cameras, lights, mesh and sprite renderers, particle
// systems and surface cutouts. Each component registers with the set of its own scene while enabled, so
// two scenes alive at once never see each other's objects. A scene's set exists while at
// least one of its components is registered.
class SceneRenderables {
 public:
  // Where a component is registered: its scene's set and its place in that set's list.
  struct Slot {
    SceneRenderables* set = nullptr;
    size_t index = SIZE_MAX;
  };

  // The scene's set; an empty one when nothing of the scene is registered.
  static const SceneRenderables& Of(const Scene& scene);

  const std::vector<Camera*>& cameras() const { return _cameras.items; }                    // in the order enabled
  const std::vector<Light*>& lights() const { return _lights.items; }                       // in the order enabled
  const std::vector<MeshRenderer*>& meshRenderers() const { return _meshRenderers.items; }  // in no order
  const std::vector<SpriteRenderer*>& spriteRenderers() const { return _spriteRenderers.items; }
  const std::vector<ParticleSystem*>& particleSystems() const { return _particleSystems.items; }
  const std::vector<SurfaceCutout*>& surfaceCutouts() const { return _surfaceCutouts.items; }  // in the order enabled

  // Called by the components from OnEnable, and from OnDisable and their destructors. Adding a
  // registered component or removing an unregistered one does nothing.
  template <class T>
  static void Add(T& component, Slot& slot);
  template <class T>
  static void Remove(T& component, Slot& slot);

  explicit SceneRenderables(const Scene* scene) : _scene(scene) {}

 private:
  // Keeps the order of enabling (few members: cameras, lights, cutouts).
  template <class T>
  struct OrderedList {
    std::vector<T*> items;
    void Add(T* item, Slot& slot);
    void Remove(T* item, Slot& slot);
  };
  // Constant-time add and remove; each member keeps its index in its slot.
  template <class T>
  struct UnorderedList {
    std::vector<T*> items;
    std::vector<Slot*> slots;
    void Add(T* item, Slot& slot);
    void Remove(T* item, Slot& slot);
  };

  OrderedList<Camera>& ListOf(Camera*) { return _cameras; }
  OrderedList<Light>& ListOf(Light*) { return _lights; }
  UnorderedList<MeshRenderer>& ListOf(MeshRenderer*) { return _meshRenderers; }
  UnorderedList<SpriteRenderer>& ListOf(SpriteRenderer*) { return _spriteRenderers; }
  UnorderedList<ParticleSystem>& ListOf(ParticleSystem*) { return _particleSystems; }
  OrderedList<SurfaceCutout>& ListOf(SurfaceCutout*) { return _surfaceCutouts; }
  bool empty() const;

  const Scene* _scene;
  OrderedList<Camera> _cameras;
  OrderedList<Light> _lights;
  UnorderedList<MeshRenderer> _meshRenderers;
  UnorderedList<SpriteRenderer> _spriteRenderers;
  UnorderedList<ParticleSystem> _particleSystems;
  OrderedList<SurfaceCutout> _surfaceCutouts;
};

}  // namespace engine
