/*
 * Checks the generator behind the levels: how many pieces a level gets, which difficulty each
 * position has, and how names are drawn from the pools. The creator indexes the pieces when it is
 * made, so each test fills the pools before MakeCreator. CreateNormalLevel and CreateBonusLevel
 * build single levels, CreateLevel chooses between them by number, and CreateLevels chains normal
 * levels by handing each one to the next as the previous level. Random draws come from one global
 * generator, which the pick count test uses to measure how often a name was drawn.
 */
#include "game/level/level_creator.hpp"
#include "game/level/difficulty.hpp"

#include <climits>
#include <set>

#include "game/level/level_cache_file.hpp"
#include "level_creator_fixture.hpp"

using namespace pluxo;
using testing_support::LogCapture;

namespace {

// The first four positions of the basic pattern, alternating Easy and Medium, as levels 0 to 4 use
// it.
const std::vector<int> Basic4 = {0, 1, 0, 1};

// A level number with the difficulty index expected at each position; the length of the list is
// also the expected piece count.
struct Schedule {
  int level;
  std::vector<int> difficulties;
};

class ScheduleTest : public LevelCreatorTest, public ::testing::WithParamInterface<Schedule> {};

TEST_P(ScheduleTest, PieceCountAndDifficultiesFollowTheTables) {
  AddPieces(12);
  auto& creator = MakeCreator();
  auto level = creator.CreateNormalLevel(GetParam().level, std::nullopt);
  EXPECT_EQ(level.Level, GetParam().level);
  EXPECT_EQ(Difficulties(level), GetParam().difficulties);
  // Searching backwards from position 0 can match at the start alone, so this asks whether the
  // piece name begins with the name of its difficulty.
  for (auto& p : level.Pieces)
    EXPECT_EQ(p.Name.rfind(DifficultyName(static_cast<Difficulty>(p.DiffIndex)), 0), 0u) << p.Name;
}

// The levels sit on the edges of the tables. Level 5 is the first with five pieces; 13 and 14 both
// have six but differ in pattern. From 60 on, the last row goes on being used with the final digit
// as column, so 60 and 2147483646 read columns 0 and 6, both basic. INT_MAX gives an empty level.
INSTANTIATE_TEST_SUITE_P(
    Levels, ScheduleTest,
    ::testing::Values(Schedule{0, Basic4}, Schedule{2, Basic4}, Schedule{4, Basic4}, Schedule{5, {0, 1, 0, 1, 2}},
                      Schedule{13, {0, 1, 0, 1, 2, 0}}, Schedule{14, {0, 2, 1, 2, 0, 2}},
                      Schedule{22, {0, 2, 1, 2, 0, 2, 1}}, Schedule{23, {0, 1, 0, 1, 2, 0, 2}},
                      Schedule{30, {0, 2, 1, 2, 0, 2, 1, 2}}, Schedule{49, {0, 1, 0, 1, 2, 0, 2, 0, 1}},
                      Schedule{55, {0, 2, 1, 2, 0, 2, 1, 2, 1, 2}}, Schedule{60, {0, 1, 0, 1, 2, 0, 2, 0, 1, 2}},
                      Schedule{2147483646, {0, 1, 0, 1, 2, 0, 2, 0, 1, 2}}, Schedule{INT_MAX, {}}));

// Every cell of the sample table, through the levels that read it: levels 0-9 read row 0,
// levels 10r to 10r + 9 read row r.
TEST_F(LevelCreatorTest, EverySampleCellSelectsItsPattern) {
  // The letters are separated by spaces, so column c stands at index 2c of its row.
  const std::array<const char*, 6> sampleRows = {
      "b b b b b b b b b b", "b b b b a b b b b b", "b b a b b b b a b b",
      "a b b b a b b b a b", "b a b a b b a b a b", "b a b a b a b a b a",
  };
  // Shorter levels use the front part of these ten positions, so one list for each pattern covers
  // all the piece counts.
  const std::vector<int> basic = {0, 1, 0, 1, 2, 0, 2, 0, 1, 2};
  const std::vector<int> advanced = {0, 2, 1, 2, 0, 2, 1, 2, 1, 2};
  const std::array<size_t, 6> piecesInRow = {0, 6, 7, 8, 9, 10};  // row 0: 4 pieces below level 5, then 5
  AddPieces(12);
  auto& creator = MakeCreator();
  for (int row = 0; row < 6; ++row) {
    for (int column = 0; column < 10; ++column) {
      const int level = row * 10 + column;
      const size_t count = row > 0 ? piecesInRow[static_cast<size_t>(row)] : level < 5 ? 4 : 5;
      const bool isAdvanced = sampleRows[static_cast<size_t>(row)][column * 2] == 'a';
      const auto& pattern = isAdvanced ? advanced : basic;
      // Level 14, for example, is row 1 and column 4, which holds an a. Six pieces then mean the
      // first six advanced entries: 0, 2, 1, 2, 0, 2.
      EXPECT_EQ(Difficulties(creator.CreateNormalLevel(level, std::nullopt)),
                std::vector<int>(pattern.begin(), pattern.begin() + static_cast<long>(count)))
          << "level " << level << " should follow " << (isAdvanced ? "AdvancedLevels" : "BasicLevels");
    }
  }
}

TEST_F(LevelCreatorTest, GeneratedLevelRepeatsNoPieceOfItselfOrOfThePreviousLevel) {
  // No pattern asks for more than five pieces of one difficulty. Two neighbouring levels therefore
  // need at most ten different names from a pool, and twelve leave some to spare.
  AddPieces(12);
  auto& creator = MakeCreator();
  std::optional<LevelMeta> prev;
  for (int level = 0; level < 60; ++level) {
    LevelMeta meta = creator.CreateNormalLevel(level, prev);
    std::set<std::string> names;
    for (auto& p : meta.Pieces) {
      EXPECT_TRUE(names.insert(p.Name).second) << "level " << level << " repeats " << p.Name;
      EXPECT_FALSE(LevelCreator::IsPieceUsedInLevel(prev, p.Name)) << "level " << level << " reuses " << p.Name;
    }
    // This has to come after the checks, or the level would be compared with itself.
    prev = meta;
  }
}

TEST_F(LevelCreatorTest, SinglePiecePoolFillsEveryPositionOfItsDifficulty) {
  AddPiece("Easy", "OnlyEasy");
  AddPiece("Medium", "OnlyMedium");
  AddPiece("Hard", "OnlyHard");
  auto& creator = MakeCreator();
  // The previous level already holds the one Hard piece, and the level's own first picks use up
  // the others. With nothing new to draw, the rule against repeats has to give way so that all ten
  // positions are filled.
  auto level = creator.CreateNormalLevel(55, LevelMeta{54, {{"OnlyHard", 2}}});
  ASSERT_EQ(level.Pieces.size(), 10u);
  for (auto& p : level.Pieces)
    EXPECT_EQ(p.Name, "Only" + std::string(DifficultyName(static_cast<Difficulty>(p.DiffIndex))));
}

// Random draws a generated level consumes, seen as where the global generator stands after it.
struct PickCountCase {
  const char* name;
  int level;
  bool previousHoldsThePieces;
  int picks;  // one per position whose first pick is new, 21 per position that must repeat
};

class PickCountTest : public LevelCreatorTest, public ::testing::WithParamInterface<PickCountCase> {};

// The number of draws is measured without a hook in the creator. The generator is seeded, a level
// is made and one more number is drawn. Then the same seed is set again, the expected number of
// draws is thrown away and the next number must be the same, which shows that both runs left the
// generator in the same place.
TEST_P(PickCountTest, RepeatsAreRedrawnAtMostTwentyOneTimes) {
  for (const char* folder : {"Easy", "Medium", "Hard", "Bonus"}) AddPiece(folder, std::string("Only") + folder);
  auto& creator = MakeCreator();
  // Hard is left out because the levels tested here, 0 and -2, have no Hard position.
  const std::optional<LevelMeta> prev =
      GetParam().previousHoldsThePieces
          ? std::optional<LevelMeta>(LevelMeta{-9, {{"OnlyEasy", 0}, {"OnlyMedium", 1}, {"OnlyBonus", 4}}})
          : std::nullopt;
  engine::Random::InitState(77);
  creator.CreateLevel(GetParam().level, prev);
  // The wide range makes it very unlikely that two different generator positions give the same
  // number by chance.
  const int after = engine::Random::Range(0, 1 << 30);

  engine::Random::InitState(77);
  for (int i = 0; i < GetParam().picks; ++i) engine::Random::Range(0, 1);
  EXPECT_EQ(after, engine::Random::Range(0, 1 << 30));
}

// Level 0 wants Easy, Medium, Easy, Medium from pools of one. The first two are new and cost one
// draw each, and the last two cost 21 each, so 44 in all. If the previous level holds both names,
// all four positions cost 21, which makes 84. A bonus level costs 1 + 5 * 21 = 106 with or without
// a previous level.
INSTANTIATE_TEST_SUITE_P(Pools, PickCountTest,
                         ::testing::Values(PickCountCase{"FirstOfEachDifficultyIsNew", 0, false, 1 + 1 + 21 + 21},
                                           PickCountCase{"PreviousLevelHoldsThemAll", 0, true, 4 * 21},
                                           PickCountCase{"BonusLevel", -2, false, 1 + 5 * 21},
                                           PickCountCase{"BonusLevelIgnoresThePreviousLevel", -2, true, 1 + 5 * 21}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(LevelCreatorTest, BonusLevelHasSixBonusPiecesAndIgnoresNothingButItself) {
  AddPieces(8);
  auto& creator = MakeCreator();
  // CreateLevel takes a negative number as a bonus level, so this also covers the choice between
  // the two kinds.
  auto level = creator.CreateLevel(-4, std::nullopt);
  ASSERT_EQ(level.Pieces.size(), 6u);
  std::set<std::string> names;
  for (auto& p : level.Pieces) {
    EXPECT_EQ(p.DiffIndex, LevelCreator::BonusDiffIndex);
    names.insert(p.Name);
  }
  EXPECT_EQ(names.size(), 6u);
}

TEST_F(LevelCreatorTest, BonusPoolSmallerThanSixStillGivesSixPieces) {
  AddPiece("Bonus", "GemsA");
  AddPiece("Bonus", "GemsB");
  auto& creator = MakeCreator();
  auto level = creator.CreateBonusLevel(-1);
  ASSERT_EQ(level.Pieces.size(), 6u);
  std::set<std::string> names;
  for (auto& p : level.Pieces) names.insert(p.Name);
  // The second position redraws while it gets the name already used, so both names are practically
  // certain to appear before repeats fill the rest.
  EXPECT_EQ(names, (std::set<std::string>{"GemsA", "GemsB"}));
}

TEST_F(LevelCreatorTest, NameIndexFollowsTheFolderOrderAndLaterFoldersWin) {
  AddPiece("Easy", "B");
  AddPiece("Easy", "A");
  AddPiece("Hard", "Shared");
  AddPiece("Bonus", "Shared");
  AddPiece("Extra", "X");
  auto& creator = MakeCreator();
  // Within a folder the names come out sorted, although B was added before A. A name found in two
  // folders is listed twice.
  EXPECT_EQ(creator.PieceNames, (std::vector<std::string>{"A", "B", "Shared", "X", "Shared"}));
  // The map can hold one index for each name, so the Bonus index 4 replaces the Hard index 2. The
  // Hard pool still keeps its own entry.
  EXPECT_EQ(creator.PieceNameToDiffIndex.at("Shared"), 4);
  EXPECT_EQ(creator.PieceNameToDiffIndex.at("X"), 3);
  EXPECT_EQ(creator.Pieces[0].size(), 2u);
  EXPECT_EQ(creator.Pieces[2].size(), 1u);
}

TEST_F(LevelCreatorTest, IsPieceUsedInLevelMatchesExactNamesOnly) {
  LevelMeta level{3, {{"Ramp", 0}, {"Wall", 1}}};
  struct Case {
    std::optional<LevelMeta> level;
    std::string name;
    bool used;
  };
  // A missing previous level and a level without pieces both count as not using the name, so the
  // first level of a chain needs no special case.
  for (const Case& c : {Case{level, "Ramp", true}, Case{level, "ramp", false}, Case{level, "Ram", false},
                        Case{level, "", false}, Case{std::nullopt, "Ramp", false}, Case{LevelMeta{}, "Ramp", false}})
    EXPECT_EQ(LevelCreator::IsPieceUsedInLevel(c.level, c.name), c.used) << c.name;
}

TEST_F(LevelCreatorTest, ValidateLevelLogsTheFirstFaultInItsWords) {
  AddPiece("Easy", "Ramp");
  AddPiece("Hard", "Wall");
  auto& creator = MakeCreator();
  {
    LogCapture log;
    EXPECT_TRUE(creator.ValidateLevel({1, {{"Ramp", 0}, {"Wall", 2}}}));
    EXPECT_TRUE(log.lines.empty());
  }
  {
    LogCapture log;
    // Wall has a wrong index here too, but checking stops at Gone, so one line is logged. Each
    // block has its own capture, which keeps the lines of one case out of the next.
    EXPECT_FALSE(creator.ValidateLevel({1, {{"Ramp", 0}, {"Gone", 0}, {"Wall", 0}}}));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Does not contains Gone"}));
  }
  {
    LogCapture log;
    EXPECT_FALSE(creator.ValidateLevel({1, {{"Wall", 1}, {"Gone", 0}}}));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Wrong diff index for: Wall, should be 2, it was 1"}));
  }
}

TEST_F(LevelCreatorTest, CreateLevelsChainsEachLevelToTheOneBefore) {
  AddPieces(12);
  auto& creator = MakeCreator();
  GameLevelMeta data = creator.CreateLevels(25);
  ASSERT_EQ(data.Levels.size(), 25u);
  for (size_t i = 0; i < data.Levels.size(); ++i) {
    const int level = static_cast<int>(i);
    EXPECT_EQ(data.Levels[i].Level, level);
    // The previous level influences which names are drawn, never how many, so a level made on its
    // own must have the same size.
    EXPECT_EQ(data.Levels[i].Pieces.size(), creator.CreateNormalLevel(level, std::nullopt).Pieces.size());
    if (i == 0) continue;
    // The pieces are plain names in this form of the data, so comparing the strings is enough to
    // find a reuse.
    for (auto& name : data.Levels[i].Pieces)
      for (auto& before : data.Levels[i - 1].Pieces) EXPECT_NE(name, before) << "level " << i;
  }
  EXPECT_TRUE(creator.CreateLevels(0).Levels.empty());
}

TEST_F(LevelCreatorTest, EmptyPoolsGiveALevelWithoutThosePiecesAndALogLine) {
  AddPiece("Easy", "Ramp");
  auto& creator = MakeCreator();
  LogCapture log;
  auto level = creator.CreateNormalLevel(3, std::nullopt);
  // Level 3 wants Easy, Medium, Easy, Medium. Both Medium positions drop out, the two Easy ones
  // share the single piece, and the log mentions the empty pool once rather than once for each
  // position.
  EXPECT_EQ(level.Pieces, (std::vector<LevelPieceMeta>{{"Ramp", 0}, {"Ramp", 0}}));
  EXPECT_EQ(log.Count("No Medium piece to pick for level 3"), 1u);
}

}  // namespace
