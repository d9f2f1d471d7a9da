#pragma once

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;

// A scene's active objects (active in the hierarchy) by tag, each tag's in no particular order.
// The scene lists an object while it is active; a new tag moves a listed object at once.
class TagIndex {
 public:
  TagIndex() = default;
  TagIndex(const TagIndex&) = delete;
  TagIndex& operator=(const TagIndex&) = delete;

  // Lists `o` under its tag, once; its later tags follow it here.
  void Add(SceneObject& o);
  // Takes `o` off the index; nothing when it is not listed.
  void Remove(SceneObject& o);
  // The listed objects tagged `tag`; empty when there are none.
  std::span<SceneObject* const> Tagged(std::string_view tag) const;

 private:
  friend class ObjectTag;
  void Retag(SceneObject& o, const std::string& previous);
  void Unlist(SceneObject& o, const std::string& tag);
  void List(SceneObject& o);

  std::map<std::string, std::vector<SceneObject*>, std::less<>> _byTag;
};

}  // namespace engine
