// The game scene's colours from level to level: every renderer of the track, the sky and the
// bits, and the fever circle, in the scheme of the level being played, from the scheme asset.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/json_values.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/black_hole/black_hole.hpp"
#include "game/black_hole/fever.hpp"
#include "game/level/level.hpp"
#include "game/ui/color_palettes.hpp"
#include "game_scene_ui_fixture.hpp"

using engine::Color32;
using pluxo::State;

namespace {

nlohmann::json SchemeAsset() {
  std::ifstream in(std::string(PLUXO_SOURCE_DIR) + "/assets/ColorSchemes.json");
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str());
}

// "#RRGGBB" as the scheme asset writes a colour.
Color32 Hex(const nlohmann::json& text) { return Color32::FromColor(text.get<engine::Color>()); }

class ColorSchemeSceneTest : public testing_support::GameSceneUiTest {
 protected:
  // Material name -> the colour it must show on `level`, worked out from the asset and the
  // palettes as a player's eye would check them, not through the colour controller.
  std::map<std::string, Color32> Expected(int level) const {
    const pluxo::ColorPalettes p = pluxo::ColorPalettes::Standard();
    if (level < 0) {
      const auto& bonus = asset["BonusLevelColorScheme"];
      return {{"Background", Hex(bonus["Background"])},
              {"Ground", Hex(bonus["Ground"])},
              {"Wall", Hex(bonus["Wall"])},
              {"PieceColor0", Hex(bonus["Item"])},
              {"PieceColor1", Hex(bonus["Item"])}};
    }
    const int n = game->IsStagedLevelsEnabled() ? level / 3 + 1 : level;
    const auto& s = asset["Colors"][static_cast<size_t>(n) % asset["Colors"].size()];
    auto at = [](const std::vector<Color32>& palette, const nlohmann::json& index) {
      return palette.at(index.get<size_t>());
    };
    return {{"Background", at(p.BackgroundColors, s["Background"])},
            {"Ground", at(p.GroundColors, s["GroundAndWall"])},
            {"Wall", at(p.WallColors, s["GroundAndWall"])},
            {"PieceColor0", at(p.ItemColors, s["Items0"])},
            {"PieceColor1", at(p.ItemColors, s["Items1"])}};
  }

  // Every renderer in the scene, pooled bits included, that draws with one of the scheme's
  // materials shows that material's colour for `level`.
  void ExpectSceneIn(int level) {
    const auto expected = Expected(level);
    std::map<std::string, int> seen;
    for (const engine::MeshRenderer* renderer : scene.FindObjectsOfType<engine::MeshRenderer>(true))
      for (const auto& material : renderer->sharedMaterials) {
        if (!material) continue;
        auto it = expected.find(material->name);
        if (it == expected.end()) continue;
        ++seen[material->name];
        EXPECT_EQ(Color32::FromColor(material->color), it->second)
            << "level " << level << ": " << renderer->gameObject().name << " in " << material->name;
      }
    for (const char* name : {"Background", "Ground", "Wall", "PieceColor0"})
      EXPECT_GT(seen[name], 0) << name << " is drawn somewhere";
    // The level data's pieces all take the first bit colour; the second is the level's to hand out.
    ASSERT_NE(game->Level->PieceColor1, nullptr);
    EXPECT_EQ(Color32::FromColor(game->Level->PieceColor1->color), expected.at("PieceColor1")) << "level " << level;

    const auto* circle = game->Level->BlackHole->Fever->FeverCircle.get();
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(Color32::FromColor(circle->color), FeverColour(level)) << "level " << level << ": the fever circle";
  }

  // Opaque cyan on the light grounds of the level's own scheme (never its stage's), else
  // translucent; translucent on a bonus level.
  Color32 FeverColour(int level) const {
    bool opaque = false;
    if (level >= 0) {
      const auto& s = asset["Colors"][static_cast<size_t>(level) % asset["Colors"].size()];
      const int ground = s["GroundAndWall"].get<int>();
      opaque = ground >= 6 && ground <= 9;
    }
    return {0x00, 0xF0, 0xFF, static_cast<uint8_t>(opaque ? 0xFF : 0x88)};
  }

  // The colours of the scheme's materials as drawn now, and the fever circle's.
  std::map<std::string, Color32> Shown() const {
    std::map<std::string, Color32> shown;
    const auto names = Expected(0);
    for (const engine::MeshRenderer* renderer : scene.FindObjectsOfType<engine::MeshRenderer>(true))
      for (const auto& material : renderer->sharedMaterials)
        if (material && names.count(material->name)) shown[material->name] = Color32::FromColor(material->color);
    if (const auto* circle = game->Level->BlackHole->Fever->FeverCircle.get())
      shown["FeverCircle"] = Color32::FromColor(circle->color);
    return shown;
  }

  // Plays the level from its first touch and wins it; the game moves on to the next one.
  void WinLevel() {
    Tap(Empty());
    ASSERT_EQ(game->GameState(), State::Playing);
    Frames(5);
    game->Won();
    ASSERT_EQ(game->GameState(), State::Won);
    game->RestartGameplay();
    Frames(2);
    ASSERT_EQ(game->GameState(), State::WaitingToStart);
  }

  nlohmann::json asset = SchemeAsset();
};

TEST_F(ColorSchemeSceneTest, EachWonLevelRecoloursTrackSkyBitsAndFeverCircleInTheNextScheme) {
  Start();
  ASSERT_EQ(game->CurrentLevel(), 0);
  ExpectSceneIn(0);
  for (int won = 1; won <= 2; ++won) {
    WinLevel();
    ASSERT_EQ(game->CurrentLevel(), won);
    ExpectSceneIn(won);
  }
}

TEST_F(ColorSchemeSceneTest, ALostLevelKeepsItsColours) {
  engine::Prefs::SetInt(pluxo::GameController::LevelPrefKey, 4);
  Start();
  ExpectSceneIn(4);
  const auto before = Shown();
  Tap(Empty());
  ASSERT_EQ(game->GameState(), State::Playing);
  game->Died({0, 0, 0});
  ASSERT_EQ(game->GameState(), State::Dead);
  Seconds(1);
  game->RestartGameplay();
  Frames(2);
  ASSERT_EQ(game->GameState(), State::WaitingToStart);
  EXPECT_EQ(Shown(), before);
}

TEST_F(ColorSchemeSceneTest, ABonusLevelIsDrawnInTheBonusColours) {
  engine::Prefs::SetInt(pluxo::GameController::LevelPrefKey, -1);
  Start();
  ASSERT_EQ(game->CurrentLevel(), -1);
  ExpectSceneIn(-1);
}

}  // namespace
