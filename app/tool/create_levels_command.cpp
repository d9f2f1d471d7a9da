// pluxo-tool create-levels: prints the level-data JSON of CreateLevels(N).
#include <cstdio>

#include "command_options.hpp"
#include "engine/assets/asset_database.hpp"
#include "engine/core/random.hpp"
#include "engine/scene/scene.hpp"
#include "game/level/level_creator.hpp"
#include "game/level/level_records_json.hpp"
#include "tool_command.hpp"

namespace {

int CreateLevels(const std::vector<std::string>& argsIn) {
  std::vector<std::string> args = argsIn;
  bool missing = false;
  auto assets = tool::TakeOption(args, "--assets", missing);
  auto seed = tool::TakeOption(args, "--seed", missing);
  tool::TakeOption(args, "--data-dir", missing);  // accepted for symmetry; no cache is touched
  auto count = args.size() == 1 ? tool::ParseInt(args[0]) : std::nullopt;
  auto seedValue = seed ? tool::ParseInt(*seed) : std::optional<int>(0);
  if (missing || !count || *count < 0 || !seedValue) {
    std::fprintf(stderr, "create-levels: expected N (0 or more) [--seed S] [--assets DIR]\n");
    return 2;
  }
  if (assets) engine::AssetDatabase::Instance().SetRoot(*assets);
  if (seed) engine::Random::InitState(static_cast<uint32_t>(*seedValue));
  engine::Scene scene;
  auto& creator = scene.CreateObject("LevelCreator").AddComponent<pluxo::LevelCreator>();
  if (creator.PieceNames.empty()) {
    std::fprintf(stderr, "create-levels: no piece templates under %s/LevelPieces\n",
                 engine::AssetDatabase::Instance().root().c_str());
    return 1;
  }
  std::fputs(pluxo::GameLevelMetaText(creator.CreateLevels(*count)).c_str(), stdout);
  return 0;
}

const tool::ToolCommand createLevels("create-levels", "create-levels N [--seed S] [--assets DIR]", CreateLevels);

}  // namespace
