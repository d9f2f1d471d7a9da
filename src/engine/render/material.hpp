#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/color.hpp"
#include "engine/math/vector.hpp"
#include "engine/render/texture.hpp"

namespace engine {

enum class BlendMode : uint8_t { Opaque, Transparent, Additive };

// A round opening in a surface: around the vertical line through `centre`, nothing of the
// surface closer than `radius` is drawn (nor casts a shadow), and a rim `rim` wide around the
// opening darkens softly towards its edge. World units.
struct MaterialCutout {
  Vector3 centre;
  float radius = 0;  // 0: no opening
  float rim = 0;
};

// Surface look shared by every renderer that holds it: changing a material changes all of
// them. Renderers hold materials as std::shared_ptr<Material>.
class Material {
 public:
  static std::shared_ptr<Material> Create(std::string name, Color color = Color::white());
  // From {"color", "texture", "blend", "unlit", "emission", "cutout": {"centre", "radius",
  // "rim"}}; throws nlohmann::json::exception on a value of the wrong shape.
  static std::shared_ptr<Material> FromJson(std::string name, const nlohmann::json& j);
  // A copy with its own identity (for a renderer that must look different from the rest).
  std::shared_ptr<Material> Clone(std::string cloneName) const;

  std::string name;
  Color color = Color::white();
  std::shared_ptr<Texture> mainTexture;  // null draws as white
  BlendMode blend = BlendMode::Opaque;
  bool unlit = false;               // colour and texture only, no lighting
  Color emission = Color::clear();  // added after lighting (rgb)

  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }
  // Drawn in the transparent pass: blended materials, or opaque ones faded below alpha 1.
  bool isTransparent() const { return blend != BlendMode::Opaque || color.a < 0.999f; }

  // Cuts a round opening in every surface drawn with this material (a game moves it each frame).
  // A radius that is not above 0, or values that are not finite, leave no opening.
  void SetCutout(Vector3 centre, float radius, float rim = 0);
  void ClearCutout() { _cutout = {}; }
  const MaterialCutout& cutout() const { return _cutout; }
  bool hasCutout() const { return _cutout.radius > 0; }

 private:
  MaterialCutout _cutout;
};

// Named materials of the game, loaded once from "Materials/<name>" assets or registered from code.
// JSON: {"color": [r, g, b, a] or "#RRGGBB", "texture": "Sprites/x", "blend": "Opaque|Transparent|Additive",
//        "unlit": false, "emission": [r, g, b], "cutout": {"centre": [x, y, z], "radius": r, "rim": w}}.
class MaterialLibrary {
 public:
  static MaterialLibrary& Instance();
  // The shared material of that name; null (with one log line) when missing or malformed.
  std::shared_ptr<Material> Get(const std::string& name);
  // The registered material of that name, or null; never loads.
  std::shared_ptr<Material> Find(const std::string& name) const;
  void Register(std::shared_ptr<Material> material);
  void Clear();

 private:
  std::shared_ptr<Material> Load(const std::string& name);
  std::vector<std::shared_ptr<Material>> _materials;
  std::vector<std::string> _failed;  // reported once, not retried
};

}  // namespace engine
