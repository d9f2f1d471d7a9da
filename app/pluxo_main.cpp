// The game's entry point: parses the start-up flags and runs the scene, or an autoplay session.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/assets/asset_database.hpp"
#include "engine/core/data_folder.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/input/input_source.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/register_physics_components.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/launch_options.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/register_render_components.hpp"
#include "engine/runtime/attach_engine_systems.hpp"
#include "engine/scene/scene.hpp"
#include "engine/tween/tween_manager.hpp"
#include "game/analytics/analytics_components.hpp"
#include "game/autoplay/autoplay_options.hpp"
#include "game/autoplay/autoplay_session.hpp"
#include "game/game_flow/game_flow_components.hpp"
#include "game/level/level_authoring_components.hpp"
#include "game/notifications/notifications_components.hpp"
#include "game/showcase/showcase_scene.hpp"

namespace {

constexpr const char* GameSceneTemplate = "GameScene";

bool DataFolderGiven(int argc, char** argv) {
  const std::string flag = engine::DataFolder::Flag;
  for (int i = 1; i < argc; ++i)
    if (const std::string a = argv[i]; a == flag || a.starts_with(flag + "=")) return true;
  return false;
}

// A data folder of its own for one autoplay session, removed afterwards: the session starts
// from nothing stored (so that the same seed plays the same game) and leaves the player's
// progress alone.
class SessionDataFolder {
 public:
  bool Create() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pluxo-autoplay-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return false;
    _path = pattern;
    return engine::DataFolder::Use(_path);
  }
  ~SessionDataFolder() {
    if (_path.empty()) return;
    engine::Prefs::Close();
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
  }

 private:
  std::filesystem::path _path;
};

void RegisterComponents() {
  engine::RegisterRenderComponents();
  engine::RegisterPhysicsComponents();
  pluxo::RegisterGameFlowComponents();
  pluxo::RegisterAnalyticsComponents();
  pluxo::RegisterNotificationsComponents();
  pluxo::RegisterLevelAuthoringComponents();
}

// The whole game from its scene template; false (logged) when the template cannot be loaded.
bool StartGameScene(engine::Scene& scene) {
  scene.AddSystem<engine::PhysicsWorld>();
  scene.AddSystem<engine::TweenManager>();
  return engine::AssetDatabase::Instance().Instantiate(GameSceneTemplate) != nullptr;
}

int RunAutoplay(const engine::LaunchOptions& launch, const pluxo::AutoplayOptions& options, bool dataFolderGiven) {
  SessionDataFolder folder;
  if (!dataFolderGiven && !folder.Create()) {
    std::fprintf(stderr, "pluxo: no data folder could be made for the autoplay session\n");
    return 1;
  }
  engine::Prefs::OpenInDataFolder();
  engine::Random::InitState(options.SessionSeed());
  engine::Application app(launch.application);
  app.Open();
  const pluxo::SessionSettings settings{options.idle, options.SessionSeed(), options.levels, options.attempts,
                                        app.settings().fixedFrameSeconds};
  pluxo::AutoplaySession::PrepareGame(settings);
  RegisterComponents();

  engine::Scene scene;
  engine::ScriptedInputSource input;
  engine::AttachEngineSystems(scene, app, {&input, true});
  if (!StartGameScene(scene)) {
    std::fprintf(stderr, "pluxo: the game scene \"%s\" cannot be loaded\n", GameSceneTemplate);
    return 1;
  }
  pluxo::AutoplaySession session(scene, input, settings, [](const pluxo::AttemptRecord& attempt) {
    std::printf("%s\n", pluxo::SessionReport::AttemptLine(attempt).c_str());
    std::fflush(stdout);
  });
  int code = session.Run(app);
  std::printf("%s\n", session.report().TotalLine().c_str());
  if (session.failed()) std::fprintf(stderr, "pluxo: the autoplay session stopped: %s\n", session.failure().c_str());
  if (!options.reportPath.empty()) {
    std::string error;
    if (!session.report().WriteFile(options.reportPath, error)) {
      std::fprintf(stderr, "pluxo: the report was not written: %s\n", error.c_str());
      code = 1;
    }
  }
  return code;
}

int RunShowcase(const engine::LaunchOptions& launch, const pluxo::AutoplayOptions& options) {
  engine::Prefs::OpenInDataFolder();
  if (options.seed) engine::Random::InitState(*options.seed);
  engine::RegisterRenderComponents();
  engine::RegisterPhysicsComponents();

  engine::Application app(launch.application);
  const bool graphicsWanted = launch.application.mode != engine::RunMode::Headless;
  app.Open();
  engine::Scene scene;
  engine::AttachEngineSystems(scene, app);
  pluxo::BuildShowcaseScene(scene);
  const int frames = app.Run(scene);
  engine::Log::Info("Pluxo Ball ran " + std::to_string(frames) + " frames" +
                    (graphicsWanted && !app.hasGraphics() ? " without graphics" : ""));
  // A screenshot that was asked for and not written is a failed run.
  if (!launch.application.screenshotPath.empty() && !app.screenshotWritten()) return 1;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool dataFolderGiven = DataFolderGiven(argc, argv);
  if (!engine::DataFolder::StartUp(argc, argv)) return 2;
  engine::LaunchOptions launch;
  pluxo::AutoplayOptions options;
  std::string error;
  if (!pluxo::ParseAutoplayLaunch(std::vector<std::string>(argv + 1, argv + argc), launch, options, error)) {
    std::fprintf(stderr, "pluxo: %s\n%s", error.c_str(), pluxo::AutoplayLaunchUsage().c_str());
    return 2;
  }
  if (launch.help) {
    std::fputs(pluxo::AutoplayLaunchUsage().c_str(), stdout);
    return 0;
  }
  return options.autoplay ? RunAutoplay(launch, options, dataFolderGiven) : RunShowcase(launch, options);
}
