/*
 * Checks the JSON form of level data and piece blueprints in both directions. Level data goes
 * through a parser that returns an empty result and fills an error text when the input is bad.
 * Blueprints use the JSON library's own conversions and report a bad shape by throwing.
 */
#include "game/level/level_records_json.hpp"

#include <gtest/gtest.h>

using namespace pluxo;

namespace {

TEST(LevelRecordsJson, LevelDataRoundTripsThroughItsText) {
  // Includes a level without pieces and a negative number, as both have to survive the trip
  // through text.
  GameLevelMeta data{{{0, {"A", "B"}}, {1, {}}, {-1, {"Gems"}}}};
  std::string error;
  auto back = ParseGameLevelMeta(GameLevelMetaText(data), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, data);
}

TEST(LevelRecordsJson, EmptyLevelsArrayIsValidAndHoldsNoLevels) {
  std::string error;
  auto data = ParseGameLevelMeta(R"({"Levels": []})", error);
  ASSERT_TRUE(data) << error;
  EXPECT_TRUE(data->Levels.empty());
}

// Extra members are skipped at the top level and inside a level, so data that carries more than
// this code reads can still be loaded.
TEST(LevelRecordsJson, UnknownMembersAreIgnored) {
  std::string error;
  auto data = ParseGameLevelMeta(R"({"Levels": [{"Level": 2, "Pieces": ["X"], "Note": 1}], "Version": 3})", error);
  ASSERT_TRUE(data) << error;
  EXPECT_EQ(data->Levels[0], (LevelMetaFile{2, {"X"}}));
}

// A bad text and a fragment of the reason that must be reported for it.
struct BadLevelData {
  const char* text;
  const char* fault;
};

class LevelDataFaults : public ::testing::TestWithParam<BadLevelData> {};

TEST_P(LevelDataFaults, AreRejectedWithAReason) {
  std::string error;
  EXPECT_FALSE(ParseGameLevelMeta(GetParam().text, error));
  // Just part of the message is compared, so the rest of its wording can change without breaking
  // the cases.
  EXPECT_NE(error.find(GetParam().fault), std::string::npos) << error;
}

// Values are not converted to fit: 1.5 and the text "1" are both refused as level numbers. Three
// billion is a whole number but lies above the int limit of 2147483647, and its negative lies
// below the lower limit, so they get a different reason. One bad entry is enough to reject the
// whole text.
INSTANTIATE_TEST_SUITE_P(
    Shapes, LevelDataFaults,
    ::testing::Values(BadLevelData{"", "not valid JSON"}, BadLevelData{"{\"Levels\": [", "not valid JSON"},
                      BadLevelData{"\x89PNG\r\n\x1a\n", "not valid JSON"}, BadLevelData{"[]", "Levels"},
                      BadLevelData{"{}", "missing \"Levels\""}, BadLevelData{R"({"Levels": 3})", "not an array"},
                      BadLevelData{R"({"Levels": [7]})", "Level"},
                      BadLevelData{R"({"Levels": [{"Pieces": []}]})", "missing \"Level\""},
                      BadLevelData{R"({"Levels": [{"Level": 1.5, "Pieces": []}]})", "not an integer"},
                      BadLevelData{R"({"Levels": [{"Level": "1", "Pieces": []}]})", "not an integer"},
                      BadLevelData{R"({"Levels": [{"Level": 3000000000, "Pieces": []}]})", "out of range"},
                      BadLevelData{R"({"Levels": [{"Level": -3000000000, "Pieces": []}]})", "out of range"},
                      BadLevelData{R"({"Levels": [{"Level": 1}]})", "missing \"Pieces\""},
                      BadLevelData{R"({"Levels": [{"Level": 1, "Pieces": "A"}]})", "not an array"},
                      BadLevelData{R"({"Levels": [{"Level": 1, "Pieces": ["A", 2]}]})", "non-text"}));

TEST(LevelRecordsJson, BlueprintRoundTripsWithQuaternionRotation) {
  LevelPieceBlueprint b;
  b.Kind = "Sphere";
  b.Pos = {0.1f, 0.02f, -0.3f};
  b.Rot = engine::Quaternion::Euler(0, 30, 0);
  b.Scale = {0.06f, 0.06f, 0.06f};
  b.ParentName = "Spinner";
  b.MatName = "Red";
  nlohmann::json j = b;
  // The rotation is stored as the four quaternion components and not as angles, so reading it back
  // needs no conversion that could change the value.
  ASSERT_EQ(j["Rot"].size(), 4u);
  EXPECT_EQ(j["Pos"].dump(), "[0.1,0.02,-0.3]");  // shortest decimals, not float noise
  EXPECT_EQ(j.get<LevelPieceBlueprint>(), b);
}

// The parent and material names may be left out; they then read as empty, the same as a blueprint
// that names neither.
TEST(LevelRecordsJson, BlueprintWithoutParentOrMaterialUsesEmptyNames) {
  auto b = nlohmann::json::parse(R"({"Kind":"Cube","Pos":[0,0,0],"Rot":[0,0,0,1],"Scale":[1,1,1]})")
               .get<LevelPieceBlueprint>();
  EXPECT_EQ(b.ParentName, "");
  EXPECT_EQ(b.MatName, "");
}

// The cases are a position with two numbers, a rotation with three, a number too large for a
// float, whose limit is near 3.4e38, and a missing kind. All must give the same exception type,
// although the library's checked access reports a missing key as out_of_range, so a caller needs
// to catch just one.
TEST(LevelRecordsJson, BlueprintOfTheWrongShapeThrowsATypeError) {
  for (const char* text : {R"({"Kind":"Cube","Pos":[0,0],"Rot":[0,0,0,1],"Scale":[1,1,1]})",
                           R"({"Kind":"Cube","Pos":[0,0,0],"Rot":[0,0,0],"Scale":[1,1,1]})",
                           R"({"Kind":"Cube","Pos":[0,0,1e300],"Rot":[0,0,0,1],"Scale":[1,1,1]})",
                           R"({"Pos":[0,0,0],"Rot":[0,0,0,1],"Scale":[1,1,1]})"}) {
    EXPECT_THROW(nlohmann::json::parse(text).get<LevelPieceBlueprint>(), nlohmann::json::type_error) << text;
  }
}

}  // namespace
