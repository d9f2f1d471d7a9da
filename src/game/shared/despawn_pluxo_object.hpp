#pragma once

namespace engine {
class SceneObject;
}

namespace pluxo {

// Gives a bit back to the object pool: its body turns kinematic and stops colliding, tweens on
// its shared material stop, and it rests inactive in the bin of its name. An object whose name
// has no bin (or with no pool in the scene) is destroyed instead; nullptr does nothing.
void DespawnPluxoObject(engine::SceneObject* object);

}  // namespace pluxo
