#pragma once

namespace engine {
class Scene;
}

namespace pluxo {

// What the game can show before its levels exist: the lit demo track with bits raining onto
// it under real physics, a spinning gem, and a heads-up display with a counter and a bar.
void BuildShowcaseScene(engine::Scene& scene);

}  // namespace pluxo
