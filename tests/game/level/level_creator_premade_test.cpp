/*
 * Checks how a LevelCreator chooses between levels read from a JSON asset and levels it generates.
 * Most tests put the pieces and the asset in place first, then make the creator, then call Init,
 * after which the two premade counts can be read. GetLevelMeta answers from the premade levels
 * while the number lies within those counts; beyond them a level is generated, and the tests look
 * for its cache file as the sign of that. A fault in the asset may shorten the premade runs but
 * must still leave playable levels.
 */
#include <climits>

#include "level_creator_fixture.hpp"

using namespace pluxo;
using testing_support::LogCapture;

namespace {

// Levels 0 and 1 form the normal run, and -1 to -3 the bonus run. The entries are out of order on
// purpose of the lookup: a level is found by its number, not by its place in the array.
const char* const TwoNormalThreeBonus = R"({"Levels": [
  {"Level": -1, "Pieces": ["Bonus0", "Bonus1"]},
  {"Level": 0, "Pieces": ["Easy0", "Hard3"]},
  {"Level": 1, "Pieces": ["Medium2"]},
  {"Level": -2, "Pieces": ["Bonus2"]},
  {"Level": -3, "Pieces": ["Bonus3"]}]})";

TEST_F(LevelCreatorTest, PremadeLevelsComeFromTheAssetAndLaterOnesAreGenerated) {
  AddPieces(8);
  WriteLevelData("ActualLevelData_A", TwoNormalThreeBonus);
  auto& creator = MakeCreator();
  creator.Init();
  EXPECT_EQ(creator.premadeNormalLevelCount(), 2);
  EXPECT_EQ(creator.premadeBonusLevelCount(), 3);
  // The asset holds bare names, so the second value of each pair has to come from the piece index:
  // Easy is 0, Medium 1, Hard 2 and Bonus 4.
  EXPECT_EQ(creator.GetLevelMeta(0), (LevelMeta{0, {{"Easy0", 0}, {"Hard3", 2}}}));
  EXPECT_EQ(creator.GetLevelMeta(1), (LevelMeta{1, {{"Medium2", 1}}}));
  EXPECT_EQ(creator.GetLevelMeta(-1), (LevelMeta{-1, {{"Bonus0", 4}, {"Bonus1", 4}}}));
  EXPECT_EQ(creator.GetLevelMeta(-2), (LevelMeta{-2, {{"Bonus2", 4}}}));
  EXPECT_FALSE(std::filesystem::exists(data)) << "premade levels touch no cache file";

  // Level 2 is the first number past a normal count of 2, so it gets the generated pattern Easy,
  // Medium, Easy, Medium.
  LevelMeta two = creator.GetLevelMeta(2);
  EXPECT_EQ(Difficulties(two), (std::vector<int>{0, 1, 0, 1}));
  EXPECT_TRUE(std::filesystem::exists(CacheFile(2)));
  // A bonus level is premade only while its k is below the count, so -3 is generated.
  LevelMeta three = creator.GetLevelMeta(-3);
  EXPECT_EQ(three.Pieces.size(), 6u);
  EXPECT_TRUE(std::filesystem::exists(CacheFile(-3)));
}

TEST_F(LevelCreatorTest, ExperimentValueOneSelectsTheSecondLevelData) {
  AddPieces(3);
  WriteLevelData("ActualLevelData_A", R"({"Levels": [{"Level": 0, "Pieces": ["Easy0"]}]})");
  WriteLevelData("ActualLevelData_C", R"({"Levels": [{"Level": 0, "Pieces": ["Easy2"]}]})");
  // Just the value 1 selects the second asset. The value 2 falls back to the first, so an unknown
  // experiment value cannot leave the game without level data.
  for (auto [value, expected] : {std::pair{0, "Easy0"}, std::pair{1, "Easy2"}, std::pair{2, "Easy0"}}) {
    auto& creator = MakeCreator();
    // The hook is set before Init, since Init is where the asset gets chosen. The value is copied
    // into the lambda, so the hook does not depend on the loop variable.
    creator.LevelDataExperimentValue = [v = value] { return v; };
    creator.Init();
    EXPECT_EQ(creator.GetLevelMeta(0).Pieces.at(0).Name, expected) << "value " << value;
  }
}

TEST_F(LevelCreatorTest, EmptyLevelsArrayMeansEveryLevelIsGenerated) {
  AddPieces(8);
  WriteLevelData("ActualLevelData_A", R"({"Levels": []})");
  auto& creator = MakeCreator();
  creator.Init();
  EXPECT_EQ(creator.GetLevelMeta(0).Pieces.size(), 4u);
  EXPECT_TRUE(std::filesystem::exists(CacheFile(0)));
}

// One faulty asset: the log text it must cause and the premade counts that must remain after it.
struct AssetFault {
  const char* name;
  const char* text;  // nullptr: no asset at all
  const char* logged;
  int premadeNormal;
  int premadeBonus;
};

class LevelDataFaultTest : public LevelCreatorTest, public ::testing::WithParamInterface<AssetFault> {};

TEST_P(LevelDataFaultTest, IsLoggedOnceAndFallsBackToGeneratedLevels) {
  AddPieces(8);
  if (GetParam().text) WriteLevelData("ActualLevelData_A", GetParam().text);
  auto& creator = MakeCreator();
  // Capturing starts after MakeCreator and the count is read before any level is requested, so the
  // single expected line is the one from Init.
  LogCapture log;
  creator.Init();
  EXPECT_EQ(log.Count("[LevelCreator]"), 1u);
  EXPECT_TRUE(log.Contains(GetParam().logged));
  EXPECT_EQ(creator.premadeNormalLevelCount(), GetParam().premadeNormal);
  EXPECT_EQ(creator.premadeBonusLevelCount(), GetParam().premadeBonus);
  // Every level still comes back whole.
  for (int level : {-2, -1, 0, 1, 2, 3}) EXPECT_FALSE(creator.GetLevelMeta(level).Pieces.empty()) << level;
}

// A fault ends the normal run at the last good level before it. UnknownPiece breaks level 1, so
// level 0 alone stays premade although level 2 is sound, and the bonus run keeps its own count of
// 1. In DuplicateNumbers the two entries for level 0 count once, so 0 and 1 give a run of 2 and
// level 3 lies beyond the gap.
INSTANTIATE_TEST_SUITE_P(
    Assets, LevelDataFaultTest,
    ::testing::Values(
        AssetFault{"Missing", nullptr, "No level data at LevelJson/ActualLevelData_A", 0, 0},
        AssetFault{"NotJson", "Levels: 0, 1", "is unusable (not valid JSON)", 0, 0},
        AssetFault{"WrongShape", R"({"Levels": {"0": ["Easy0"]}})", "is unusable", 0, 0},
        AssetFault{"UnknownPiece",
                   R"({"Levels": [{"Level": 0, "Pieces": ["Easy0"]}, {"Level": 1, "Pieces": ["Nope"]},
                      {"Level": 2, "Pieces": ["Easy1"]}, {"Level": -1, "Pieces": ["Bonus0"]}]})",
                   "Premade level 1 names the unknown piece \"Nope\"", 1, 1},
        AssetFault{"GapInTheRun",
                   R"({"Levels": [{"Level": 0, "Pieces": ["Easy0"]}, {"Level": 2, "Pieces": ["Easy1"]}]})",
                   "1 premade level(s) beyond a gap in the level numbers are ignored, the first is level 2", 1, 0},
        AssetFault{"DuplicateNumbers",
                   R"({"Levels": [{"Level": 0, "Pieces": ["Easy0"]}, {"Level": 0, "Pieces": ["Easy1"]},
                      {"Level": 1, "Pieces": ["Easy2"]}, {"Level": 3, "Pieces": ["Easy2"]}]})",
                   "the first is level 3", 2, 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(LevelCreatorTest, LaterEntryOfTheSameNumberReplacesTheEarlierOne) {
  AddPieces(3);
  WriteLevelData("ActualLevelData_A",
                 R"({"Levels": [{"Level": 0, "Pieces": ["Easy0"]}, {"Level": 0, "Pieces": ["Easy1"]}]})");
  auto& creator = MakeCreator();
  creator.Init();
  EXPECT_EQ(creator.premadeNormalLevelCount(), 1);
  EXPECT_EQ(creator.GetLevelMeta(0), (LevelMeta{0, {{"Easy1", 0}}}));
}

TEST_F(LevelCreatorTest, ExtremeLevelNumbersAreAnsweredWithoutOverflow) {
  AddPieces(8);
  WriteLevelData("ActualLevelData_A", TwoNormalThreeBonus);
  auto& creator = MakeCreator();
  creator.Init();
  // INT_MIN has no positive counterpart in an int, so plain negation of the level number would
  // overflow. It must still give an ordinary bonus level of six pieces, while INT_MAX gives a
  // level with no pieces.
  EXPECT_EQ(creator.GetLevelMeta(INT_MIN).Pieces.size(), 6u);
  EXPECT_TRUE(creator.GetLevelMeta(INT_MAX).Pieces.empty());
}

TEST_F(LevelCreatorTest, PiecesAreLoadedAgainWhenEnabledWhileStillEmpty) {
  auto& creator = MakeCreator();
  EXPECT_TRUE(creator.PieceNames.empty());
  AddPieces(2);
  // The creator found no pieces when it was made. Switching it off and on makes it look again, and
  // the ten names are two for each of five difficulties.
  creator.SetEnabled(false);
  creator.SetEnabled(true);
  EXPECT_EQ(creator.PieceNames.size(), 10u);
  EXPECT_EQ(creator.Pieces[1].size(), 2u);
}

}  // namespace
