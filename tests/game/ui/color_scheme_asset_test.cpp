// Reading the scheme list and the bonus scheme, and what bad entries become.
#include "game/ui/color_scheme_asset.hpp"

#include <gtest/gtest.h>

#include "scene_fixture.hpp"

using engine::Color32;
using pluxo::ColorPalettes;
using pluxo::ColorSchemeAsset;
using pluxo::PluxoColorScheme;
using testing_support::LogCapture;

namespace {

bool Same(const PluxoColorScheme& a, const PluxoColorScheme& b) {
  return a.Background == b.Background && a.GroundAndWall == b.GroundAndWall && a.Items0 == b.Items0 &&
         a.Items1 == b.Items1;
}

// Built on the first call and kept until the program ends, so the reference stays valid. The tests
// use it both for the index limits passed to Parse and for the expected default colours.
const ColorPalettes& Palettes() {
  static const ColorPalettes palettes = ColorPalettes::Standard();
  return palettes;
}

// Indices 6, 10 and 7 are the last entries of their palettes, so the upper limits are inclusive.
// The bonus colours are written as hex text without alpha and come out with alpha 255.
TEST(ColorSchemeAsset, ReadsTheListInOrderAndTheBonusColours) {
  const auto asset = ColorSchemeAsset::Parse(R"({
    "Colors": [{"Background": 6, "GroundAndWall": 10, "Items0": 7, "Items1": 0},
               {"Background": 1, "GroundAndWall": 2, "Items0": 3, "Items1": 4}],
    "BonusLevelColorScheme": {"Background": "#102030", "Ground": "#405060", "Wall": "#708090", "Item": "#A0B0C0"}
  })",
                                             Palettes(), "Test");
  ASSERT_EQ(asset.Colors.size(), 2u);
  EXPECT_TRUE(Same(asset.Colors[0], {6, 10, 7, 0}));
  EXPECT_TRUE(Same(asset.Colors[1], {1, 2, 3, 4}));
  EXPECT_EQ(asset.BonusLevelColorScheme.Background, Color32(0x10, 0x20, 0x30, 255));
  EXPECT_EQ(asset.BonusLevelColorScheme.Item, Color32(0xA0, 0xB0, 0xC0, 255));
}

// The entry is raw JSON, spliced unchanged into the list, so it need not be an object. The logged
// text may be just a part of the expected message.
struct BadEntryCase {
  const char* name;
  const char* entry;
  const char* logged;
};

class ColorSchemeAssetBadEntry : public ::testing::TestWithParam<BadEntryCase> {};

// The bad entry follows a good one and so has index 1, as in "Test Colors[1]". It is replaced and
// not removed, since a shorter list would shift later schemes and change which level gets which.
// The bonus colours are complete, so the single log line can only come from the bad entry.
TEST_P(ColorSchemeAssetBadEntry, IsLoggedOnceAndBecomesTheDefaultSchemeInItsPlace) {
  const std::string json =
      std::string(R"({"Colors": [{"Background": 1, "GroundAndWall": 1, "Items0": 1, "Items1": 1},)") +
      GetParam().entry + R"(], "BonusLevelColorScheme": {"Background": "#000000",
                           "Ground": "#000000", "Wall": "#000000", "Item": "#000000"}})";
  LogCapture log;
  const auto asset = ColorSchemeAsset::Parse(json, Palettes(), "Test");
  EXPECT_EQ(log.lines.size(), 1u);
  // The failure message checks for an empty log before calling front(), which would be undefined
  // on an empty vector.
  EXPECT_TRUE(log.Contains(GetParam().logged)) << (log.lines.empty() ? "" : log.lines.front());
  ASSERT_EQ(asset.Colors.size(), 2u);
  EXPECT_TRUE(Same(asset.Colors[0], {1, 1, 1, 1})) << "the good entry stays";
  EXPECT_TRUE(Same(asset.Colors[1], {0, 0, 0, 0}));
}

// The out-of-range cases sit one step past a limit: 7, 11, -1 and 8. HugeIndex is 2^32, which
// would turn into the valid index 0 if cut to 32 bits, so the size has to be checked before the
// value is narrowed.
INSTANTIATE_TEST_SUITE_P(
    Entries, ColorSchemeAssetBadEntry,
    ::testing::Values(
        BadEntryCase{"BackgroundPastItsPalette", R"({"Background": 7, "GroundAndWall": 0, "Items0": 0, "Items1": 0})",
                     "Test Colors[1]: Background 7 is outside BackgroundColors (0..6)"},
        BadEntryCase{"GroundPastItsPalette", R"({"Background": 0, "GroundAndWall": 11, "Items0": 0, "Items1": 0})",
                     "GroundAndWall 11 is outside GroundColors (0..10)"},
        BadEntryCase{"NegativeItem", R"({"Background": 0, "GroundAndWall": 0, "Items0": -1, "Items1": 0})",
                     "Items0 -1 is outside ItemColors (0..7)"},
        BadEntryCase{"SecondItemPastItsPalette", R"({"Background": 0, "GroundAndWall": 0, "Items0": 0, "Items1": 8})",
                     "Items1 8 is outside ItemColors (0..7)"},
        BadEntryCase{"MissingField", R"({"Background": 0, "GroundAndWall": 0, "Items0": 0})",
                     "is not a scheme of four integer indices"},
        BadEntryCase{"TextIndex", R"({"Background": "0", "GroundAndWall": 0, "Items0": 0, "Items1": 0})",
                     "is not a scheme of four integer indices"},
        BadEntryCase{"HugeIndex", R"({"Background": 4294967296, "GroundAndWall": 0, "Items0": 0, "Items1": 0})",
                     "is not a scheme of four integer indices"},
        BadEntryCase{"NotAnObject", "3", "is not a scheme of four integer indices"}),
    [](const auto& param) { return std::string(param.param.name); });

// The list is absent, empty, of the wrong type, or inside text that is not JSON at all. In each
// case one scheme is left, so a level number can still be taken modulo the list's size. The
// capture is made anew in each round, so one input's log cannot stand in for another's.
TEST(ColorSchemeAsset, WithoutAUsableListTheDefaultSchemeIsTheOnlyOne) {
  for (const char* json : {"{}", R"({"Colors": []})", R"({"Colors": 5})", "not json"}) {
    LogCapture log;
    const auto asset = ColorSchemeAsset::Parse(json, Palettes(), "Test");
    ASSERT_EQ(asset.Colors.size(), 1u) << json;
    EXPECT_TRUE(Same(asset.Colors[0], {0, 0, 0, 0}));
    EXPECT_FALSE(log.lines.empty()) << json;
  }
}

// Each bonus colour is judged by itself, unlike a scheme in the list, which falls back as a whole.
// The defaults are the first entries of the matching palettes.
TEST(ColorSchemeAsset, ABadBonusColourKeepsItsDefaultAndTheOthersAreRead) {
  LogCapture log;
  const auto asset =
      ColorSchemeAsset::Parse(R"({"Colors": [{"Background": 0, "GroundAndWall": 0, "Items0": 0, "Items1": 0}],
    "BonusLevelColorScheme": {"Background": "#102030", "Ground": "gold", "Wall": "#708090"}})",
                              Palettes(), "Test");
  EXPECT_EQ(log.Count("bonus colour"), 2u) << "Ground is not a colour, Item is missing";
  EXPECT_EQ(asset.BonusLevelColorScheme.Background, Color32(0x10, 0x20, 0x30, 255));
  EXPECT_EQ(asset.BonusLevelColorScheme.Ground, Palettes().GroundColors[0]);
  EXPECT_EQ(asset.BonusLevelColorScheme.Item, Palettes().ItemColors[0]);
}

// A failed read ends in the same one-scheme list as unusable text, so a caller gets a usable asset
// either way.
TEST(ColorSchemeAsset, AMissingAssetIsLoggedAndGivesTheDefaults) {
  LogCapture log;
  const auto asset = ColorSchemeAsset::Load("NoSuchFolder/NoSuchSchemes", Palettes());
  EXPECT_TRUE(log.Contains("could not be read"));
  ASSERT_EQ(asset.Colors.size(), 1u);
}

}  // namespace
