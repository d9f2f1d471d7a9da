#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/quaternion.hpp"
#include "engine/math/vector.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace engine {

class Scene;
class SceneObject;

// Keeps inactive instances of object templates for reuse, one bin per template name (the
// last part of its asset path). Resting instances are inactive children of the pool's own
// object, named "Poolkeep". Instances come from AssetDatabase::Instantiate.
class ObjectPool : public Component {
 public:
  static constexpr const char* PoolkeepName = "Poolkeep";

  // The pool of the current scene, set while one is awake.
  static ObjectPool* Instance();
  // Creates a "Poolkeep" object in `scene` with a pool on it.
  static ObjectPool& Create(Scene& scene);

  void Awake() override;
  void OnDestroy() override;

  // Makes sure the bin of this template exists and holds at least `count` resting instances.
  // False (logged) when there is no template at `templatePath`.
  bool Prewarm(std::string_view templatePath, int count);
  bool HasBin(std::string_view name) const;
  int RestingCount(std::string_view name) const;

  // An active instance from the bin `name`, placed at the world `position` and `rotation`
  // under `parent` (nullptr: a scene root). An empty bin grows by one from its template.
  // nullptr with an error line when there is no bin of that name.
  SceneObject* Spawn(std::string_view name, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
  // Deactivates `object` and puts it back into the bin of its name, under the pool. A
  // user-interface rectangle keeps its local pose, any other object its world pose.
  // False (logged) when there is no bin of that name or the object is destroyed.
  bool Despawn(SceneObject& object);

 private:
  struct Bin {
    std::string templatePath;
    std::vector<Ref<SceneObject>> resting;
  };

  SceneObject* Grow(Bin& bin);
  void PutToRest(Bin& bin, SceneObject& object);
  bool IsResting(const Bin& bin, const SceneObject& object) const;

  std::map<std::string, Bin, std::less<>> _bins;
};

}  // namespace engine
