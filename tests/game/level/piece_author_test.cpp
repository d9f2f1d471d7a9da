/*
 * Feeds JSON parameters to AuthorPiece and checks the prefab it builds: its asset path, its JSON
 * template, and the bits stored as Blueprints. The Author helper serializes the parameters and
 * reports any error, and Blueprints reads the bits back out of the template as typed records, so
 * the layout tests can compare positions by number. The layout tests also fix the order in which
 * bits are written, because they look them up by index. The parameterized suite at the end passes
 * raw text straight to AuthorPiece and checks that the error names the member at fault.
 */
#include "game/level/piece_author.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "game/level/level_records_json.hpp"

using namespace pluxo;
using nlohmann::json;

namespace {

// Reads the first component, so it relies on the level piece being written at index 0 of
// "components".
std::vector<LevelPieceBlueprint> Blueprints(const AuthoredPiece& piece) {
  return piece.Template["components"][0]["Blueprints"].get<std::vector<LevelPieceBlueprint>>();
}

// Uses EXPECT rather than ASSERT because the function returns a value, and ASSERT only works in
// functions returning void. On failure the error text is recorded and the caller goes on with an
// empty piece.
AuthoredPiece Author(const json& params) {
  std::string error;
  auto piece = AuthorPiece(params.dump(), error);
  EXPECT_TRUE(piece) << error;
  return piece ? *piece : AuthoredPiece{};
}

TEST(PieceAuthor, PieceRootCarriesTheLevelPieceFieldsAndGoesToItsDifficultyFolder) {
  // The extra brace pair around a block makes an array holding one object. With one pair less,
  // nlohmann::json would build a plain object, and a list member given as an object is refused, as
  // the "Rings" case in the fault suite shows.
  auto piece =
      Author({{"PrefabName", "Gate"},
              {"PieceDifficulty", "Hard"},
              {"Length", 2.5},
              {"IsTrigger", true},
              {"TriggerDistance", 1.2},
              {"BitKinds", {"Cube", "Gem"}},
              {"Blocks", {{{"Dimensions", {2, 1, 1}}, {"Scales", {0.1, 0.1, 0.1}}, {"SelectedBitIndex", 1}}}}});
  EXPECT_EQ(piece.AssetPath, "LevelPieces/Hard/Gate");
  EXPECT_EQ(piece.Template["name"], "Gate");
  const json& c = piece.Template["components"][0];
  EXPECT_EQ(c["type"], "LevelPiece");
  EXPECT_EQ(c["Length"], 2.5);
  EXPECT_EQ(c["IsTrigger"], true);
  // The number must come through as the double 1.2. Had it been narrowed to float on the way, it
  // would read back as about 1.20000005 and fail this comparison.
  EXPECT_EQ(c["TriggerDistance"], 1.2);
  // The count is derived, not given: the block is 2 x 1 x 1, so it has two bits, and
  // SelectedBitIndex 1 picks "Gem" from BitKinds.
  EXPECT_EQ(c["GemCount"], 2);
  // Text is what callers would save and Template is the same piece in memory, so the two have to
  // agree.
  EXPECT_EQ(json::parse(piece.Text), piece.Template);
}

TEST(PieceAuthor, BlockStandsOnItsOffsetAndIsCentredInXAndZ) {
  auto bits = Blueprints(
      Author({{"PrefabName", "B"},
              {"BitKinds", {"Cube"}},
              {"Blocks", {{{"Dimensions", {3, 2, 1}}, {"Offsets", {0.5, 0.1, -1}}, {"Scales", {0.1, 0.05, 0.1}}}}}}));
  // Stops the test on a wrong count, since the loop below indexes `expected` by the number of
  // bits.
  ASSERT_EQ(bits.size(), 6u);
  // X runs fastest, then y. Three bits 0.1 wide centred on 0.5 lie at 0.4, 0.5 and 0.6. In y the
  // offset is the bottom of the block, so the first layer's centre is 0.1 + 0.05 / 2 = 0.125 and
  // the second is one bit height up, at 0.175.
  std::vector<std::array<float, 3>> expected = {{0.4f, 0.125f, -1}, {0.5f, 0.125f, -1}, {0.6f, 0.125f, -1},
                                                {0.4f, 0.175f, -1}, {0.5f, 0.175f, -1}, {0.6f, 0.175f, -1}};
  for (size_t i = 0; i < bits.size(); ++i) {
    EXPECT_NEAR(bits[i].Pos.x, expected[i][0], 1e-5) << i;
    EXPECT_NEAR(bits[i].Pos.y, expected[i][1], 1e-5) << i;
    EXPECT_NEAR(bits[i].Pos.z, expected[i][2], 1e-5) << i;
    EXPECT_EQ(bits[i].Scale, engine::Vector3(0.1f, 0.05f, 0.1f));
    EXPECT_EQ(bits[i].Kind, "Cube");
  }
}

TEST(PieceAuthor, RingPlacesOneBitPerAngleStepOnItsRadius) {
  struct Case {
    float angle;
    int count;
    size_t bits;
  };
  // A Count of 0 lets the angle step decide: 360 / 90 gives 4 bits, and 360 / 7 is about 51.4 and
  // gives 51. A step beyond a full turn still gives one bit. A Count above 0 wins over the step,
  // so 45 degrees with Count 3 makes 3 bits, not 8.
  for (const Case& c : {Case{90, 0, 4}, Case{30, 0, 12}, Case{7, 0, 51}, Case{45, 3, 3}, Case{400, 0, 1}}) {
    auto bits = Blueprints(Author({{"PrefabName", "R"},
                                   {"BitKinds", {"Sphere"}},
                                   {"Rings",
                                    {{{"Radius", 0.3},
                                      {"Angle", c.angle},
                                      {"Count", c.count},
                                      {"Offsets", {0.1, 0, 0.2}},
                                      {"Scales", {0.06, 0.06, 0.06}}}}}}));
    ASSERT_EQ(bits.size(), c.bits) << c.angle;
    for (auto& b : bits) {
      // Distance is measured from the ring's offset (0.1, 0.2) in the xz plane. The height is half
      // the bit's scale, 0.06 / 2 = 0.03, so ring bits stand on their offset as block bits do.
      EXPECT_NEAR(std::hypot(b.Pos.x - 0.1f, b.Pos.z - 0.2f), 0.3f, 1e-5);
      EXPECT_NEAR(b.Pos.y, 0.03f, 1e-6);
    }
    EXPECT_NEAR(bits[0].Pos.z, 0.5f, 1e-5) << "the first bit sits at +z";
  }
}

TEST(PieceAuthor, RotatedRingTurnsEachBitByItsAngle) {
  auto bits = Blueprints(Author({{"PrefabName", "R"},
                                 {"BitKinds", {"Cube"}},
                                 {"Rings", {{{"Radius", 0.3}, {"Angle", 90}, {"RotateBits", true}}}}}));
  ASSERT_EQ(bits.size(), 4u);
  // Angles grow from +z towards +x, so the bit at 90 degrees has x = 0.3 * sin 90 = 0.3, and its
  // yaw is the same 90 degrees.
  EXPECT_NEAR(bits[1].Pos.x, 0.3f, 1e-5);
  EXPECT_NEAR(bits[1].Rot.eulerAngles().y, 90.0f, 1e-3);
  EXPECT_NEAR(bits[2].Rot.eulerAngles().y, 180.0f, 1e-3);
  // Without RotateBits the bits are still placed around the ring but keep the identity rotation.
  auto still =
      Blueprints(Author({{"PrefabName", "R"}, {"BitKinds", {"Cube"}}, {"Rings", {{{"Radius", 0.3}, {"Angle", 90}}}}}));
  EXPECT_EQ(still[1].Rot, engine::Quaternion::identity());
}

TEST(PieceAuthor, RingStartsAtItsStartAngle) {
  // StartAngle shifts the whole ring. Bit 0 is at 30 degrees, so x = 0.2 * sin 30 = 0.1 and z =
  // 0.2 * cos 30. Bit 1 is one step on at 120 degrees, where z = 0.2 * cos 120 = -0.1.
  auto bits = Blueprints(
      Author({{"PrefabName", "R"},
              {"BitKinds", {"Cube"}},
              {"Rings", {{{"Radius", 0.2}, {"Angle", 90}, {"Count", 2}, {"StartAngle", 30}, {"RotateBits", true}}}}}));
  ASSERT_EQ(bits.size(), 2u);
  EXPECT_NEAR(bits[0].Pos.x, 0.1f, 1e-5);
  EXPECT_NEAR(bits[0].Pos.z, 0.2f * std::sqrt(3.0f) / 2, 1e-5);
  EXPECT_NEAR(bits[0].Rot.eulerAngles().y, 30.0f, 1e-3);
  EXPECT_NEAR(bits[1].Pos.x, 0.2f * std::sqrt(3.0f) / 2, 1e-5);
  EXPECT_NEAR(bits[1].Pos.z, -0.1f, 1e-5);
  EXPECT_NEAR(bits[1].Rot.eulerAngles().y, 120.0f, 1e-3);
}

TEST(PieceAuthor, PatternDrawsMarkedCellsWithTheFirstRowFarthestAlongZ) {
  auto bits = Blueprints(
      Author({{"PrefabName", "7"},
              {"BitKinds", {"Cube"}},
              {"Patterns", {{{"Rows", {"##", ".#"}}, {"Pitch", {0.04, 0.05}}, {"Scales", {0.04, 0.04, 0.04}}}}}}));
  // Three of the four cells are marked, since "." leaves a gap. Pitch gives the x and z spacing
  // and the grid is centred on the origin: two columns 0.04 apart lie at x = -0.02 and 0.02, two
  // rows 0.05 apart at z = 0.025 and -0.025. Bit 2 is the single mark of the second row.
  ASSERT_EQ(bits.size(), 3u);
  EXPECT_NEAR(bits[0].Pos.x, -0.02f, 1e-6);
  EXPECT_NEAR(bits[0].Pos.z, 0.025f, 1e-6);
  EXPECT_NEAR(bits[2].Pos.x, 0.02f, 1e-6);
  EXPECT_NEAR(bits[2].Pos.z, -0.025f, 1e-6);
}

TEST(PieceAuthor, NamedChildrenBecomeObjectsAndParentsOfTheirBits) {
  auto piece = Author({{"PrefabName", "Spin"},
                       {"BitKinds", {"Cube"}},
                       {"Children", {{{"Name", "Spinner"}, {"Position", {0, 0, 0.5}}}}},
                       {"Blocks", {{{"ParentName", "Spinner"}, {"MatName", "Red"}}}}});
  // Compares the whole array, so a child carries its name and position and nothing else.
  EXPECT_EQ(piece.Template["children"], json::parse(R"([{"name": "Spinner", "position": [0.0, 0.0, 0.5]}])"));
  auto bits = Blueprints(piece);
  // A block without Dimensions is a single bit.
  ASSERT_EQ(bits.size(), 1u);
  EXPECT_EQ(bits[0].ParentName, "Spinner");
  EXPECT_EQ(bits[0].MatName, "Red");
}

TEST(PieceAuthor, FolderOverrideAndRootFolder) {
  // A given Folder replaces both "LevelPieces" and the difficulty folder. A piece in the root gets
  // its bare name, with no slash before it.
  EXPECT_EQ(Author({{"PrefabName", "3"}, {"Folder", "LevelNoPieces"}}).AssetPath, "LevelNoPieces/3");
  EXPECT_EQ(Author({{"PrefabName", "BonusIntroPiece"}, {"Folder", ""}}).AssetPath, "BonusIntroPiece");
}

TEST(PieceAuthor, SameParametersGiveTheSameBytes) {
  json params = {{"PrefabName", "R"},
                 {"BitKinds", {"Cube"}},
                 {"Rings", {{{"Radius", 0.37}, {"Angle", 13}, {"RotateBits", true}, {"Scales", {0.07, 0.07, 0.07}}}}}};
  EXPECT_EQ(Author(params).Text, Author(params).Text);
  // A float widened to double prints its rounding error: 0.07f becomes 0.07000000029802322, which
  // holds the seven zeros searched for here.
  EXPECT_EQ(Author(params).Text.find("0000000"), std::string::npos) << "no float noise in the file";
}

// `fault` is a piece of text the error must contain, usually the name of the offending member.
struct BadParams {
  const char* text;
  const char* fault;
};

class PieceParameterFaults : public ::testing::TestWithParam<BadParams> {};

TEST_P(PieceParameterFaults, AreRejectedWithTheFaultyMember) {
  std::string error;
  // Calls AuthorPiece directly because Author takes parsed JSON and could not pass on text such as
  // "not json".
  EXPECT_FALSE(AuthorPiece(GetParam().text, error));
  EXPECT_NE(error.find(GetParam().fault), std::string::npos) << error;
}

// Some cases need a second look. 1e300 is a valid JSON number but far beyond the range of a float.
// An omitted SelectedBitIndex means 0, which already misses when BitKinds is empty. Dimensions of
// 100 x 100 x 100 would ask for a million bits, and an angle step of 0.0001 for 3.6 million. Two
// children may not share a name, because bits find their parent by name.
INSTANTIATE_TEST_SUITE_P(
    Files, PieceParameterFaults,
    ::testing::Values(
        BadParams{"not json", "not valid JSON"}, BadParams{"[1]", "not an object"}, BadParams{R"({})", "PrefabName"},
        BadParams{R"({"PrefabName": "../../etc/x"})", "PrefabName"}, BadParams{R"({"PrefabName": ".."})", "PrefabName"},
        BadParams{R"({"PrefabName": "A", "Folder": "../outside"})", "Folder"},
        BadParams{R"({"PrefabName": "A", "Folder": "/abs"})", "Folder"},
        BadParams{R"({"PrefabName": "A", "PieceDifficulty": "Insane"})", "PieceDifficulty"},
        BadParams{R"({"PrefabName": "A", "Length": -1})", "Length"},
        BadParams{R"({"PrefabName": "A", "Length": 1e300})", "Length"},
        BadParams{R"({"PrefabName": "A", "Blocks": [{}]})", "SelectedBitIndex"},
        BadParams{R"({"PrefabName": "A", "BitKinds": ["Cube"], "Blocks": [{"SelectedBitIndex": 1}]})",
                  "SelectedBitIndex"},
        BadParams{R"({"PrefabName": "A", "BitKinds": ["../Cube"]})", "BitKinds"},
        BadParams{R"({"PrefabName": "A", "BitKinds": ["Cube"], "Blocks": [{"Dimensions": [0, 1, 1]}]})", "Dimensions"},
        BadParams{R"({"PrefabName": "A", "BitKinds": ["Cube"], "Blocks": [{"Dimensions": [100, 100, 100]}]})",
                  "Dimensions"},
        BadParams{R"({"PrefabName": "A", "BitKinds": ["Cube"], "Rings": [{"Radius": 1, "Angle": 0.0001}]})", "Angle"},
        BadParams{R"({"PrefabName": "A", "BitKinds": ["Cube"], "Blocks": [{"ParentName": "Nowhere"}]})", "ParentName"},
        BadParams{R"({"PrefabName": "A", "Children": [{"Name": "X"}, {"Name": "X"}]})", "Name"},
        BadParams{R"({"PrefabName": "A", "Rings": {"Radius": 1}})", "Rings"},
        BadParams{R"({"PrefabName": "A", "BitKinds": ["Cube"], "Blocks": [{"Offsets": [0, 0]}]})", "Offsets"}));

}  // namespace
