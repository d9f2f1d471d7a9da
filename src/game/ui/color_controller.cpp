/*
 * Turns a level number into palette indices and writes the matching colours onto shared materials.
 * Awake loads the scheme list and must come before Start, which paints the first level; after that
 * OnLevelPassed repaints for the level the game controller then reports. A negative level number
 * means a bonus level, which takes fixed colours in place of palette indices. The start screen and
 * fever colours are worked out from the current level on request and are not stored.
 */
#include "game/ui/color_controller.hpp"

#include "engine/core/log.hpp"
#include "engine/render/material.hpp"
#include "engine/render/texture.hpp"
#include "game/economy/skin_data.hpp"
#include "game/economy/skin_manager.hpp"
#include "game/game_flow/game_controller.hpp"
#include "game/shared/collection_extensions.hpp"
#include "game/shared/scene_value.hpp"
#include "game/ui/color_scheme_asset.hpp"

namespace pluxo {

namespace {

// The grounds light enough that the start screen's text turns dark on them.
bool IsLightGroundForText(int groundAndWall) { return groundAndWall == 6 || groundAndWall == 8 || groundAndWall == 9; }

// The grounds on which the fever circle is drawn opaque.
bool IsLightGroundForFever(int groundAndWall) { return groundAndWall >= 6 && groundAndWall <= 9; }

// A null material is skipped, so one missing reference leaves the other surfaces painted.
void Paint(const std::shared_ptr<engine::Material>& material, engine::Color32 color) {
  if (material) material->color = color.ToColor();
}

}  // namespace

engine::Color32 ColorController::IntColor(uint32_t rgba) { return CollectionExtensions::IntColor(rgba); }

void ColorController::Awake() {
  _game = GameController::Instance;
  // Read once here; a later change of the staged setting does not reach the schemes.
  _staged = _game && _game->IsStagedLevelsEnabled();
  ColorSchemeAsset asset = ColorSchemeAsset::Load(Schemes, Palettes);
  Colors = std::move(asset.Colors);
  BonusLevelColorScheme = asset.BonusLevelColorScheme;
  LogMissingReferences("ColorController",
                       {{"BackgroundMat", static_cast<bool>(BackgroundMat)},
                        {"GroundMat", static_cast<bool>(GroundMat)},
                        {"WallMat", static_cast<bool>(WallMat)},
                        {"Items0Mat", static_cast<bool>(Items0Mat)},
                        {"Items1Mat", static_cast<bool>(Items1Mat)},
                        {"HoleMaterial", static_cast<bool>(HoleMaterial)}},
                       "what it colours keeps its own colour");
}

void ColorController::Start() {
  SkinManager::ActivateSkin(SkinManager::GetSavedHoleSkin());
  SetColors(CurrentLevel());
}

int ColorController::CurrentLevel() const { return _game ? _game->CurrentLevel() : 0; }

const PluxoColorScheme& ColorController::SchemeFor(int level, bool byStage) const {
  static const PluxoColorScheme defaultScheme;
  // The static default outlives the call, so the returned reference stays valid even when there is
  // no list.
  if (Colors.empty()) return defaultScheme;
  // The stage of a normal level, as the game controller counts it.
  const int n = byStage ? level / 3 + 1 : level;
  // With 5 schemes, level 7 takes entry 3 by stage (7 / 3 + 1 = 3) and entry 2 by level (7 % 5 =
  // 2). The level must not be negative: the remainder could be negative too and turn into a huge
  // index.
  return Colors[static_cast<size_t>(n % static_cast<int>(Colors.size()))];
}

void ColorController::SetColors(int level) {
  if (level < 0) {
    SetBonusColors();
    return;
  }
  SetColors(SchemeFor(level, _staged));
}

void ColorController::SetBonusColors() {
  Paint(BackgroundMat, BonusLevelColorScheme.Background);
  Paint(GroundMat, BonusLevelColorScheme.Ground);
  Paint(WallMat, BonusLevelColorScheme.Wall);
  Paint(Items0Mat, BonusLevelColorScheme.Item);
  Paint(Items1Mat, BonusLevelColorScheme.Item);
}

void ColorController::SetColors(const PluxoColorScheme& scheme) {
  // Loaded schemes have passed this check already, but a caller can hand in its own. The default
  // scheme uses index 0 throughout, so the nested call goes one deep.
  if (auto outside = Palettes.IndexOutside(scheme)) {
    engine::Log::Error("[ColorController] A scheme to set has " + *outside + "; the default scheme is used");
    SetColors(PluxoColorScheme{});
    return;
  }
  const auto at = [](const std::vector<engine::Color32>& palette, int index) {
    return palette[static_cast<size_t>(index)];
  };
  Paint(BackgroundMat, at(Palettes.BackgroundColors, scheme.Background));
  // One index picks both ground and wall, so these two palettes have to stay matched entry by
  // entry.
  Paint(GroundMat, at(Palettes.GroundColors, scheme.GroundAndWall));
  Paint(WallMat, at(Palettes.WallColors, scheme.GroundAndWall));
  Paint(Items0Mat, at(Palettes.ItemColors, scheme.Items0));
  Paint(Items1Mat, at(Palettes.ItemColors, scheme.Items1));
}

void ColorController::OnLevelPassed() { SetColors(CurrentLevel()); }

Pair<engine::Color, engine::Color> ColorController::GetStartScreenColor() const {
  const int level = CurrentLevel();
  if (level >= 0 && IsLightGroundForText(SchemeFor(level, _staged).GroundAndWall))
    return {IntColor(0x5C5C5CFF).ToColor(), engine::Color::white()};
  return {engine::Color::white(), engine::Color::black()};
}

engine::Color ColorController::GetFeverColor() const {
  const int level = CurrentLevel();
  const bool opaque = level >= 0 && IsLightGroundForFever(SchemeFor(level, false).GroundAndWall);
  // The last byte is alpha: FF is opaque, 88 is 136 of 255, a little over half. Bonus levels get
  // the translucent one.
  return IntColor(opaque ? 0x00F0FFFF : 0x00F0FF88).ToColor();
}

void ColorController::SetHoleTexture(std::shared_ptr<engine::Texture> texture) {
  if (!HoleMaterial) {
    engine::Log::Warning("[ColorController] HoleMaterial is missing; the hole skin's texture is not shown");
    return;
  }
  HoleMaterial->mainTexture = std::move(texture);
}

}  // namespace pluxo
