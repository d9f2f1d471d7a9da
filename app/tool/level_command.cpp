// pluxo-tool level: prints level N as the game builds it, through the cache in the data folder.
#include <cstdio>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_database.hpp"
#include "engine/platform/command_line.hpp"
#include "engine/scene/scene.hpp"
#include "game/level/level_creator.hpp"
#include "game/level/level_records_json.hpp"
#include "tool_command.hpp"

namespace {

// Builds one level with a LevelCreator in a scene of its own and prints its record as JSON, with
// the experiment value taken from the command line.
constexpr const char* Name = "level";

struct LevelArgs {
  int level = 0;
  int levelData2 = 0;
};

int PrintLevel(const LevelArgs& args) {
  engine::Scene scene;
  auto& creator = scene.CreateObject("LevelCreator").AddComponent<pluxo::LevelCreator>();
  // Tested before Init, so a wrong assets folder ends the command before a level is asked for.
  if (creator.PieceNames.empty())
    return tool::Fail(Name, tool::Failed,
                      "no piece templates under " + engine::AssetDatabase::Instance().root().string() + "/LevelPieces");
  // Set before Init, so the creator has the chosen value from its first use on. The lambda holds
  // its own copy of the number and does not depend on args.
  creator.LevelDataExperimentValue = [v = args.levelData2] { return v; };
  creator.Init();
  nlohmann::json out = creator.GetLevelMeta(args.level);
  // Indents by one space a level, with one member or element on each line.
  std::printf("%s\n", out.dump(1).c_str());
  return tool::Succeeded;
}

tool::ToolRun DeclareLevel(CLI::App& command) {
  auto args = std::make_shared<LevelArgs>();
  engine::AddWholeNumberOption(command, "N", args->level, "The level (0 is the first; -k is the k-th bonus level)")
      ->required();
  engine::AddWholeNumberOption(command, "--level-data-2", args->levelData2,
                               "The value of the experiment level_data_2: 1 reads the C level data", 0, 1)
      ->default_str("0");
  return [args] { return PrintLevel(*args); };
}

const tool::ToolCommand level(Name, "Prints level N as the game builds it (JSON), cached in the data folder",
                              DeclareLevel);

}  // namespace
