#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/object_template.hpp"

namespace engine {

class SceneObject;
class Transform;

// Assets by path below a configurable root ("assets/" by default). Paths use '/', have no
// extension and never leave the root. A missing or malformed asset logs one line naming the
// path and the fault and yields nothing.
class AssetDatabase {
 public:
  static AssetDatabase& Instance();

  void SetRoot(std::filesystem::path root);
  const std::filesystem::path& root() const { return _root; }

  // Text of "path", "path.json" or "path.txt".
  std::optional<std::string> LoadText(std::string_view assetPath);

  // A template from "path.json" (cached) or registered from code.
  const ObjectTemplate* LoadTemplate(std::string_view assetPath);
  // Every template directly in `folder`, sorted by name.
  std::vector<const ObjectTemplate*> LoadAllTemplates(std::string_view folder);
  void RegisterTemplate(std::string assetPath, ObjectTemplate::Builder builder);

  // Builds the template's tree under `parent` (nullptr: a root), reads the fields, resolves
  // references, then runs creation for every component. nullptr when there is no such template.
  SceneObject* Instantiate(std::string_view assetPath, Transform* parent = nullptr);
  SceneObject* Instantiate(const ObjectTemplate& objectTemplate, Transform* parent = nullptr);

  // Forgets cached data templates (code templates stay).
  void ClearCache();

 private:
  std::optional<std::filesystem::path> Resolve(std::string_view assetPath, std::string_view extension) const;

  std::filesystem::path _root = "assets";
  std::map<std::string, std::unique_ptr<ObjectTemplate>, std::less<>> _templates;
  std::map<std::string, std::unique_ptr<ObjectTemplate>, std::less<>> _codeTemplates;
};

}  // namespace engine
