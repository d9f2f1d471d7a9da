/*
 * Turns JSON text into a scheme list and bonus colours, with a default standing in for whatever
 * cannot be used. Load fetches the text and hands it to Parse, which starts from Defaults and
 * overwrites the parts it can read, so one bad entry does not cost the rest of the asset. The
 * palettes passed in must be the ones the schemes are later drawn with, as the indices are checked
 * against them.
 */
#include "game/ui/color_scheme_asset.hpp"

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_database.hpp"
#include "engine/assets/json_values.hpp"
#include "engine/core/log.hpp"

namespace pluxo {

namespace {

constexpr const char* Tag = "[ColorController] ";

// The four indices must all be there, or the entry is refused as a whole; whether they fit the
// palettes is for Parse to check.
std::optional<PluxoColorScheme> ReadScheme(const nlohmann::json& entry) {
  if (!entry.is_object()) return std::nullopt;
  PluxoColorScheme scheme;
  for (auto [name, field] :
       {std::pair{"Background", &scheme.Background}, std::pair{"GroundAndWall", &scheme.GroundAndWall},
        std::pair{"Items0", &scheme.Items0}, std::pair{"Items1", &scheme.Items1}}) {
    auto it = entry.find(name);
    // A number written as 1.0 counts as floating point here and is refused, like a string.
    if (it == entry.end() || !it->is_number_integer()) return std::nullopt;
    // Read wide and range-checked first, so that 4294967296 is refused and not cut down to 0.
    const auto value = it->get<long long>();
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    *field = static_cast<int>(value);
  }
  return scheme;
}

void ReadBonus(const nlohmann::json& bonus, PluxoBonusColorScheme& scheme, const std::string& source) {
  for (auto [name, field] : {std::pair{"Background", &scheme.Background}, std::pair{"Ground", &scheme.Ground},
                             std::pair{"Wall", &scheme.Wall}, std::pair{"Item", &scheme.Item}}) {
    // Each colour has its own try, so a bad one does not stop those after it. The field is
    // assigned once the conversion has succeeded and otherwise keeps its value.
    try {
      *field = engine::Color32::FromColor(bonus.at(name).get<engine::Color>());
    } catch (const nlohmann::json::exception&) {
      engine::Log::Error(std::string(Tag) + source + ": the bonus colour " + name +
                         " is missing or not a colour; it keeps the default");
    }
  }
}

}  // namespace

ColorSchemeAsset ColorSchemeAsset::Defaults(const ColorPalettes& palettes) {
  ColorSchemeAsset asset;
  asset.Colors = {PluxoColorScheme{}};
  auto first = [](const std::vector<engine::Color32>& palette) {
    return palette.empty() ? engine::Color32{} : palette.front();
  };
  asset.BonusLevelColorScheme = {first(palettes.BackgroundColors), first(palettes.GroundColors),
                                 first(palettes.WallColors), first(palettes.ItemColors)};
  return asset;
}

ColorSchemeAsset ColorSchemeAsset::Parse(std::string_view json, const ColorPalettes& palettes,
                                         std::string_view sourceName) {
  const std::string source(sourceName);
  ColorSchemeAsset asset = Defaults(palettes);
  // With exceptions turned off, malformed text gives a discarded value, which is not an object and
  // so ends in the same branch as valid JSON of another kind.
  const nlohmann::json data = nlohmann::json::parse(json, nullptr, false);
  if (!data.is_object()) {
    engine::Log::Error(std::string(Tag) + source + " is not a JSON object; the default scheme is used");
    return asset;
  }

  auto colors = data.find("Colors");
  if (colors == data.end() || !colors->is_array() || colors->empty()) {
    engine::Log::Error(std::string(Tag) + source + " has no scheme list \"Colors\"; the default scheme is used");
  } else {
    asset.Colors.clear();
    // A bad entry keeps its place as a default scheme. Dropping it would shift the later ones and
    // shorten the list, and so change which scheme a level gets.
    for (size_t i = 0; i < colors->size(); ++i) {
      const std::string entry = source + " Colors[" + std::to_string(i) + "]";
      std::optional<PluxoColorScheme> scheme = ReadScheme((*colors)[i]);
      if (!scheme) {
        engine::Log::Error(std::string(Tag) + entry +
                           " is not a scheme of four integer indices; it is the default scheme");
        scheme = PluxoColorScheme{};
      } else if (auto outside = palettes.IndexOutside(*scheme)) {
        engine::Log::Error(std::string(Tag) + entry + ": " + *outside + "; it is the default scheme");
        scheme = PluxoColorScheme{};
      }
      asset.Colors.push_back(*scheme);
    }
  }

  // Read even when the scheme list failed, as the two parts do not depend on each other.
  auto bonus = data.find("BonusLevelColorScheme");
  if (bonus == data.end() || !bonus->is_object())
    engine::Log::Error(std::string(Tag) + source +
                       " has no \"BonusLevelColorScheme\"; bonus levels take the default colours");
  else
    ReadBonus(*bonus, asset.BonusLevelColorScheme, source);
  return asset;
}

ColorSchemeAsset ColorSchemeAsset::Load(std::string_view assetPath, const ColorPalettes& palettes) {
  auto text = engine::AssetDatabase::Instance().LoadText(assetPath);
  if (!text) {
    engine::Log::Error(std::string(Tag) + "The scheme asset \"" + std::string(assetPath) +
                       "\" could not be read; the default scheme is used");
    return Defaults(palettes);
  }
  return Parse(*text, palettes, assetPath);
}

}  // namespace pluxo
