// Checks of the authored content in assets/ against its sources in tools/pieces/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "engine/assets/asset_database.hpp"
#include "engine/assets/json_values.hpp"
#include "game/level/difficulty.hpp"
#include "game/level/level_creator.hpp"
#include "game/level/level_records_json.hpp"
#include "game/level/piece_author.hpp"
#include "scene_fixture.hpp"

using namespace pluxo;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps line endings as they are, which the exact comparison with generated text
// needs. A file that can't be opened gives an empty string.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Every template under the folders the level code reads.
std::set<std::string> AuthoredAssetPaths() {
  // Holds paths relative to assets without the extension, the same form as AssetPath:
  // "assets/LevelPieces/Easy/Ramp.json" becomes "LevelPieces/Easy/Ramp".
  std::set<std::string> paths;
  for (const char* folder : {"assets/LevelPieces", "assets/LevelNoPieces"})
    for (auto& e : fs::recursive_directory_iterator(folder))
      if (e.path().extension() == ".json")
        paths.insert(fs::relative(e.path(), "assets").replace_extension().generic_string());
  if (fs::exists("assets/BonusIntroPiece.json")) paths.insert("BonusIntroPiece");
  return paths;
}

// Authors every parameter file and keys the results by asset path. A file that fails, or makes a
// path already taken, is reported and skipped while the rest go on, so one run lists all the
// faults.
std::map<std::string, AuthoredPiece> AuthorAllParameterFiles() {
  std::map<std::string, AuthoredPiece> pieces;
  for (auto& e : fs::recursive_directory_iterator("tools/pieces")) {
    if (e.path().extension() != ".json") continue;
    std::string error;
    auto piece = AuthorPiece(ReadAll(e.path()), error);
    EXPECT_TRUE(piece) << e.path() << ": " << error;
    if (piece) {
      EXPECT_TRUE(pieces.emplace(piece->AssetPath, *piece).second) << "two files make " << piece->AssetPath;
    }
  }
  return pieces;
}

std::vector<LevelPieceBlueprint> Blueprints(const AuthoredPiece& p) {
  // Relies on the first component holding the blueprints. The template is const here, and
  // operator[] on const JSON does not check for a missing key.
  return p.Template["components"][0]["Blueprints"].get<std::vector<LevelPieceBlueprint>>();
}

TEST(LevelContent, EveryTemplateIsExactlyWhatItsParameterFileGenerates) {
  auto pieces = AuthorAllParameterFiles();
  std::set<std::string> generated;
  for (auto& [path, piece] : pieces) {
    generated.insert(path);
    // Compares whole texts, so a template edited by hand fails even if it means the same. A
    // missing template reads as empty and shows up here too.
    EXPECT_EQ(ReadAll("assets/" + path + ".json"), piece.Text)
        << path << " differs from its parameters; run tools/regenerate_pieces.sh";
  }
  EXPECT_EQ(AuthoredAssetPaths(), generated) << "every template has a parameter file and the other way round";
}

TEST(LevelContent, FoldersHoldTheFirstPieceSet) {
  std::map<std::string, int> minimum = {{"Easy", 8}, {"Medium", 8}, {"Hard", 8}, {"Extra", 2}, {"Bonus", 6}};
  std::map<std::string, int> count;
  // "LevelPieces/" has 12 characters. For "LevelPieces/Easy/Ramp" the next slash is at 16, so 16 -
  // 12 = 4 characters are taken, giving "Easy".
  for (auto& [path, piece] : AuthorAllParameterFiles())
    if (path.starts_with("LevelPieces/")) ++count[path.substr(12, path.find('/', 12) - 12)];
  // Indexing adds a folder that was never counted with the value 0, so an empty folder is reported
  // as too small.
  for (auto& [folder, n] : minimum) EXPECT_GE(count[folder], n) << folder;
}

TEST(LevelContent, PiecesFitTheTrackAndUseSmallBits) {
  for (auto& [path, piece] : AuthorAllParameterFiles()) {
    if (!path.starts_with("LevelPieces/")) continue;
    const float length = piece.Template["components"][0]["Length"].get<float>();
    EXPECT_GE(length, 1.5f) << path;
    EXPECT_LE(length, 3.0f) << path;
    const bool bonus = path.starts_with("LevelPieces/Bonus/");
    // Positions of the named children, needed because a bit with a ParentName is placed relative
    // to that child. A piece without children gives an empty map.
    std::map<std::string, engine::Vector3> children;
    for (auto& c : piece.Template.value("children", nlohmann::json::array()))
      children[c["name"]] = c["position"].get<engine::Vector3>();
    auto bits = Blueprints(piece);
    EXPECT_FALSE(bits.empty()) << path;
    for (auto& b : bits) {
      // Adds only the child's position, not a rotation or scale. An unknown parent name makes at()
      // throw, which fails the test.
      engine::Vector3 p = b.Pos + (b.ParentName.empty() ? engine::Vector3() : children.at(b.ParentName));
      // Tests the outer edge and not the centre: a bit at x 0.5 with scale 0.1 reaches 0.55 and
      // fits within 0.62.
      EXPECT_LE(std::abs(p.x) + b.Scale.x / 2, 0.62f) << path << " bit outside the track width";
      // A piece of length 2 reaches 1 to each side of its centre, so a bit of scale 0.1 may sit at
      // up to z 0.95. The small allowance absorbs float rounding.
      EXPECT_LE(std::abs(p.z) + b.Scale.z / 2, length / 2 + 1e-4f) << path << " bit outside the piece";
      for (float s : {b.Scale.x, b.Scale.y, b.Scale.z}) {
        EXPECT_GE(s, 0.04f - 1e-6f) << path;
        EXPECT_LE(s, 0.12f + 1e-6f) << path;
      }
      if (bonus) {
        EXPECT_EQ(b.Kind, GemBitKind) << path << " is a bonus piece, all gems";
      }
    }
    // The stored gem count is separate data from the blueprints, so it is counted again here to
    // catch the two drifting apart.
    EXPECT_EQ(
        piece.Template["components"][0]["GemCount"].get<size_t>(),
        static_cast<size_t>(std::count_if(bits.begin(), bits.end(), [](auto& b) { return b.Kind == GemBitKind; })))
        << path;
  }
}

TEST(LevelContent, DigitsZeroToNineAreDrawnWithinTheirWidth) {
  auto pieces = AuthorAllParameterFiles();
  for (int d = 0; d <= 9; ++d) {
    auto it = pieces.find("LevelNoPieces/" + std::to_string(d));
    // Stops the test before the iterator is used, as a missing digit has nothing to read.
    ASSERT_NE(it, pieces.end()) << d;
    auto bits = Blueprints(it->second);
    EXPECT_GE(bits.size(), 5u) << d;
    // Half a digit is at most 0.06 wide, so a whole one stays within 0.12 around its centre.
    for (auto& b : bits) EXPECT_LE(std::abs(b.Pos.x) + b.Scale.x / 2, 0.06f + 1e-5f) << d;
  }
  // Asserted first because operator[] below would quietly add an empty piece under a missing name.
  ASSERT_TRUE(pieces.count("BonusIntroPiece"));
  EXPECT_FALSE(Blueprints(pieces["BonusIntroPiece"]).empty());
}

// Names are looked up without their folder, so a name in two folders would give its levels
// the later folder's difficulty and fail their validation on every replay.
TEST(LevelContent, NoPieceNameIsInTwoFolders) {
  engine::Scene scene;
  // The root is set before the creator is added, because its PieceNames are compared below without
  // any further call to load them.
  engine::AssetDatabase::Instance().SetRoot("assets");
  auto& creator = scene.CreateObject("LevelCreator").AddComponent<LevelCreator>();
  std::map<std::string, std::vector<std::string>> foldersByName;
  for (std::string_view folder : DifficultyNames)
    for (const auto* piece : engine::AssetDatabase::Instance().LoadAllTemplates("LevelPieces/" + std::string(folder)))
      foldersByName[piece->name()].emplace_back(folder);
  // The creator must know as many names as the folders hold, which shows that it reads the same
  // folders.
  EXPECT_EQ(foldersByName.size(), creator.PieceNames.size());
  for (const auto& [name, folders] : foldersByName)
    EXPECT_EQ(folders.size(), 1u) << name << " is in " << ::testing::PrintToString(folders);
}

class LevelDataContent : public testing_support::SceneTest, public ::testing::WithParamInterface<int> {};

TEST_P(LevelDataContent, PremadeLevelsRunUnbrokenAndNameOnlyExistingPieces) {
  engine::AssetDatabase::Instance().SetRoot("assets");
  auto text = engine::AssetDatabase::Instance().LoadText(GetParam() == 1 ? "LevelJson/ActualLevelData_C"
                                                                         : "LevelJson/ActualLevelData_A");
  ASSERT_TRUE(text);
  std::string error;
  auto data = ParseGameLevelMeta(*text, error);
  ASSERT_TRUE(data) << error;
  int normal = 0, bonus = 0;
  // Level 0 and up count as normal, negative numbers as bonus.
  for (auto& l : data->Levels) (l.Level >= 0 ? normal : bonus)++;
  EXPECT_GE(normal, 1);
  EXPECT_GE(bonus, 1);

  testing_support::LogCapture log;
  auto& creator = scene.CreateObject("LevelCreator").AddComponent<LevelCreator>();
  // Has to be set before Init, which loads the premade levels for this value. The counts below
  // then show that the creator chose the same file as this test.
  creator.LevelDataExperimentValue = [] { return GetParam(); };
  creator.Init();
  // The message is evaluated only when the check fails, so lines[0] is read only if there is a
  // line.
  EXPECT_TRUE(log.lines.empty()) << log.lines[0];
  EXPECT_EQ(creator.premadeNormalLevelCount(), normal);
  EXPECT_EQ(creator.premadeBonusLevelCount(), bonus);
  for (int level = -bonus + 1; level < normal; ++level) EXPECT_TRUE(creator.ValidateLevel(creator.GetLevelMeta(level)));
}

INSTANTIATE_TEST_SUITE_P(Variants, LevelDataContent, ::testing::Values(0, 1));

}  // namespace
