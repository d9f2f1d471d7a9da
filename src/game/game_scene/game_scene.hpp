#pragma once

namespace engine {
class Scene;
}

namespace pluxo {

// The object template that holds the whole game.
inline constexpr const char* GameSceneTemplate = "GameScene";

// Registers the game's components, adds the systems the game runs on (physics, tweens, the pieces'
// guide lines) and instantiates the game scene into `scene`; false (logged) when its template
// cannot be loaded.
bool StartGameScene(engine::Scene& scene);

}  // namespace pluxo
