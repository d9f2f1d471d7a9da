#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/ui/sprite.hpp"
#include "engine/ui/sprite_library.hpp"

namespace nlohmann {

// Sprites are stored by name and looked up in the sprite library, so any component's sprite
// field reads from a template as an image's does.
template <>
struct adl_serializer<const engine::Sprite*> {
  static void to_json(json& j, const engine::Sprite* s) { j = s ? json(s->name) : json(nullptr); }
  static void from_json(const json& j, const engine::Sprite*& s) {
    s = nullptr;
    if (j.is_null()) return;
    std::string name = j.get<std::string>();  // a non-text value is reported as a bad field
    engine::SpriteLibrary::Instance().EnsureLoaded();
    s = engine::SpriteLibrary::Instance().Find(name);
    if (!s) engine::Log::Error("[Sprite] No sprite named \"" + name + "\"; the image draws without one");
  }
};

}  // namespace nlohmann
