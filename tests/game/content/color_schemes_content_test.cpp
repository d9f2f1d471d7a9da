// The scheme list of the game: every index inside its palette, and colours a player can tell
// apart: both bit colours against the ground, the two bit colours against each other, the
// ground against the sky.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "game/ui/color_palettes.hpp"
#include "game/ui/color_scheme_asset.hpp"
#include "scene_fixture.hpp"

using engine::Color32;

namespace {

// Reads the scheme list from the source tree as raw text, so one test can check the JSON entries
// themselves and both can hand the same text to the asset parser. The parsed indices are then
// looked up in the standard palettes, and the resulting colours are compared by luminance contrast
// or by plain RGB distance against fixed minimums.
std::string SchemeText() {
  std::ifstream in(std::string(PLUXO_SOURCE_DIR) + "/assets/ColorSchemes.json");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Undoes the sRGB curve, because the luminance weights apply to linear light. Channel 10 gives
// 0.0392 and takes the straight part, about 0.0030; channel 11 gives 0.0431 and takes the power.
double Linear(uint8_t channel) {
  const double v = channel / 255.0;
  return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so black gives 0 and white gives 1.
double Luminance(Color32 c) { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b); }

// WCAG contrast ratio, 1 (same) to 21 (black on white).
double Contrast(Color32 a, Color32 b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Channel differences are taken as int, so they may go negative before squaring. Black to white is
// about 441.7, the largest result.
double Distance(Color32 a, Color32 b) {
  const double dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return std::sqrt(dr * dr + dg * dg + db * db);
}

TEST(ColorSchemesContent, EveryIndexLiesInsideItsPaletteAndTheAssetLoadsWithoutALogLine) {
  const pluxo::ColorPalettes palettes = pluxo::ColorPalettes::Standard();
  const nlohmann::json data = nlohmann::json::parse(SchemeText());
  ASSERT_TRUE(data.at("Colors").is_array());
  ASSERT_GE(data["Colors"].size(), 5u) << "enough schemes that neighbouring levels differ";
  for (const auto& entry : data["Colors"]) {
    const pluxo::PluxoColorScheme scheme{entry.at("Background").get<int>(), entry.at("GroundAndWall").get<int>(),
                                         entry.at("Items0").get<int>(), entry.at("Items1").get<int>()};
    EXPECT_EQ(palettes.IndexOutside(scheme), std::nullopt) << entry.dump();
  }
  testing_support::LogCapture log;
  const auto asset = pluxo::ColorSchemeAsset::Parse(SchemeText(), palettes, "ColorSchemes");
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
  EXPECT_EQ(asset.Colors.size(), data["Colors"].size());
}

TEST(ColorSchemesContent, BitsStandOutFromTheGroundAndFromEachOtherAndTheGroundFromTheSky) {
  const pluxo::ColorPalettes palettes = pluxo::ColorPalettes::Standard();
  const auto asset = pluxo::ColorSchemeAsset::Parse(SchemeText(), palettes, "ColorSchemes");
  // Indexing is unchecked and a negative index would turn into a huge one, so this relies on the
  // range check in the test above.
  auto at = [](const std::vector<Color32>& palette, int i) { return palette[static_cast<size_t>(i)]; };
  for (size_t i = 0; i < asset.Colors.size(); ++i) {
    const auto& s = asset.Colors[i];
    const Color32 ground = at(palettes.GroundColors, s.GroundAndWall);
    const Color32 item0 = at(palettes.ItemColors, s.Items0), item1 = at(palettes.ItemColors, s.Items1);
    const Color32 sky = at(palettes.BackgroundColors, s.Background);
    EXPECT_GE(Contrast(item0, ground), 1.8) << "scheme " << i << ": Items0 on the ground";
    EXPECT_GE(Contrast(item1, ground), 1.8) << "scheme " << i << ": Items1 on the ground";
    // Distance instead of contrast, since two hues of equal luminance have contrast 1 yet can be
    // easy to tell apart.
    EXPECT_GE(Distance(item0, item1), 150) << "scheme " << i << ": the two bit colours";
    EXPECT_GE(Distance(ground, sky), 70) << "scheme " << i << ": the ground against the sky";
  }
  const auto& bonus = asset.BonusLevelColorScheme;
  EXPECT_GE(Contrast(bonus.Item, bonus.Ground), 1.8) << "bonus bits on the bonus ground";
  EXPECT_GE(Distance(bonus.Ground, bonus.Background), 70) << "bonus ground against its sky";
}

}  // namespace
