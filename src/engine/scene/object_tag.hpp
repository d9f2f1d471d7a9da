#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

namespace engine {

class SceneObject;
class TagIndex;

// A scene object's tag. Reads as a string; assigning one keeps its scene's tag index in step,
// so that look-ups by tag need no walk over the scene.
class ObjectTag {
 public:
  static constexpr const char* Untagged = "Untagged";

  ObjectTag(const ObjectTag&) = delete;
  ObjectTag& operator=(const ObjectTag& other) { return *this = other.str(); }
  ObjectTag& operator=(std::string tag);

  const std::string& str() const { return _value; }
  operator const std::string&() const { return _value; }
  operator std::string_view() const { return _value; }
  friend bool operator==(const ObjectTag& a, std::string_view b) { return a._value == b; }
  friend std::ostream& operator<<(std::ostream& out, const ObjectTag& tag);

 private:
  friend class SceneObject;
  friend class TagIndex;
  static constexpr size_t NotListed = static_cast<size_t>(-1);

  explicit ObjectTag(SceneObject& owner) : _owner(&owner) {}

  SceneObject* _owner;
  TagIndex* _index = nullptr;  // the scene's, once the object is listed there
  size_t _slot = NotListed;    // place among the objects of the same tag
  std::string _value = Untagged;
};

}  // namespace engine
