/*
 * Keeps one vector of objects per tag, and each object's tag remembers its slot there, so leaving
 * takes a swap instead of a search.
 */
#include "engine/scene/tag_index.hpp"

#include "engine/scene/scene_object.hpp"

namespace engine {

void TagIndex::Add(SceneObject& o) {
  if (o.tag._index) return;
  o.tag._index = this;
  List(o);
}

void TagIndex::Remove(SceneObject& o) {
  if (o.tag._index != this) return;
  Unlist(o, o.tag.str());
  o.tag._index = nullptr;
}

// The span views the stored vector, so a later listing or unlisting under that tag can invalidate
// it.
std::span<SceneObject* const> TagIndex::Tagged(std::string_view tag) const {
  const auto it = _byTag.find(tag);
  if (it == _byTag.end()) return {};
  return it->second;
}

// The object must already carry its new tag, since List reads it.
void TagIndex::Retag(SceneObject& o, const std::string& previous) {
  Unlist(o, previous);
  List(o);
}

void TagIndex::List(SceneObject& o) {
  auto it = _byTag.find(o.tag.str());
  if (it == _byTag.end()) it = _byTag.emplace(o.tag.str(), std::vector<SceneObject*>{}).first;
  o.tag._slot = it->second.size();
  it->second.push_back(&o);
}

// Swaps the last of the tag's objects into the leaving one's place.
void TagIndex::Unlist(SceneObject& o, const std::string& tag) {
  const auto it = _byTag.find(tag);
  if (it == _byTag.end() || o.tag._slot >= it->second.size() || it->second[o.tag._slot] != &o) return;
  std::vector<SceneObject*>& objects = it->second;
  SceneObject* last = objects.back();
  objects[o.tag._slot] = last;
  // Removing a from [a, b, c] leaves [c, b], with c's slot now 0.
  last->tag._slot = o.tag._slot;
  objects.pop_back();
  o.tag._slot = ObjectTag::NotListed;
}

}  // namespace engine
