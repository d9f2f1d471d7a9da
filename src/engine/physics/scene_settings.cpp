/*
 * Holds the layer names and one 32-bit collision mask per layer, and fills them from JSON.
 * LoadAsset and LoadFile only fetch text; LoadText parses it into local arrays and commits them
 * after the last check, so a failed load changes nothing. Masks are kept symmetric by writing both
 * layers of a pair. Each successful load or valid SetLayersCollide call raises the version.
 */
#include "engine/physics/scene_settings.hpp"

#include <optional>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_database.hpp"
#include "engine/core/log.hpp"
#include "engine/core/read_whole_file.hpp"

namespace engine {

namespace {
// Bit n of a mask stands for layer n, so 32 layers fill a uint32_t exactly.
constexpr uint32_t AllLayers = 0xFFFFFFFFu;
bool ValidLayer(int layer) { return layer >= 0 && layer < SceneSettings::LayerCount; }
}  // namespace

SceneSettings::SceneSettings() {
  _collides.fill(AllLayers);
  _names[0] = "Default";
}

SceneSettings& SceneSettings::Current() {
  // Built once, on the first call. LoadAsset's result can be dropped because a failure leaves the
  // constructor's defaults in place.
  static SceneSettings settings = [] {
    SceneSettings s;
    s.LoadAsset();
    return s;
  }();
  return settings;
}

bool SceneSettings::LoadAsset(std::string_view assetPath) {
  std::optional<std::string> text = AssetDatabase::Instance().LoadText(assetPath);
  if (!text) {
    Log::Error("[SceneSettings] Cannot read the asset " + std::string(assetPath) + "; keeping the current layers");
    return false;
  }
  return LoadText(*text, assetPath);
}

bool SceneSettings::LoadFile(const std::filesystem::path& path) {
  std::string error;
  std::optional<std::string> text = ReadWholeFile(path, error);
  if (!text) {
    Log::Error("[SceneSettings] Cannot read " + path.string() + "; keeping the current layers");
    return false;
  }
  return LoadText(*text, path.string());
}

bool SceneSettings::LoadText(std::string_view json, std::string_view source) {
  const std::string where(source);
  // With exceptions turned off, malformed text gives a discarded value, which the next test
  // catches.
  nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Log::Error("[SceneSettings] " + where + " is not a JSON object; keeping the current layers");
    return false;
  }
  std::array<std::string, LayerCount> names;
  std::array<uint32_t, LayerCount> collides;
  collides.fill(AllLayers);

  // A missing key yields an empty object, which is valid. The names then start out empty, as
  // "Default" is not carried over from the constructor.
  const auto& layers = doc.value("layers", nlohmann::json::object());
  if (!layers.is_object()) {
    Log::Error("[SceneSettings] " + where + ": \"layers\" is not an object; keeping the current layers");
    return false;
  }
  for (const auto& [key, value] : layers.items()) {
    int layer = -1;
    try {
      size_t used = 0;
      layer = std::stoi(key, &used);
      // stoi stops at the first character it cannot use: "9x" gives 9 with used = 1 against a size
      // of 2, so it is refused. Keys with no number or one too large throw instead.
      if (used != key.size()) layer = -1;
    } catch (const std::exception&) {
      layer = -1;
    }
    if (!ValidLayer(layer) || !value.is_string() || value.get<std::string>().empty()) {
      Log::Error("[SceneSettings] " + where + ": bad layer entry \"" + key + "\"; keeping the current layers");
      return false;
    }
    // Unnamed slots are empty strings, and empty values were refused above, so a match here is a
    // real duplicate.
    for (int other = 0; other < LayerCount; ++other)
      if (names[static_cast<size_t>(other)] == value.get<std::string>()) {
        Log::Error("[SceneSettings] " + where + ": layer name \"" + value.get<std::string>() +
                   "\" is used twice; keeping the current layers");
        return false;
      }
    names[static_cast<size_t>(layer)] = value.get<std::string>();
  }

  // Searches the names just read, not _names, so pairs refer to the layers of the same document.
  auto layerOf = [&](const nlohmann::json& name) {
    if (!name.is_string()) return -1;
    for (int i = 0; i < LayerCount; ++i)
      if (names[static_cast<size_t>(i)] == name.get<std::string>()) return i;
    return -1;
  };
  const auto& ignored = doc.value("ignoredCollisions", nlohmann::json::array());
  if (!ignored.is_array()) {
    Log::Error("[SceneSettings] " + where + ": \"ignoredCollisions\" is not a list; keeping the current layers");
    return false;
  }
  for (const auto& pair : ignored) {
    int a = pair.is_array() && pair.size() == 2 ? layerOf(pair[0]) : -1;
    int b = pair.is_array() && pair.size() == 2 ? layerOf(pair[1]) : -1;
    if (a < 0 || b < 0) {
      Log::Error("[SceneSettings] " + where + ": bad ignored pair " + pair.dump() + "; keeping the current layers");
      return false;
    }
    // Both directions are cleared to keep the masks symmetric: for layers 9 and 3, bit 3 leaves
    // mask 9 and bit 9 leaves mask 3. A layer paired with itself stops colliding with itself.
    collides[static_cast<size_t>(a)] &= ~(1u << b);
    collides[static_cast<size_t>(b)] &= ~(1u << a);
  }
  _names = std::move(names);
  _collides = collides;
  ++_version;
  return true;
}

int SceneSettings::NameToLayer(std::string_view name) const {
  // An empty name would otherwise match the first unnamed layer.
  if (name.empty()) return -1;
  for (int i = 0; i < LayerCount; ++i)
    if (_names[static_cast<size_t>(i)] == name) return i;
  return -1;
}

const std::string& SceneSettings::LayerToName(int layer) const {
  // Static, so the returned reference stays valid after the call.
  static const std::string none;
  return ValidLayer(layer) ? _names[static_cast<size_t>(layer)] : none;
}

bool SceneSettings::LayersCollide(int a, int b) const {
  // The range checks must come first: they guard both the array index and the shift, which is
  // undefined for 32 or more.
  return ValidLayer(a) && ValidLayer(b) && ((_collides[static_cast<size_t>(a)] >> b) & 1u);
}

void SceneSettings::SetLayersCollide(int a, int b, bool collide) {
  if (!ValidLayer(a) || !ValidLayer(b)) {
    Log::Error("[SceneSettings] Layers " + std::to_string(a) + " and " + std::to_string(b) + " are not 0-31");
    return;
  }
  auto set = [collide](uint32_t& mask, int bit) { mask = collide ? mask | (1u << bit) : mask & ~(1u << bit); };
  set(_collides[static_cast<size_t>(a)], b);
  set(_collides[static_cast<size_t>(b)], a);
  // Raised even when the bits were already as asked.
  ++_version;
}

uint32_t SceneSettings::CollisionMask(int layer) const {
  // An invalid layer collides with nothing.
  return ValidLayer(layer) ? _collides[static_cast<size_t>(layer)] : 0u;
}

}  // namespace engine
