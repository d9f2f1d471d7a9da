// pluxo-tool level: prints level N as the game builds it, through the cache in the data folder.
#include <cstdio>

#include <nlohmann/json.hpp>

#include "command_options.hpp"
#include "engine/assets/asset_database.hpp"
#include "engine/scene/scene.hpp"
#include "game/level/level_creator.hpp"
#include "game/level/level_records_json.hpp"
#include "tool_command.hpp"

namespace {

int PrintLevel(const std::vector<std::string>& argsIn) {
  std::vector<std::string> args = argsIn;
  bool missing = false;
  auto assets = tool::TakeOption(args, "--assets", missing);
  auto variant = tool::TakeOption(args, "--level-data-2", missing);
  auto level = args.size() == 1 ? tool::ParseInt(args[0]) : std::nullopt;
  auto variantValue = variant ? tool::ParseInt(*variant) : std::optional<int>(0);
  if (missing || !level || !variantValue) {
    std::fprintf(stderr, "level: expected N [--data-dir DIR] [--level-data-2 0|1] [--assets DIR]\n");
    return 2;
  }
  if (assets) engine::AssetDatabase::Instance().SetRoot(*assets);
  engine::Scene scene;
  auto& creator = scene.CreateObject("LevelCreator").AddComponent<pluxo::LevelCreator>();
  if (creator.PieceNames.empty()) {
    std::fprintf(stderr, "level: no piece templates under %s/LevelPieces\n",
                 engine::AssetDatabase::Instance().root().c_str());
    return 1;
  }
  creator.LevelDataExperimentValue = [v = *variantValue] { return v; };
  creator.Init();
  nlohmann::json out = creator.GetLevelMeta(*level);
  std::printf("%s\n", out.dump(1).c_str());
  return 0;
}

const tool::ToolCommand level("level", "level N [--data-dir DIR] [--level-data-2 0|1] [--assets DIR]", PrintLevel);

}  // namespace
