// pluxo-tool create-levels: prints the level-data JSON of CreateLevels(N).
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/asset_database.hpp"
#include "engine/core/random.hpp"
#include "engine/platform/command_line.hpp"
#include "engine/scene/scene.hpp"
#include "game/level/level_creator.hpp"
#include "game/level/level_records_json.hpp"
#include "tool_command.hpp"

namespace {

// Makes the asked number of levels with a LevelCreator in a scene of its own and prints their data
// to standard output as JSON, from random numbers that --seed can fix.
constexpr const char* Name = "create-levels";

struct CreateLevelsArgs {
  int count = 0;
  // Empty means no seed was given, which differs from a seed of 0: the generator then keeps the
  // state it has.
  std::optional<uint32_t> seed;
};

int CreateLevels(const CreateLevelsArgs& args) {
  // Seeded before the scene and the creator exist, so that any random number drawn while they are
  // set up also follows from the seed.
  if (args.seed) engine::Random::InitState(*args.seed);
  engine::Scene scene;
  auto& creator = scene.CreateObject("LevelCreator").AddComponent<pluxo::LevelCreator>();
  if (creator.PieceNames.empty())
    return tool::Fail(Name, tool::Failed,
                      "no piece templates under " + engine::AssetDatabase::Instance().root().string() + "/LevelPieces");
  std::fputs(pluxo::GameLevelMetaText(creator.CreateLevels(args.count)).c_str(), stdout);
  return tool::Succeeded;
}

tool::ToolRun DeclareCreateLevels(CLI::App& command) {
  // Shared because the parser fills it only after this function has returned; the returned
  // function keeps it alive until the command runs.
  auto args = std::make_shared<CreateLevelsArgs>();
  engine::AddWholeNumberOption(command, "N", args->count, "How many levels", 0)->required();
  engine::AddWholeNumberOption(command, "--seed", args->seed,
                               "Seeds the random numbers (default: the engine's own seed)")
      ->type_name("S");
  return [args] { return CreateLevels(*args); };
}

const tool::ToolCommand createLevels(Name, "Prints the level data of N levels made from the piece folders, as JSON",
                                     DeclareCreateLevels);

}  // namespace
