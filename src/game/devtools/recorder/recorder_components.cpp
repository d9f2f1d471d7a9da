/*
 * Enters the two recorder components in the shared component registry under string names, and
 * binds five scene references of the second one to theirs.
 */
#include "game/devtools/recorder/recorder_components.hpp"

#include "engine/assets/component_registry.hpp"
#include "game/black_hole/black_hole_animation_killer.hpp"
#include "game/black_hole/black_hole_destroyer.hpp"
#include "game/devtools/recorder/extensive_recorder.hpp"
#include "game/devtools/recorder/pluxo_gameplay_recorder.hpp"
#include "game/level/level.hpp"

namespace pluxo {

void RegisterRecorderComponents() {
  auto& registry = engine::ComponentRegistry::Instance();
  registry.Register<PluxoGameplayRecorder>("PluxoGameplayRecorder");
  // Each name is paired with a pointer to the member it stands for, so the two must change
  // together.
  registry.Register<ExtensiveRecorder>("ExtensiveRecorder")
      .Field("Level", &ExtensiveRecorder::Level)
      .Field("Hole", &ExtensiveRecorder::Hole)
      .Field("Camera", &ExtensiveRecorder::Camera)
      .Field("Destroyer", &ExtensiveRecorder::Destroyer)
      .Field("AnimationKiller", &ExtensiveRecorder::AnimationKiller);
}

}  // namespace pluxo
