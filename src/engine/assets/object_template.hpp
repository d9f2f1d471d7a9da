#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class SceneObject;

// A stored description of a tree of scene objects, instantiated by asset path. It is either
// data (JSON) or code (a builder registered under an asset path); both share one namespace.
//
// JSON form of a node:
//   { "name": "Ramp01", "tag": "Untagged", "layer": 0, "active": true,
//     "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],     (local pose)
//     "components": [ { "type": "LevelPiece", "Length": 2.0, ... } ],     (fields by name)
//     "children": [ { ...node... }, { "template": "LevelBits/Cube", "name": "...", ... } ] }
// A child with "template" instantiates that template there; its own keys override name,
// tag, layer, active and pose. Field values that reference objects of the same template
// are written {"ref": "Child/Grandchild"}, a path of names from the template's root.
// "note" on a node or a component is a comment for the reader (any JSON value) and is not read:
//   {"type": "Fever", "FeverSeconds": 5, "note": {"FeverSeconds": "long enough to clear a piece"}}
class ObjectTemplate {
 public:
  using Builder = std::function<void(SceneObject& root)>;

  ObjectTemplate(std::string path, nlohmann::json data);
  ObjectTemplate(std::string path, Builder builder);

  // Asset path, such as "LevelPieces/Easy/Ramp01".
  const std::string& path() const { return _path; }
  // Last part of the path, and the name of the instantiated root.
  const std::string& name() const { return _name; }
  bool isCode() const { return static_cast<bool>(_builder); }
  // The JSON form; null for a code template.
  const nlohmann::json& data() const;
  const Builder& builder() const { return _builder; }

 private:
  std::string _path;
  std::string _name;
  std::shared_ptr<const nlohmann::json> _data;  // shared by copies; never changed
  Builder _builder;
};

}  // namespace engine
