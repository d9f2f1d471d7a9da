// The game's entry point: parses the start-up flags and plays the game, or an autoplay session.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/data_folder.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/launch_options.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/runtime/attach_engine_systems.hpp"
#include "engine/scene/scene.hpp"
#include "game/autoplay/autoplay_game.hpp"
#include "game/autoplay/autoplay_options.hpp"
#include "game/autoplay/session_data_folder.hpp"
#include "game/game_scene/game_scene.hpp"
#include "game/platform/developer_build.hpp"

namespace {

bool DataFolderGiven(int argc, char** argv) {
  const std::string flag = engine::DataFolder::Flag;
  for (int i = 1; i < argc; ++i)
    if (const std::string a = argv[i]; a == flag || a.starts_with(flag + "=")) return true;
  return false;
}

int RunAutoplay(const engine::LaunchOptions& launch, const pluxo::AutoplayOptions& options, bool dataFolderGiven) {
  // Declared first, so that it is removed after everything that writes into it is gone.
  pluxo::SessionDataFolder folder;
  if (!dataFolderGiven && !folder.Create()) {
    std::fprintf(stderr, "pluxo: no data folder could be made for the autoplay session\n");
    return 1;
  }
  engine::Prefs::OpenInDataFolder();
  engine::Application app(launch.application);
  app.Open();
  const pluxo::SessionSettings settings{options.idle, options.SessionSeed(), options.levels, options.attempts,
                                        app.settings().fixedFrameSeconds};
  const pluxo::AutoplayRun run = pluxo::RunAutoplayGame(app, settings, [](const pluxo::AttemptRecord& attempt) {
    std::printf("%s\n", pluxo::SessionReport::AttemptLine(attempt).c_str());
    std::fflush(stdout);
  });
  if (run.report.attempts().empty() && !run.error.empty()) {
    std::fprintf(stderr, "pluxo: %s\n", run.error.c_str());
    return 1;
  }
  std::printf("%s\n", run.report.TotalLine().c_str());
  if (!run.error.empty()) std::fprintf(stderr, "pluxo: the autoplay session stopped: %s\n", run.error.c_str());
  int code = run.exitCode;
  if (!options.reportPath.empty()) {
    std::string error;
    if (!run.report.WriteFile(options.reportPath, error)) {
      std::fprintf(stderr, "pluxo: the report was not written: %s\n", error.c_str());
      code = 1;
    }
  }
  return code;
}

// The game in a window: a left-button mouse drag is a touch.
int RunGame(const engine::LaunchOptions& launch, const pluxo::AutoplayOptions& options) {
  engine::Prefs::OpenInDataFolder();
  if (options.seed) engine::Random::InitState(*options.seed);
  engine::Application app(launch.application);
  const bool graphicsWanted = launch.application.mode != engine::RunMode::Headless;
  app.Open();
  engine::Scene scene;
  engine::AttachEngineSystems(scene, app);
  if (!pluxo::StartGameScene(scene)) {
    std::fprintf(stderr, "pluxo: the game scene \"%s\" cannot be loaded\n", pluxo::GameSceneTemplate);
    return 1;
  }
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
  if (options.developerBuild) pluxo::DeveloperBuild::Force(true);
  return options.autoplay ? RunAutoplay(launch, options, dataFolderGiven) : RunGame(launch, options);
}
