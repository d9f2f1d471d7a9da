#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/color.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/scene_object.hpp"

namespace engine {

// JSON forms of the math types: vectors as [x, y, z], rotations as Euler degrees [x, y, z],
// colours as [r, g, b, a] in 0-1 or as "#RRGGBB" / "#RRGGBBAA".
void to_json(nlohmann::json& j, const Vector2& v);
void from_json(const nlohmann::json& j, Vector2& v);
void to_json(nlohmann::json& j, const Vector3& v);
void from_json(const nlohmann::json& j, Vector3& v);
void to_json(nlohmann::json& j, const Quaternion& q);
void from_json(const nlohmann::json& j, Quaternion& q);
void to_json(nlohmann::json& j, const Color& c);
void from_json(const nlohmann::json& j, Color& c);

// Resolves references between objects of the template being instantiated.
class TemplateContext {
 public:
  virtual ~TemplateContext() = default;
  // `path` names objects from the template's root by their names, "A/B"; "" is the root.
  virtual SceneObject* Resolve(std::string_view path) const = 0;
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

// Reads a field value. A Ref<T> reads {"ref": "path"} (or null); vectors read element-wise
// so they may hold references; everything else goes through nlohmann's from_json.
template <class V>
bool ReadJsonValue(const nlohmann::json& j, V& out, const TemplateContext& ctx, std::string& error) {
  if constexpr (IsRef<V>::value) {
    using Target = std::remove_pointer_t<decltype(out.get())>;
    if (j.is_null()) {
      out = nullptr;
      return true;
    }
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string()) {
      error = "expected {\"ref\": \"path\"}";
      return false;
    }
    std::string path = j["ref"].get<std::string>();
    SceneObject* o = ctx.Resolve(path);
    if (!o) {
      error = "no object at \"" + path + "\"";
      return false;
    }
    if constexpr (std::is_same_v<Target, SceneObject>) {
      out = o;
    } else if constexpr (std::is_same_v<Target, Transform>) {
      out = &o->transform();
    } else {
      Target* c = o->GetComponent<Target>();
      if (!c) {
        error = "object \"" + path + "\" lacks the referenced component";
        return false;
      }
      out = c;
    }
    return true;
  } else if constexpr (IsVector<V>::value && !std::is_same_v<V, std::vector<uint8_t>>) {
    if (!j.is_array()) {
      error = "expected an array";
      return false;
    }
    V result;
    result.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      typename V::value_type item{};
      if (!ReadJsonValue(j[i], item, ctx, error)) {
        error = "[" + std::to_string(i) + "] " + error;
        return false;
      }
      result.push_back(std::move(item));
    }
    out = std::move(result);
    return true;
  } else {
    try {
      out = j.get<V>();
      return true;
    } catch (const nlohmann::json::exception& e) {
      error = e.what();
      return false;
    }
  }
}

template <class V>
nlohmann::json WriteJsonValue(const V& v) {
  if constexpr (IsRef<V>::value) {
    return nullptr;  // references are template-relative and not written back
  } else if constexpr (IsVector<V>::value) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& item : v) a.push_back(WriteJsonValue(item));
    return a;
  } else {
    return nlohmann::json(v);
  }
}

}  // namespace engine
