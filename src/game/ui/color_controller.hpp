#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/scene/component.hpp"
#include "game/shared/pair.hpp"
#include "game/ui/color_palettes.hpp"
#include "game/ui/pluxo_color_scheme.hpp"

namespace engine {
class Material;
class Texture;
}  // namespace engine

namespace pluxo {

class GameController;

// The colour schemes that change from level to level: recolours the scene's shared materials
// (background, ground, walls, the two bit materials), answers the text colours of the start
// screen and the fever circle's colour on the current scheme, and puts the hole skin's texture
// on the hole's material.
class ColorController : public engine::Component {
 public:
  // Scene-set values.
  std::shared_ptr<engine::Material> BackgroundMat, GroundMat, WallMat;
  std::shared_ptr<engine::Material> Items0Mat, Items1Mat;
  std::shared_ptr<engine::Material> HoleMaterial;
  // The scheme asset that holds `Colors` and `BonusLevelColorScheme`, read at creation.
  std::string Schemes = "ColorSchemes";

  PluxoBonusColorScheme BonusLevelColorScheme;
  std::vector<PluxoColorScheme> Colors;
  // GroundColors, WallColors, BackgroundColors, ItemColors.
  const ColorPalettes Palettes = ColorPalettes::Standard();

  // 0xRRGGBBAA as a colour.
  static engine::Color32 IntColor(uint32_t rgba);

  void Awake() override;
  void Start() override;

  void SetColors(int level);
  void SetBonusColors();
  void SetColors(const PluxoColorScheme& scheme);
  // The game controller has moved on to the next level after a win.
  void OnLevelPassed();
  // Text colours of the start screen and the progress bar on the current scheme.
  Pair<engine::Color, engine::Color> GetStartScreenColor() const;
  engine::Color GetFeverColor() const;
  void SetHoleTexture(std::shared_ptr<engine::Texture> texture);

 private:
  int CurrentLevel() const;
  // The entry of `Colors` that level `level` (0 or above) is drawn in.
  const PluxoColorScheme& SchemeFor(int level, bool byStage) const;

  GameController* _game = nullptr;
  bool _staged = false;
};

}  // namespace pluxo
