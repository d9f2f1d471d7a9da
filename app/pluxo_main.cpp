// The game's entry point: parses the start-up flags and plays the game, or an autoplay session.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/graphics_context.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/command_line.hpp"
#include "engine/platform/launch_options.hpp"
#include "engine/platform/main_loop.hpp"
#include "engine/platform/program_arguments.hpp"
#include "engine/platform/program_folders.hpp"
#include "engine/platform/web_page.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/runtime/attach_engine_systems.hpp"
#include "engine/scene/scene.hpp"
#include "game/autoplay/autoplay_game.hpp"
#include "game/autoplay/autoplay_options.hpp"
#include "game/autoplay/session_data_folder.hpp"
#include "game/devtools/recorder/recorder_controls.hpp"
#include "game/game_scene/game_scene.hpp"
#include "game/platform/developer_build.hpp"
#include "game/platform/video_network_options.hpp"
#ifdef __EMSCRIPTEN__
#include "engine/platform/web_storage.hpp"
#endif

namespace {

struct PluxoOptions {
  engine::LaunchOptions launch;
  pluxo::AutoplayOptions game;
  std::optional<pluxo::VideoNetworkAnswer> videoAnswer;
};

// Every flag of pluxo is declared here.
void AddPluxoOptions(CLI::App& app, PluxoOptions& options) {
  engine::AddLaunchOptions(app, options.launch);
  pluxo::AddAutoplayOptions(app, options.game);
  pluxo::AddVideoNetworkOptions(app, options.videoAnswer);
}

// A recording to replay, read before anything is set up; empty (reported) when it cannot be.
std::optional<pluxo::RecordingFile> ReadReplay(const std::filesystem::path& file) {
  std::string error;
  std::optional<pluxo::RecordingFile> recording = pluxo::RecordingFile::Read(file, error);
  if (!recording) {
    engine::Log::Error("[PluxoGameplayRecorder] Cannot replay: " + error);
    std::fprintf(stderr, "pluxo: cannot replay: %s\n", error.c_str());
  }
  return recording;
}

// Schedules the replay, or starts recording, as asked.
bool StartRecorder(engine::Scene& scene, const std::optional<pluxo::RecordingFile>& replay, bool record) {
  std::string error;
  const bool started = replay ? pluxo::RecorderControls::ScheduleReplay(scene, *replay, error)
                              : !record || pluxo::RecorderControls::StartRecording(scene, error);
  if (!started) std::fprintf(stderr, "pluxo: %s\n", error.c_str());
  return started;
}

bool FinishRecording(engine::Scene& scene, const std::filesystem::path& file, std::optional<uint32_t> seed) {
  std::string error;
  if (pluxo::RecorderControls::FinishRecording(scene, file, seed, error)) return true;
  engine::Log::Error("[PluxoGameplayRecorder] The recording was not written: " + error);
  std::fprintf(stderr, "pluxo: the recording was not written: %s\n", error.c_str());
  return false;
}

// The wall time an autoplay session plays undrawn frames for in each frame of a host that paces
// them, before it plays the one it draws.
constexpr std::chrono::milliseconds HostFrameShare{10};

// What an autoplay session's frames use, owned by its frame loop.
struct AutoplayRunState {
  // Declared first, so that it is removed after everything that writes into it is gone.
  pluxo::SessionDataFolder folder;
  std::unique_ptr<engine::Application> app;
  std::unique_ptr<pluxo::AutoplayGame> game;
  std::optional<uint32_t> seed;
  std::filesystem::path recordFile;
  std::string reportPath;
};

// The end of an autoplay session: the recording and the report written, the exit code.
int FinishAutoplay(AutoplayRunState& state) {
  pluxo::AutoplayGame& game = *state.game;
  const pluxo::AutoplayRun run = game.Result();
  const bool recorded =
      state.recordFile.empty() || !game.loaded() || FinishRecording(game.scene(), state.recordFile, state.seed);
  if (run.report.attempts().empty() && !run.error.empty()) {
    std::fprintf(stderr, "pluxo: %s\n", run.error.c_str());
    return 1;
  }
  std::printf("%s\n", run.report.TotalLine().c_str());
  if (!run.error.empty()) std::fprintf(stderr, "pluxo: the autoplay session stopped: %s\n", run.error.c_str());
  engine::WebPage::PublishReport(run.report.Text());
  int code = recorded ? run.exitCode : 1;
  if (!state.reportPath.empty()) {
    std::string error;
    if (!run.report.WriteFile(state.reportPath, error)) {
      std::fprintf(stderr, "pluxo: the report was not written: %s\n", error.c_str());
      code = 1;
    }
  }
  return code;
}

// An autoplay session, or a replay: a session whose player is the recording.
int RunAutoplay(const engine::LaunchOptions& launch, const pluxo::AutoplayOptions& options, bool dataFolderGiven) {
  auto state = std::make_shared<AutoplayRunState>();
  // The user's paths are taken inside the user's data folder, not the session's.
  if (!options.recordPath.empty()) state->recordFile = pluxo::RecordingFile::Resolve(options.recordPath);
  state->reportPath = options.reportPath;
  std::optional<pluxo::RecordingFile> replay;
  if (!options.replayPath.empty() && !(replay = ReadReplay(pluxo::RecordingFile::Resolve(options.replayPath))))
    return 1;
  if (!dataFolderGiven && !state->folder.Create()) {
    std::fprintf(stderr, "pluxo: no data folder could be made for the autoplay session\n");
    return 1;
  }
  engine::Prefs::OpenInDataFolder();
  state->app = std::make_unique<engine::Application>(launch.application);
  engine::Application& app = *state->app;
  app.Open();
  pluxo::SessionSettings settings{options.idle, options.SessionSeed(), options.levels, options.attempts,
                                  app.settings().fixedFrameSeconds};
  settings.followGameLevels = options.followGameLevels;
  settings.takeVideos = options.takeVideos;
  if (replay) {
    settings.replay = true;
    settings.replayStartSeconds = static_cast<double>(replay->StartStep) * engine::Time{}.fixedDeltaTime;
    settings.seed = options.seed.value_or(replay->Seed.value_or(pluxo::AutoplayOptions::DefaultSeed));
    settings.levels = {replay->Level, replay->Level};
    settings.attemptsPerLevel = 1;
  }
  state->seed = settings.seed;
  state->game = std::make_unique<pluxo::AutoplayGame>(app, settings, [](const pluxo::AttemptRecord& attempt) {
    std::printf("%s\n", pluxo::SessionReport::AttemptLine(attempt).c_str());
    std::fflush(stdout);
  });
  pluxo::AutoplayGame& game = *state->game;
  if (game.loaded() && !StartRecorder(game.scene(), replay, !state->recordFile.empty())) return 1;
  // Where the host paces the frames, frames are played undrawn until the host frame's share of
  // time is spent, then one more is played and drawn.
  auto frames = [state] {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
      const bool drawn = !engine::HostPacesFrames() || std::chrono::steady_clock::now() - start >= HostFrameShare;
      engine::GraphicsContext::SetDrawing(drawn);
      const bool more = state->game->RunFrame();
      engine::GraphicsContext::SetDrawing(true);
      // The page keeps the last frame drawn: a session that ends on an undrawn frame plays one more,
      // drawn, so that its end is what shows. Its report is complete by then.
      if (!more && !drawn && state->game->loaded()) state->app->RunOneFrame(state->game->scene());
      if (!more || drawn) return more;
    }
  };
  return engine::RunMainLoop(frames, [state] { return FinishAutoplay(*state); });
}

// What the game's frames use, owned by its frame loop.
struct GameRunState {
  explicit GameRunState(const engine::ApplicationSettings& settings) : app(settings) {}
  engine::Application app;
  engine::Scene scene;
};

// The game in a window: a left-button mouse drag is a touch.
int RunGame(const engine::LaunchOptions& launch, const pluxo::AutoplayOptions& options) {
  engine::Prefs::OpenInDataFolder();
  if (options.seed) engine::Random::InitState(*options.seed);
  auto state = std::make_shared<GameRunState>(launch.application);
  engine::Application& app = state->app;
  engine::Scene& scene = state->scene;
  const bool graphicsWanted = launch.application.mode != engine::RunMode::Headless;
  app.Open();
  engine::AttachEngineSystems(scene, app);
  if (!pluxo::StartGameScene(scene)) {
    std::fprintf(stderr, "pluxo: the game scene \"%s\" cannot be loaded\n", pluxo::GameSceneTemplate);
    return 1;
  }
  const bool record = !options.recordPath.empty();
  if (!StartRecorder(scene, std::nullopt, record)) return 1;
  auto finish = [state, launch, options, graphicsWanted, record] {
    if (record && !FinishRecording(state->scene, pluxo::RecordingFile::Resolve(options.recordPath), options.seed))
      return 1;
    engine::Log::Info("Pluxo Ball ran " + std::to_string(state->app.framesRun()) + " frames" +
                      (graphicsWanted && !state->app.hasGraphics() ? " without graphics" : ""));
    // A screenshot that was asked for and not written is a failed run.
    if (!launch.application.screenshotPath.empty() && !state->app.screenshotWritten()) return 1;
    return 0;
  };
  return engine::RunMainLoop([state] { return state->app.RunOneFrame(state->scene); }, finish);
}

}  // namespace

int main(int argc, char** argv) {
  engine::CommandLine commandLine("pluxo",
                                  "Pluxo Ball: drag the black hole, swallow the bits, keep the ball alive.\n"
                                  "Plays in a window, offscreen or headless, or lets the built-in player play.");
  PluxoOptions options;
  AddPluxoOptions(commandLine.app(), options);
  if (const std::optional<int> exitCode = commandLine.Parse(engine::ProgramArguments(argc, argv))) {
    engine::WebPage::Finish(*exitCode);
    return *exitCode;
  }
#ifdef __EMSCRIPTEN__
  // The page's data folder is kept in the browser's storage; an autoplay session plays in it too.
  if (options.launch.folders.dataDir.empty()) options.launch.folders.dataDir = engine::WebStorage::FolderPath;
#endif
  if (std::string error; !engine::UseProgramFolders(options.launch.folders, error)) {
    std::fprintf(stderr, "pluxo: %s\n", error.c_str());
    engine::WebPage::Finish(1);
    return 1;
  }
#ifdef __EMSCRIPTEN__
  engine::WebStorage::Start();
#endif
  if (options.game.developerBuild) pluxo::DeveloperBuild::Force(true);
  const bool dataFolderGiven = !options.launch.folders.dataDir.empty();
  // A replay plays its level the way an autoplay session does, with the recording as the player.
  const bool session = options.game.autoplay || !options.game.replayPath.empty();
  // A session's frames step the fixed frame time in a window and in the browser too, so that its
  // report does not depend on how fast the machine draws.
  if (session) options.launch.application.fixedFrames = true;
  // The test ad network loads on the wall clock, which a headless session outruns by far: unless
  // the player takes videos or an answer is chosen, a session is offered none, so that its report
  // is the same run to run.
  if (session && !options.game.takeVideos && !options.videoAnswer)
    options.videoAnswer = pluxo::VideoNetworkAnswer::NoFill;
  pluxo::DesktopVideoNetworkSettings::ForceAnswer(options.videoAnswer);
  const int code =
      session ? RunAutoplay(options.launch, options.game, dataFolderGiven) : RunGame(options.launch, options.game);
  // A frame loop that started tells the page itself how it ended.
  if (code != 0) engine::WebPage::Finish(code);
  return code;
}
