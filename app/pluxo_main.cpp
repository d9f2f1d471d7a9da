// The game's entry point: parses the start-up flags and runs the scene.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/data_folder.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/register_physics_components.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/launch_options.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/register_render_components.hpp"
#include "engine/runtime/attach_engine_systems.hpp"
#include "engine/scene/scene.hpp"
#include "game/showcase/showcase_scene.hpp"

int main(int argc, char** argv) {
  if (!engine::DataFolder::StartUp(argc, argv)) return 2;
  engine::LaunchOptions options;
  std::string error;
  if (!engine::ParseLaunchOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    std::fprintf(stderr, "pluxo: %s\n%s", error.c_str(), engine::LaunchOptionsUsage());
    return 2;
  }
  if (options.help) {
    std::fputs(engine::LaunchOptionsUsage(), stdout);
    return 0;
  }
  engine::Prefs::OpenInDataFolder();
  engine::RegisterRenderComponents();
  engine::RegisterPhysicsComponents();

  engine::Application app(options.application);
  const bool graphicsWanted = options.application.mode != engine::RunMode::Headless;
  app.Open();
  engine::Scene scene;
  engine::AttachEngineSystems(scene, app);
  pluxo::BuildShowcaseScene(scene);
  const int frames = app.Run(scene);
  engine::Log::Info("Pluxo Ball ran " + std::to_string(frames) + " frames" +
                    (graphicsWanted && !app.hasGraphics() ? " without graphics" : ""));
  // A screenshot that was asked for and not written is a failed run.
  if (!options.application.screenshotPath.empty() && !app.screenshotWritten()) return 1;
  return 0;
}
