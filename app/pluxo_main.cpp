// The game's entry point: parses the start-up flags and plays the game, or an autoplay session.
#include <cstdio>
#include <optional>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/command_line.hpp"
#include "engine/platform/launch_options.hpp"
#include "engine/platform/program_folders.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/runtime/attach_engine_systems.hpp"
#include "engine/scene/scene.hpp"
#include "game/autoplay/autoplay_game.hpp"
#include "game/autoplay/autoplay_options.hpp"
#include "game/autoplay/session_data_folder.hpp"
#include "game/game_scene/game_scene.hpp"
#include "game/platform/developer_build.hpp"

namespace {

struct PluxoOptions {
  engine::LaunchOptions launch;
  pluxo::AutoplayOptions game;
};

// Every flag of pluxo is declared here.
void AddPluxoOptions(CLI::App& app, PluxoOptions& options) {
  engine::AddLaunchOptions(app, options.launch);
  pluxo::AddAutoplayOptions(app, options.game);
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
  engine::CommandLine commandLine("pluxo",
                                  "Pluxo Ball: drag the black hole, swallow the bits, keep the ball alive.\n"
                                  "Plays in a window, offscreen or headless, or lets the built-in player play.");
  PluxoOptions options;
  AddPluxoOptions(commandLine.app(), options);
  if (const std::optional<int> exitCode = commandLine.Parse(argc, argv)) return *exitCode;
  if (std::string error; !engine::UseProgramFolders(options.launch.folders, error)) {
    std::fprintf(stderr, "pluxo: %s\n", error.c_str());
    return 1;
  }
  if (options.game.developerBuild) pluxo::DeveloperBuild::Force(true);
  const bool dataFolderGiven = !options.launch.folders.dataDir.empty();
  return options.game.autoplay ? RunAutoplay(options.launch, options.game, dataFolderGiven)
                               : RunGame(options.launch, options.game);
}
