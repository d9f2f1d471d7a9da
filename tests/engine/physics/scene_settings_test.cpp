/*
 * Checks the layer names, masks and ignored collision pairs that the game's settings asset
 * provides, and what happens when loading goes wrong. The tests work on the one object returned by
 * SceneSettings::Current, which the LayerMask lookups are expected to agree with. A failed load
 * must therefore leave it untouched, or later tests would see the wrong layers.
 */
#include "engine/physics/scene_settings.hpp"

#include <gtest/gtest.h>

#include "engine/physics/layer_mask.hpp"
#include "scene_fixture.hpp"

namespace {

using engine::LayerMask;
using engine::SceneSettings;

TEST(SceneSettingsAsset, NamesTheGameLayersAndLetsBitsInTheHoleFallThroughTheGround) {
  const SceneSettings& s = SceneSettings::Current();
  EXPECT_EQ(s.NameToLayer("ObjectOnSurface"), 9);  // bits are created on 9
  EXPECT_EQ(s.NameToLayer("Wall"), 15);
  int hole = s.NameToLayer("ObjectInHole");
  int ground = s.NameToLayer("Ground");
  ASSERT_GE(hole, 0);
  ASSERT_GE(ground, 0);
  // An ignored pair has to hold in both orders, since a caller may pass the layers either way
  // round.
  EXPECT_FALSE(s.LayersCollide(hole, ground));
  EXPECT_FALSE(s.LayersCollide(ground, hole));
  EXPECT_TRUE(s.LayersCollide(9, ground));
  EXPECT_TRUE(s.LayersCollide(9, hole));
  EXPECT_TRUE(s.LayersCollide(hole, hole));
  EXPECT_TRUE(s.LayersCollide(9, 15));
}

TEST(LayerMaskTest, GetMaskSetsTheBitOfEveryKnownName) {
  // A mask has one bit per layer index, so layer 9 gives 1 << 9 = 512. Unknown names add no bit
  // and do not spoil the known ones beside them.
  EXPECT_EQ(LayerMask::GetMask("ObjectOnSurface"), 1 << 9);
  EXPECT_EQ(LayerMask::GetMask("ObjectInHole", "ObjectOnSurface"),
            (1 << LayerMask::NameToLayer("ObjectInHole")) | (1 << 9));
  EXPECT_EQ(LayerMask::GetMask("NoSuchLayer"), 0);
  EXPECT_EQ(LayerMask::GetMask("Wall", "NoSuchLayer"), 1 << 15);
  EXPECT_EQ(LayerMask::NameToLayer(""), -1);
  EXPECT_EQ(LayerMask::LayerToName(15), "Wall");
  EXPECT_EQ(LayerMask::LayerToName(40), "");
}

struct BadSettingsCase {
  // Becomes the suffix of the generated test name, so it must be unique and made of characters
  // that GoogleTest accepts.
  const char* name;
  const char* json;
};

class BadSettingsTest : public testing::TestWithParam<BadSettingsCase> {};

TEST_P(BadSettingsTest, IsLoggedAndKeepsThePreviousSettings) {
  SceneSettings& s = SceneSettings::Current();
  // An unchanged version shows that a rejected text was not applied and then undone.
  const uint32_t version = s.version();
  testing_support::LogCapture log;
  EXPECT_FALSE(s.LoadText(GetParam().json, "test.json"));
  EXPECT_EQ(log.Count("[SceneSettings] test.json"), 1u);
  EXPECT_EQ(s.version(), version);
  EXPECT_EQ(s.NameToLayer("Wall"), 15);
  EXPECT_FALSE(s.LayersCollide(s.NameToLayer("ObjectInHole"), s.NameToLayer("Ground")));
}

// Layer indices end at 31, so 32 is out of range. The last two cases have valid layers and fail at
// the pairs; applying the layers before checking the pairs would lose Wall.
INSTANTIATE_TEST_SUITE_P(
    Files, BadSettingsTest,
    testing::Values(BadSettingsCase{"NotJson", "{ layers: "}, BadSettingsCase{"NotAnObject", "[1, 2]"},
                    BadSettingsCase{"LayersNotObject", R"({"layers": [1]})"},
                    BadSettingsCase{"LayerOutOfRange", R"({"layers": {"32": "Far"}})"},
                    BadSettingsCase{"LayerNotNumber", R"({"layers": {"x9": "Bits"}})"},
                    BadSettingsCase{"NameNotText", R"({"layers": {"9": 4}})"},
                    BadSettingsCase{"DuplicateName", R"({"layers": {"8": "A", "9": "A"}})"},
                    BadSettingsCase{"UnknownPairName", R"({"layers": {"8": "A"}, "ignoredCollisions": [["A", "B"]]})"},
                    BadSettingsCase{"PairNotAList", R"({"layers": {"8": "A"}, "ignoredCollisions": "A"})"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(SceneSettingsFile, ReloadingTheAssetGivesTheSameLayers) {
  EXPECT_TRUE(SceneSettings::Current().LoadAsset());
  EXPECT_EQ(LayerMask::NameToLayer("ObjectOnSurface"), 9);
  testing_support::LogCapture log;
  // The failed load follows a good one, so Wall on 15 shows that the loaded layers survive it.
  EXPECT_FALSE(SceneSettings::Current().LoadAsset("NoSuchSettings"));
  EXPECT_TRUE(log.Contains("[SceneSettings] Cannot read the asset NoSuchSettings"));
  EXPECT_EQ(LayerMask::NameToLayer("Wall"), 15);
}

TEST(SceneSettingsFile, MissingFileIsLoggedAndKeepsThePreviousSettings) {
  testing_support::LogCapture log;
  EXPECT_FALSE(SceneSettings::Current().LoadFile("assets/NoSuchSettings.json"));
  // The failure is expected to be logged once, not repeated by several layers of the loading code.
  EXPECT_EQ(log.Count("NoSuchSettings.json"), 1u);
  EXPECT_EQ(LayerMask::NameToLayer("Wall"), 15);
}

}  // namespace
