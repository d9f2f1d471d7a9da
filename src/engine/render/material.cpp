/*
 * Builds materials from code or JSON and keeps the named ones in a list. Get looks in that list
 * first, then among the names that failed, and reads the asset last, so a missing or malformed
 * asset is not read again until Register or Clear drops its name from the failures. FromJson
 * throws on bad values; Load turns the exception into a log line and a null result.
 */
#include "engine/render/material.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_database.hpp"
#include "engine/assets/json_values.hpp"
#include "engine/core/log.hpp"

namespace engine {

std::shared_ptr<Material> Material::Create(std::string name, Color color) {
  auto m = std::make_shared<Material>();
  m->name = std::move(name);
  m->color = color;
  return m;
}

std::shared_ptr<Material> Material::FromJson(std::string name, const nlohmann::json& j) {
  if (!j.is_object()) throw nlohmann::json::type_error::create(302, "a material is a JSON object", &j);
  auto m = Create(std::move(name));
  if (j.contains("color")) m->color = j["color"].get<Color>();
  if (j.contains("emission")) m->emission = j["emission"].get<Color>();
  m->unlit = j.value("unlit", false);
  std::string blend = j.value("blend", "Opaque");
  if (blend == "Transparent")
    m->blend = BlendMode::Transparent;
  else if (blend == "Additive")
    m->blend = BlendMode::Additive;
  else if (blend != "Opaque")
    throw nlohmann::json::other_error::create(501, "unknown blend \"" + blend + "\"", &j);
  if (j.contains("texture")) m->mainTexture = Texture::LoadAsset(j["texture"].get<std::string>());
  if (j.contains("cutout")) {
    const nlohmann::json& c = j["cutout"];
    float radius = c.at("radius").get<float>();
    float rim = c.value("rim", 0.0f);
    // SetCutout would quietly drop a bad radius and zero a bad rim, so values from an asset are
    // checked here to get them reported.
    if (!std::isfinite(radius) || radius <= 0 || !std::isfinite(rim) || rim < 0)
      throw nlohmann::json::other_error::create(501, "a cutout has a radius above 0 and a rim of 0 or more", &c);
    m->SetCutout(c.at("centre").get<Vector3>(), radius, rim);
  }
  return m;
}

void Material::SetCutout(Vector3 centre, float radius, float rim) {
  // A rim that is not finite does not cancel the opening: it counts as 0 below.
  bool finite = std::isfinite(centre.x) && std::isfinite(centre.y) && std::isfinite(centre.z) && std::isfinite(radius);
  if (!finite || !(radius > 0)) {
    _cutout = {};
    return;
  }
  _cutout = {centre, radius, std::isfinite(rim) && rim > 0 ? rim : 0};
}

std::shared_ptr<Material> Material::Clone(std::string cloneName) const {
  // The copy has its own colour and cutout but points to the same texture object, and it is not
  // added to the library.
  auto m = std::make_shared<Material>(*this);
  m->name = std::move(cloneName);
  return m;
}

MaterialLibrary& MaterialLibrary::Instance() {
  static MaterialLibrary library;
  return library;
}

std::shared_ptr<Material> MaterialLibrary::Get(const std::string& name) {
  if (auto m = Find(name)) return m;
  if (std::find(_failed.begin(), _failed.end(), name) != _failed.end()) return nullptr;
  auto loaded = Load(name);
  if (loaded)
    _materials.push_back(loaded);
  else
    _failed.push_back(name);
  return loaded;
}

std::shared_ptr<Material> MaterialLibrary::Find(const std::string& name) const {
  for (auto& m : _materials)
    if (m->name == name) return m;
  return nullptr;
}

void MaterialLibrary::Register(std::shared_ptr<Material> material) {
  if (!material) return;
  // Renderers holding the replaced material keep it through their own pointers; later lookups get
  // the new one. `material` holds its own reference, so registering one that is already listed is
  // fine.
  std::erase_if(_materials, [&](const auto& m) { return m->name == material->name; });
  std::erase(_failed, material->name);
  _materials.push_back(std::move(material));
}

// Forgetting the failures too lets the next Get try those assets again.
void MaterialLibrary::Clear() {
  _materials.clear();
  _failed.clear();
}

std::shared_ptr<Material> MaterialLibrary::Load(const std::string& name) {
  auto text = AssetDatabase::Instance().LoadText("Materials/" + name);
  if (!text) {
    Log::Warning("[Material] No material \"" + name + "\"");
    return nullptr;
  }
  try {
    return Material::FromJson(name, nlohmann::json::parse(*text));
  } catch (const std::exception& e) {
    Log::Error("[Material] \"" + name + "\" is malformed: " + e.what());
    return nullptr;
  }
}

}  // namespace engine
