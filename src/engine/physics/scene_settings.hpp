#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Project-wide physics settings: the names of the 32 layers and which layers collide.
// Read from one JSON asset:
//   { "layers": { "0": "Default", "9": "ObjectOnSurface", ... },
//     "ignoredCollisions": [ ["ObjectInHole", "Ground"], ... ] }
// Every pair of layers collides unless listed in "ignoredCollisions".
class SceneSettings {
 public:
  static constexpr int LayerCount = 32;
  // Asset path of the project's settings ("assets/SceneSettings.json" under the default root).
  static constexpr const char* AssetPath = "SceneSettings";

  // The settings in force. Loaded from the asset on first use; a missing or broken asset
  // leaves every layer but "Default" unnamed and all layers colliding.
  static SceneSettings& Current();

  // Replaces these settings with the asset's; on any error logs one line and keeps them.
  bool LoadAsset(std::string_view assetPath = AssetPath);
  // Replaces these settings with the file's; on any error logs one line and keeps them.
  bool LoadFile(const std::filesystem::path& path);
  // Same from JSON text; `source` names it in the log line.
  bool LoadText(std::string_view json, std::string_view source);

  // Layer number of `name`, or -1.
  int NameToLayer(std::string_view name) const;
  // Name of `layer`, empty when unnamed or out of range.
  const std::string& LayerToName(int layer) const;

  bool LayersCollide(int a, int b) const;
  void SetLayersCollide(int a, int b, bool collide);
  // Bit mask of the layers that `layer` collides with.
  uint32_t CollisionMask(int layer) const;

  // Grows on every change, so physics worlds can refresh their filters.
  uint32_t version() const { return _version; }

 private:
  SceneSettings();
  std::array<std::string, LayerCount> _names;
  std::array<uint32_t, LayerCount> _collides;
  uint32_t _version = 0;
};

}  // namespace engine
