#pragma once

#include "engine/physics/rigidbody.hpp"
#include "engine/scene/scene_object.hpp"

namespace pluxo::Animate {

// The body a push component pushes: its own when its object is on the wall layer, else the
// first one on its object or its active descendants; nullptr when there is none.
engine::Rigidbody* FindPushBody(engine::SceneObject& own);

}  // namespace pluxo::Animate
