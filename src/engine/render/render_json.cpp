/*
 * Converts rendering types to and from JSON through the to_json and from_json overloads that
 * nlohmann json looks up by argument type. Enums go through one pair of templates driven by name
 * tables, while meshes, materials and textures are written as their names and resolved again when
 * read. Input that fits no accepted form throws an nlohmann exception, so a reader never falls
 * back to a default silently.
 */
#include "engine/render/render_json.hpp"

#include <string>
#include <utility>

#include "engine/assets/json_values.hpp"

namespace engine {

namespace {

// Takes the first table entry with this value. A value that is not in the table becomes null,
// which EnumFromJson rejects, so a new enumerator needs a table entry to survive a round trip.
template <class E, size_t N>
void EnumToJson(nlohmann::json& j, E v, const std::pair<E, const char*> (&names)[N]) {
  for (const auto& [value, name] : names)
    if (value == v) {
      j = name;
      return;
    }
  j = nullptr;
}

// The match is exact, including case. A value that is not a string skips the search and ends in
// the same error as an unknown name, and v is left untouched. For LightType the message reads
// "expected one of Directional, Point".
template <class E, size_t N>
void EnumFromJson(const nlohmann::json& j, E& v, const std::pair<E, const char*> (&names)[N]) {
  if (j.is_string())
    for (const auto& [value, name] : names)
      if (j.get<std::string>() == name) {
        v = value;
        return;
      }
  std::string allowed;
  for (const auto& [value, name] : names) allowed += std::string(allowed.empty() ? "" : ", ") + name;
  throw nlohmann::json::other_error::create(501, "expected one of " + allowed, &j);
}

constexpr std::pair<BlendMode, const char*> BlendNames[] = {
    {BlendMode::Opaque, "Opaque"}, {BlendMode::Transparent, "Transparent"}, {BlendMode::Additive, "Additive"}};
constexpr std::pair<LightType, const char*> LightNames[] = {{LightType::Directional, "Directional"},
                                                            {LightType::Point, "Point"}};
constexpr std::pair<SimulationSpace, const char*> SpaceNames[] = {{SimulationSpace::Local, "Local"},
                                                                  {SimulationSpace::World, "World"}};
constexpr std::pair<CameraClearFlags, const char*> ClearNames[] = {{CameraClearFlags::SolidColor, "SolidColor"},
                                                                   {CameraClearFlags::Depth, "Depth"},
                                                                   {CameraClearFlags::Nothing, "Nothing"}};

}  // namespace

void to_json(nlohmann::json& j, BlendMode v) { EnumToJson(j, v, BlendNames); }
void from_json(const nlohmann::json& j, BlendMode& v) { EnumFromJson(j, v, BlendNames); }
void to_json(nlohmann::json& j, LightType v) { EnumToJson(j, v, LightNames); }
void from_json(const nlohmann::json& j, LightType& v) { EnumFromJson(j, v, LightNames); }
void to_json(nlohmann::json& j, SimulationSpace v) { EnumToJson(j, v, SpaceNames); }
void from_json(const nlohmann::json& j, SimulationSpace& v) { EnumFromJson(j, v, SpaceNames); }
void to_json(nlohmann::json& j, CameraClearFlags v) { EnumToJson(j, v, ClearNames); }
void from_json(const nlohmann::json& j, CameraClearFlags& v) { EnumFromJson(j, v, ClearNames); }

// Only the name is stored, so a mesh reads back only if PrimitiveMesh::Get knows that name. A null
// pointer becomes JSON null, and the reader below turns it back.
void to_json(nlohmann::json& j, const std::shared_ptr<Mesh>& mesh) {
  j = mesh ? nlohmann::json(mesh->name) : nlohmann::json();
}

void from_json(const nlohmann::json& j, std::shared_ptr<Mesh>& mesh) {
  // Null has to be handled first, since get<std::string>() throws a type error on it.
  if (j.is_null()) {
    mesh = nullptr;
    return;
  }
  std::string name = j.get<std::string>();
  mesh = PrimitiveMesh::Get(name);
  if (!mesh) throw nlohmann::json::other_error::create(501, "no mesh \"" + name + "\"", &j);
}

void to_json(nlohmann::json& j, const std::shared_ptr<Material>& material) {
  j = material ? nlohmann::json(material->name) : nlohmann::json();
}

// Accepts null, an inline definition or a library name. The inline form is what introduces a
// material; after that the plain name is enough.
void from_json(const nlohmann::json& j, std::shared_ptr<Material>& material) {
  if (j.is_null()) {
    material = nullptr;
    return;
  }
  MaterialLibrary& library = MaterialLibrary::Instance();
  if (j.is_object()) {
    std::string name = j.at("name").get<std::string>();
    // A name already in the library wins and the other keys of the object are ignored, so a second
    // definition of "Bit0" with another colour yields the first material, shared.
    material = library.Find(name);
    if (!material) {
      material = Material::FromJson(name, j);
      library.Register(material);
    }
    return;
  }
  std::string name = j.get<std::string>();
  material = library.Get(name);
  if (!material) throw nlohmann::json::other_error::create(501, "no material \"" + name + "\"", &j);
}

void to_json(nlohmann::json& j, const std::shared_ptr<Texture>& texture) {
  j = texture ? nlohmann::json(texture->name) : nlohmann::json();
}

void from_json(const nlohmann::json& j, std::shared_ptr<Texture>& texture) {
  if (j.is_null()) {
    texture = nullptr;
    return;
  }
  std::string path = j.get<std::string>();
  texture = Texture::LoadAsset(path);
  if (!texture) throw nlohmann::json::other_error::create(501, "no texture \"" + path + "\"", &j);
}

// A range of 2 to 2 is written as the number 2, and a range of 1 to 3 as [1, 3].
void to_json(nlohmann::json& j, const FloatRange& range) {
  j = range.min == range.max ? nlohmann::json(range.min) : nlohmann::json::array({range.min, range.max});
}

void from_json(const nlohmann::json& j, FloatRange& range) {
  if (j.is_number()) {
    range = FloatRange(j.get<float>());
  } else if (j.is_array() && j.size() == 2) {
    range = FloatRange(j[0].get<float>(), j[1].get<float>());
    // Equal ends pass, so [2, 2] is valid, while [3, 1] throws. The range has already been
    // assigned by then, so a caller that catches the error must not use it.
    if (range.max < range.min) throw nlohmann::json::other_error::create(501, "range [min, max] has max below min", &j);
  } else {
    throw nlohmann::json::other_error::create(501, "a range is a number or [min, max]", &j);
  }
}

void to_json(nlohmann::json& j, const ColorGradient& gradient) {
  j = nlohmann::json::array();
  for (const auto& k : gradient.keys) j.push_back({{"t", k.time}, {"color", k.color}});
}

// The keys are gathered in a local gradient, so a bad key throws before the target has changed.
void from_json(const nlohmann::json& j, ColorGradient& gradient) {
  if (!j.is_array()) throw nlohmann::json::other_error::create(501, "a gradient is an array of {\"t\", \"color\"}", &j);
  ColorGradient g;
  for (const auto& k : j) g.keys.push_back({k.at("t").get<float>(), k.at("color").get<Color>()});
  // Keys may come in any order: times 1, 0, 0.5 end up as 0, 0.5, 1. The stable sort keeps keys
  // with equal times in their written order, which matters when two colours meet at one time.
  std::stable_sort(g.keys.begin(), g.keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  gradient = std::move(g);
}

void to_json(nlohmann::json& j, const ParticleBurst& burst) { j = {{"time", burst.time}, {"count", burst.count}}; }

// Both keys are required. A count of 0 is accepted; a negative one throws after it has been
// stored.
void from_json(const nlohmann::json& j, ParticleBurst& burst) {
  burst.time = j.at("time").get<float>();
  burst.count = j.at("count").get<int>();
  if (burst.count < 0) throw nlohmann::json::other_error::create(501, "a burst count is 0 or more", &j);
}

}  // namespace engine
