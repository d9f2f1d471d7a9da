#include "game/ui/screen_components.hpp"

#include "engine/assets/component_registry.hpp"
#include "engine/ui/image.hpp"
#include "game/ui/level_progress_ui.hpp"
#include "game/ui/loading_ui.hpp"
#include "game/ui/settings_components.hpp"
#include "game/ui/start_screen.hpp"
#include "game/ui/ui_controller.hpp"

namespace pluxo {

void RegisterScreenComponents() {
  auto& registry = engine::ComponentRegistry::Instance();
  registry.Register<UiController>("UiController")
      .Field("StartScreen", &UiController::StartScreen)
      .Field("LevelProgressFill", &UiController::LevelProgressFill);
  registry.Register<StartScreen>("StartScreen");
  registry.Register<LoadingUI>("LoadingUI");
  RegisterSettingsComponents();
  LevelProgressUI::Register(registry);
}

}  // namespace pluxo
