// The colour schemes from level to level, on a game controller with its stored level and
// experiment groups.
#include "game/ui/color_controller.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/prefs/prefs.hpp"
#include "engine/render/material.hpp"
#include "engine/render/texture.hpp"
#include "game_fixture.hpp"

using engine::Color;
using engine::Color32;
using pluxo::ColorController;
using pluxo::PluxoColorScheme;
using testing_support::LogCapture;

namespace {

constexpr const char* StagedTest = "pb_20190823_staged_levels2";

// Rounds to 8-bit channels, so a material can be compared exactly with a palette entry and not
// through floats.
Color32 Of(const std::shared_ptr<engine::Material>& material) { return Color32::FromColor(material->color); }

class ColorControllerTest : public testing_support::GameTest {
 protected:
  // The controller on a game whose staged levels are on or off, with the five schemes
  // {k, k, k, k + 1} (k = 0..4): each scheme has colours of its own.
  ColorController& Build(bool staged) {
    // Stored before the game is built, since the game controller takes its experiment groups from
    // the preferences.
    engine::Prefs::SetInt(StagedTest, staged ? 1 : 0);
    BuildGame();
    scene.BeginConstruction();
    colors = &scene.CreateObject("ColorController").AddComponent<ColorController>();
    colors->BackgroundMat = background;
    colors->GroundMat = ground;
    colors->WallMat = wall;
    colors->Items0Mat = items0;
    colors->Items1Mat = items1;
    colors->HoleMaterial = hole;
    scene.EndConstruction();
    // Cleared after construction has ended, so the test's five schemes replace whatever the list
    // holds by then.
    colors->Colors.clear();
    // The second item index is one higher than the first, so a mix-up of the two item materials
    // would show. The highest index used is 5, inside the item palette's 0..7.
    for (int k = 0; k < 5; ++k) colors->Colors.push_back({k, k, k, k + 1});
    colors->BonusLevelColorScheme = {{1, 2, 3, 255}, {4, 5, 6, 255}, {7, 8, 9, 255}, {10, 11, 12, 255}};
    return *colors;
  }
  // Which of the five schemes the materials show now.
  int ShownScheme() const {
    // Works only with the list from Build, where scheme k also uses ground k: the index of the
    // matching ground colour is then the scheme's number. No match gives -1.
    for (int k = 0; k < 5; ++k)
      if (Of(ground) == colors->Palettes.GroundColors[static_cast<size_t>(k)]) return k;
    return -1;
  }
  // Ground and wall share one index but look it up in two palettes, while both item indices go
  // into the same palette. The lookup has no bounds check, so the scheme passed in must be valid.
  void ExpectScheme(const PluxoColorScheme& s) const {
    const auto& p = colors->Palettes;
    auto at = [](const std::vector<Color32>& palette, int i) { return palette[static_cast<size_t>(i)]; };
    EXPECT_EQ(Of(background), at(p.BackgroundColors, s.Background));
    EXPECT_EQ(Of(ground), at(p.GroundColors, s.GroundAndWall));
    EXPECT_EQ(Of(wall), at(p.WallColors, s.GroundAndWall));
    EXPECT_EQ(Of(items0), at(p.ItemColors, s.Items0));
    EXPECT_EQ(Of(items1), at(p.ItemColors, s.Items1));
  }

  std::shared_ptr<engine::Material> background = engine::Material::Create("Background");
  std::shared_ptr<engine::Material> ground = engine::Material::Create("Ground");
  std::shared_ptr<engine::Material> wall = engine::Material::Create("Wall");
  std::shared_ptr<engine::Material> items0 = engine::Material::Create("Items0");
  std::shared_ptr<engine::Material> items1 = engine::Material::Create("Items1");
  std::shared_ptr<engine::Material> hole = engine::Material::Create("Hole");
  // Null until Build has run; the component belongs to the scene's object, so the fixture does not
  // delete it.
  ColorController* colors = nullptr;
};

struct SchemeCase {
  bool staged;
  int level;
  int scheme;
};

class ColorControllerSchemeTest : public ColorControllerTest, public ::testing::WithParamInterface<SchemeCase> {};

// The level must be set before OnLevelPassed, which colours for the level current at that moment.
// ShownScheme judges by the ground alone, so ExpectScheme then checks the other materials too.
TEST_P(ColorControllerSchemeTest, ALevelIsDrawnInTheSchemeOfItsNumberOrOfItsStage) {
  Build(GetParam().staged);
  game->SetCurrentLevel(GetParam().level);
  colors->OnLevelPassed();
  EXPECT_EQ(ShownScheme(), GetParam().scheme);
  ExpectScheme(colors->Colors[static_cast<size_t>(GetParam().scheme)]);
}

// Without stages the scheme is the level modulo the five schemes, so level 7 gives 2. With stages
// it is level / 3 + 1, again modulo five: levels 3 to 5 all give 2, and level 12 gives stage 5,
// which wraps to 0.
INSTANTIATE_TEST_SUITE_P(FiveSchemes, ColorControllerSchemeTest,
                         ::testing::Values(SchemeCase{false, 0, 0}, SchemeCase{false, 5, 0}, SchemeCase{false, 7, 2},
                                           SchemeCase{true, 3, 2}, SchemeCase{true, 4, 2}, SchemeCase{true, 5, 2},
                                           SchemeCase{true, 0, 1}, SchemeCase{true, 12, 0}));

// The list is swapped for one of three after Build but before the first frame. Stored level 7 then
// gives 7 % 3 = 1; the five schemes from Build would have given 2, so this also shows that
// colouring waits for the first frame.
TEST_F(ColorControllerTest, TheFirstRunColoursTheStoredLevel) {
  engine::Prefs::SetInt(pluxo::GameController::LevelPrefKey, 7);
  Build(false);
  ASSERT_EQ(game->CurrentLevel(), 7);
  colors->Colors = {{0, 0, 0, 0}, {1, 1, 1, 1}, {2, 2, 2, 3}};
  Frames(1);
  ExpectScheme({1, 1, 1, 1});
}

TEST_F(ColorControllerTest, ABonusLevelTakesTheBonusColoursOnAllFiveMaterialsWithOneItemColour) {
  Build(false);
  game->SetCurrentLevel(-2);
  colors->SetColors(game->CurrentLevel());
  EXPECT_EQ(Of(background), Color32(1, 2, 3, 255));
  EXPECT_EQ(Of(ground), Color32(4, 5, 6, 255));
  EXPECT_EQ(Of(wall), Color32(7, 8, 9, 255));
  EXPECT_EQ(Of(items0), Color32(10, 11, 12, 255));
  EXPECT_EQ(Of(items1), Color32(10, 11, 12, 255));
}

// The start screen's pair and the fever circle on each ground.
struct GroundCase {
  // An index into both the ground and the wall palette.
  int groundAndWall;
  bool darkText;
  bool opaqueFever;
};

class ColorControllerGroundTest : public ColorControllerTest, public ::testing::WithParamInterface<GroundCase> {};

// With a single scheme in the list, level 4 wraps to it (4 % 1 = 0), so the ground under test is
// always the one used. The pair holds grey and white on the grounds with dark text, white and
// black on the others.
TEST_P(ColorControllerGroundTest, LightGroundsTurnTheStartTextDarkAndTheFeverCircleOpaque) {
  Build(false);
  colors->Colors = {{0, GetParam().groundAndWall, 0, 1}};
  game->SetCurrentLevel(4);
  const auto text = colors->GetStartScreenColor();
  const Color32 grey(0x5C, 0x5C, 0x5C, 255);
  EXPECT_EQ(Color32::FromColor(text.first), GetParam().darkText ? grey : Color32(255, 255, 255, 255));
  EXPECT_EQ(Color32::FromColor(text.second), GetParam().darkText ? Color32(255, 255, 255, 255) : Color32(0, 0, 0, 255));
  EXPECT_EQ(Color32::FromColor(colors->GetFeverColor()), Color32(0, 0xF0, 0xFF, GetParam().opaqueFever ? 255 : 0x88));
}

// Grounds 5 and 10 are the neighbours just outside the opaque range 6..9. Ground 7 is the
// exception within it: its fever circle is opaque but its start text stays white, so the two
// choices cannot share one condition.
INSTANTIATE_TEST_SUITE_P(EveryGround, ColorControllerGroundTest,
                         ::testing::Values(GroundCase{0, false, false}, GroundCase{5, false, false},
                                           GroundCase{6, true, true}, GroundCase{7, false, true},
                                           GroundCase{8, true, true}, GroundCase{9, true, true},
                                           GroundCase{10, false, false}));

// Ground 8 would give dark text and an opaque circle on a numbered level, so these results show
// that a negative level does not consult the scheme list.
TEST_F(ColorControllerTest, OnABonusLevelTheStartTextIsWhiteOnBlackAndTheFeverCircleTranslucent) {
  Build(false);
  colors->Colors = {{0, 8, 0, 1}};
  game->SetCurrentLevel(-1);
  EXPECT_EQ(Color32::FromColor(colors->GetStartScreenColor().first), Color32(255, 255, 255, 255));
  EXPECT_EQ(Color32::FromColor(colors->GetStartScreenColor().second), Color32(0, 0, 0, 255));
  EXPECT_EQ(Color32::FromColor(colors->GetFeverColor()).a, 0x88);
}

TEST_F(ColorControllerTest, WithStagedLevelsTheFeverColourStillFollowsTheLevelNumber) {
  Build(true);
  // Level 3 is stage 2: its colours and start text come from scheme 2, its fever from scheme 3.
  colors->Colors = {{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 8, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}};
  game->SetCurrentLevel(3);
  EXPECT_EQ(Color32::FromColor(colors->GetStartScreenColor().second), Color32(255, 255, 255, 255));
  EXPECT_EQ(Color32::FromColor(colors->GetFeverColor()).a, 0x88);
  // The two grounds now trade roles, and both results flip. Nothing is recoloured in between, so
  // the getters must read the list at each call and not keep an earlier answer.
  colors->Colors[2].GroundAndWall = 0;
  colors->Colors[3].GroundAndWall = 7;
  EXPECT_EQ(Color32::FromColor(colors->GetStartScreenColor().second), Color32(0, 0, 0, 255));
  EXPECT_EQ(Color32::FromColor(colors->GetFeverColor()).a, 255);
}

TEST_F(ColorControllerTest, ASchemeOutsideItsPalettesIsLoggedAndDrawnAsTheDefaultScheme) {
  Build(false);
  // Moves the materials off the default scheme first; otherwise the final check could pass on
  // colours that were never changed.
  colors->SetColors(PluxoColorScheme{1, 1, 1, 2});
  LogCapture log;
  // Only the ground index is wrong, one past the last entry, yet the valid background 2 is dropped
  // as well: a scheme is replaced whole, not field by field. The index serves ground and wall but
  // is logged once.
  colors->SetColors(PluxoColorScheme{2, 11, 0, 1});
  EXPECT_EQ(log.Count("[ColorController]"), 1u);
  EXPECT_TRUE(log.Contains("GroundAndWall 11 is outside GroundColors (0..10)"));
  ExpectScheme({0, 0, 0, 0});
}

TEST_F(ColorControllerTest, TheHoleSkinsTextureGoesOnTheHoleMaterial) {
  Build(false);
  auto texture = engine::Texture::White();
  colors->SetHoleTexture(texture);
  EXPECT_EQ(hole->mainTexture, texture);
  // Without a hole material the call must log and return, not write through the null pointer.
  colors->HoleMaterial = nullptr;
  LogCapture log;
  colors->SetHoleTexture(texture);
  EXPECT_TRUE(log.Contains("HoleMaterial is missing"));
}

// An empty list leaves nothing to take the level modulo of, so the default scheme has to be chosen
// before any such division.
TEST_F(ColorControllerTest, AnEmptySchemeListDrawsTheDefaultSchemeInsteadOfFailing) {
  Build(false);
  colors->Colors.clear();
  game->SetCurrentLevel(4);
  colors->OnLevelPassed();
  ExpectScheme({0, 0, 0, 0});
}

}  // namespace
