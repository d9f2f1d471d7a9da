/*
 * Changes a tag by storing the new value first, then handing the index the old one; assigning an
 * equal tag touches nothing.
 */
#include "engine/scene/object_tag.hpp"

#include <ostream>
#include <utility>

#include "engine/scene/tag_index.hpp"

namespace engine {

ObjectTag& ObjectTag::operator=(std::string tag) {
  if (tag == _value) return *this;
  std::string previous = std::exchange(_value, std::move(tag));
  if (_index) _index->Retag(*_owner, previous);
  return *this;
}

std::ostream& operator<<(std::ostream& out, const ObjectTag& tag) { return out << tag.str(); }

}  // namespace engine
