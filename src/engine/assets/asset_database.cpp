/*
 * Turns asset paths into text, object templates and finished scene trees. A template is either
 * JSON read from below the root and cached, or a function registered from code. Instantiate works
 * in two passes between BeginConstruction and EndConstruction: BuildTemplate creates objects and
 * attaches components while queueing their JSON fields, then ReadFields fills those fields once
 * the whole tree exists. A faulty child, component or field is logged and skipped, and the rest is
 * still built.
 */
#include "engine/assets/asset_database.hpp"

#include <algorithm>
#include <system_error>

#include "engine/assets/asset_path.hpp"
#include "engine/assets/component_registry.hpp"
#include "engine/core/log.hpp"
#include "engine/core/read_whole_file.hpp"
#include "engine/scene/scene.hpp"

namespace engine {

namespace fs = std::filesystem;

namespace {

// A comment for the reader on a node or a component; never read.
constexpr const char* NoteKey = "note";

std::string ParentFolder(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// One template being built: its root, and the fields to read once the whole tree exists.
class Build final : public TemplateContext {
 public:
  explicit Build(const ObjectTemplate& t) : tmpl(t) {}

  // Walks down by child names from this template's own root. Empty parts and "." stay in place, so
  // "Body//Arm" and "./Body/Arm" both reach Arm under Body. Null when a name is not found or the
  // root is not set yet.
  SceneObject* Resolve(std::string_view path) const override {
    if (!root) return nullptr;
    Transform* at = &root->transform();
    size_t start = 0;
    while (start < path.size()) {
      size_t end = path.find('/', start);
      if (end == std::string_view::npos) end = path.size();
      std::string_view part = path.substr(start, end - start);
      if (!part.empty() && part != ".") {
        at = at->Find(part);
        if (!at) return nullptr;
      }
      start = end + 1;
    }
    return &at->gameObject();
  }

  struct Pending {
    Component* component;
    const ComponentType* type;
    // Points into the template's JSON rather than at a copy, so the template must stay loaded
    // until ReadFields is done.
    const nlohmann::json* fields;
  };

  const ObjectTemplate& tmpl;
  SceneObject* root = nullptr;
  std::vector<Pending> pending;
};

class Builder {
 public:
  Builder(AssetDatabase& db, Scene& scene) : _db(db), _scene(scene) {}

  SceneObject* BuildTemplate(const ObjectTemplate& t, Transform* parent, int depth) {
    // The depth counts templates within templates, not levels of the tree. The limit ends a
    // template that contains itself, directly or through others; counting from 0, depth 16 is
    // still built and 17 is refused.
    if (depth > MaxNesting) {
      Log::Error("Template " + t.path() + ": templates nested deeper than " + std::to_string(MaxNesting));
      return nullptr;
    }
    Scene& scene = _scene;
    // Each template gets its own Build, so paths in a nested template's fields start at the nested
    // root. The unique_ptr keeps `build` valid when nested templates grow the vector.
    _builds.push_back(std::make_unique<Build>(t));
    Build& build = *_builds.back();
    if (t.isCode()) {
      build.root = &scene.CreateObject(t.name(), parent);
      t.builder()(*build.root);
      return build.root;
    }
    build.root = BuildNode(build, t.data(), parent, depth, true);
    return build.root;
  }

  // Outer templates are read before those nested in them, since _builds is filled in the order the
  // builds begin.
  void ReadFields() {
    for (auto& build : _builds) {
      for (auto& p : build->pending) {
        for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
          if (it.key() == "type" || it.key() == NoteKey) continue;
          const FieldInfo* field = p.type->FindField(it.key());
          if (!field) {
            Log::Warning("Template " + build->tmpl.path() + ": " + p.type->name + " has no field \"" + it.key() + "\"");
            continue;
          }
          std::string error;
          // The Build goes along as the context whose Resolve finds objects by path.
          if (!field->read(*p.component, it.value(), *build, error))
            Log::Warning("Template " + build->tmpl.path() + ": " + p.type->name + "." + it.key() + ": " + error);
        }
      }
    }
  }

 private:
  static constexpr int MaxNesting = 16;

  // Absent keys leave the object as it is, which lets a nested template keep its own values. One
  // try covers all keys, so the first of a wrong type ends the work: with "tag": 5 the name is
  // set, but layer, position and the rest are not.
  static void ApplyNodeKeys(SceneObject& o, const nlohmann::json& node, const std::string& path) {
    try {
      if (auto it = node.find("name"); it != node.end()) o.name = it->get<std::string>();
      if (auto it = node.find("tag"); it != node.end()) o.tag = it->get<std::string>();
      if (auto it = node.find("layer"); it != node.end()) o.SetLayer(it->get<int>());
      if (auto it = node.find("position"); it != node.end()) o.transform().SetLocalPosition(it->get<Vector3>());
      if (auto it = node.find("rotation"); it != node.end()) o.transform().SetLocalRotation(it->get<Quaternion>());
      if (auto it = node.find("scale"); it != node.end()) o.transform().SetLocalScale(it->get<Vector3>());
      if (auto it = node.find("active"); it != node.end()) o.SetActive(it->get<bool>());
    } catch (const nlohmann::json::exception& e) {
      Log::Warning("Template " + path + ": object \"" + o.name + "\": " + e.what());
    }
  }

  SceneObject* BuildNode(Build& build, const nlohmann::json& node, Transform* parent, int depth, bool isRoot) {
    const std::string& path = build.tmpl.path();
    if (!node.is_object()) {
      Log::Warning("Template " + path + ": an object node is not a JSON object");
      return nullptr;
    }
    Scene& scene = _scene;
    SceneObject* o = nullptr;
    if (auto nested = node.find("template"); nested != node.end() && !isRoot) {
      if (!nested->is_string()) {
        Log::Warning("Template " + path + ": \"template\" is not a text");
        return nullptr;
      }
      const ObjectTemplate* inner = _db.LoadTemplate(nested->get<std::string>());
      if (!inner) return nullptr;
      o = BuildTemplate(*inner, parent, depth + 1);
      // Applied after the nested tree is built, so this node's keys override the template's own.
      // The node's "components" and "children" are not read.
      if (o) ApplyNodeKeys(*o, node, path);
      return o;
    }
    o = &scene.CreateObject(isRoot ? build.tmpl.name() : "Object", parent);
    ApplyNodeKeys(*o, node, path);
    if (isRoot) o->name = build.tmpl.name();  // the root always bears the template's name

    if (auto comps = node.find("components"); comps != node.end()) {
      if (!comps->is_array()) {
        Log::Warning("Template " + path + ": \"components\" of \"" + o->name + "\" is not an array");
      } else {
        for (const auto& c : *comps) {
          auto typeName = c.is_object() ? c.find("type") : c.end();
          if (!c.is_object() || typeName == c.end() || !typeName->is_string()) {
            Log::Warning("Template " + path + ": a component of \"" + o->name + "\" has no \"type\"");
            continue;
          }
          const ComponentType* type = ComponentRegistry::Instance().Find(typeName->get<std::string>());
          if (!type) {
            Log::Warning("Template " + path + ": unknown component type \"" + typeName->get<std::string>() + "\"");
            continue;
          }
          // Attached now but filled later, because a field may refer to an object further down the
          // tree that has not been created yet.
          Component& component = o->AttachComponent(type->create());
          build.pending.push_back({&component, type, &c});
        }
      }
    }
    if (auto children = node.find("children"); children != node.end()) {
      if (!children->is_array()) {
        Log::Warning("Template " + path + ": \"children\" of \"" + o->name + "\" is not an array");
      } else {
        // A null from a failed child is ignored, so its siblings are still built. The depth stays
        // the same because no new template begins.
        for (const auto& child : *children) BuildNode(build, child, &o->transform(), depth, false);
      }
    }
    return o;
  }

  AssetDatabase& _db;
  Scene& _scene;
  std::vector<std::unique_ptr<Build>> _builds;
};

}  // namespace

AssetDatabase& AssetDatabase::Instance() {
  static AssetDatabase db;
  return db;
}

void AssetDatabase::SetRoot(fs::path root) {
  // The cache is keyed by asset path alone, so entries read below the old root would otherwise
  // answer for the new one.
  _root = std::move(root);
  ClearCache();
}

// Destroys the data templates, so pointers to them from LoadTemplate must not be used afterwards.
void AssetDatabase::ClearCache() { _templates.clear(); }

// Only joins and looks, so callers check the path with IsSafeAssetPath first: "UI/Menu" with
// ".json" becomes "UI/Menu.json" below the root. Through the error_code a failed lookup counts as
// no file instead of throwing.
std::optional<fs::path> AssetDatabase::Resolve(std::string_view assetPath, std::string_view extension) const {
  fs::path file = _root / (std::string(assetPath) + std::string(extension));
  std::error_code ec;
  if (fs::is_regular_file(file, ec)) return file;
  return std::nullopt;
}

std::optional<std::string> AssetDatabase::LoadText(std::string_view assetPath) {
  if (!IsSafeAssetPath(assetPath)) {
    Log::Error("Asset path rejected: \"" + std::string(assetPath) + "\"");
    return std::nullopt;
  }
  // The path is tried as given before an extension is added. The first file that exists settles
  // the search, even if reading it then fails.
  for (std::string_view ext : {"", ".json", ".txt"}) {
    if (auto file = Resolve(assetPath, ext)) {
      std::string error;
      auto text = ReadWholeFile(*file, error);
      if (!text) Log::Error("Asset " + std::string(assetPath) + ": " + error);
      return text;
    }
  }
  Log::Error("Asset not found: " + std::string(assetPath));
  return std::nullopt;
}

void AssetDatabase::RegisterTemplate(std::string assetPath, ObjectTemplate::Builder builder) {
  if (!IsSafeAssetPath(assetPath)) {
    Log::Error("Template path rejected: \"" + assetPath + "\"");
    return;
  }
  auto t = std::make_unique<ObjectTemplate>(assetPath, std::move(builder));
  // Registering a path again destroys the earlier template, so pointers to that one end here.
  _codeTemplates[assetPath] = std::move(t);
}

const ObjectTemplate* AssetDatabase::LoadTemplate(std::string_view assetPath) {
  // Code templates are looked up first and so hide a JSON file of the same path.
  if (auto it = _codeTemplates.find(assetPath); it != _codeTemplates.end()) return it->second.get();
  if (auto it = _templates.find(assetPath); it != _templates.end()) return it->second.get();
  const std::string path(assetPath);
  if (!IsSafeAssetPath(assetPath)) {
    Log::Error("Template path rejected: \"" + path + "\"");
    return nullptr;
  }
  auto file = Resolve(assetPath, ".json");
  if (!file) {
    Log::Error("Template not found: " + path);
    return nullptr;
  }
  std::string error;
  auto text = ReadWholeFile(*file, error);
  if (!text) {
    Log::Error("Template " + path + ": " + error);
    return nullptr;
  }
  // With exceptions turned off, bad JSON comes back as a discarded value, which is tested next.
  nlohmann::json data = nlohmann::json::parse(*text, nullptr, false);
  if (data.is_discarded()) {
    Log::Error("Template " + path + ": not valid JSON");
    return nullptr;
  }
  if (!data.is_object()) {
    Log::Error("Template " + path + ": the root is not a JSON object");
    return nullptr;
  }
  auto t = std::make_unique<ObjectTemplate>(path, std::move(data));
  // Taken before the move. The map owns the template through a unique_ptr, so this address holds
  // while other templates are added.
  const ObjectTemplate* result = t.get();
  _templates.emplace(path, std::move(t));
  return result;
}

std::vector<const ObjectTemplate*> AssetDatabase::LoadAllTemplates(std::string_view folder) {
  std::vector<std::string> paths;
  const std::string prefix(folder);
  if (!IsSafeAssetPath(folder)) {
    Log::Error("Asset folder rejected: \"" + prefix + "\"");
    return {};
  }
  std::error_code ec;
  fs::path dir = _root / prefix;
  bool found = fs::is_directory(dir, ec);
  if (found) {
    for (const auto& entry : fs::directory_iterator(dir, ec))
      if (entry.is_regular_file(ec) && entry.path().extension() == ".json")
        paths.push_back(prefix + "/" + entry.path().stem().string());
  }
  for (const auto& [path, t] : _codeTemplates) {
    // For "Enemies/Slime" the parent folder is "Enemies". A path that is also a file is listed
    // once, and LoadTemplate then returns the code version. Code templates alone are enough for
    // the folder to count as found.
    if (ParentFolder(path) == prefix && std::find(paths.begin(), paths.end(), path) == paths.end()) {
      paths.push_back(path);
      found = true;
    }
  }
  if (!found) Log::Warning("Asset folder not found: " + prefix);
  // Directory iteration has no specified order, so sorting keeps the result the same from run to
  // run.
  std::sort(paths.begin(), paths.end());
  std::vector<const ObjectTemplate*> result;
  for (const auto& p : paths)
    if (const ObjectTemplate* t = LoadTemplate(p)) result.push_back(t);
  return result;
}

SceneObject* AssetDatabase::Instantiate(std::string_view assetPath, Transform* parent) {
  const ObjectTemplate* t = LoadTemplate(assetPath);
  return t ? Instantiate(*t, parent) : nullptr;
}

SceneObject* AssetDatabase::Instantiate(const ObjectTemplate& objectTemplate, Transform* parent) {
  // A parent decides the scene, so the new tree joins its parent's scene even when another one is
  // current.
  Scene* scene = parent ? &parent->gameObject().scene() : Scene::Current();
  if (!scene) {
    Log::Error("Template " + objectTemplate.path() + ": no scene to instantiate into");
    return nullptr;
  }
  scene->BeginConstruction();
  Builder builder(*this, *scene);
  SceneObject* root = builder.BuildTemplate(objectTemplate, parent, 0);
  // Must come before EndConstruction, so that components have their fields when creation runs.
  // Nothing returns early in between, so a null root still closes the construction.
  builder.ReadFields();
  scene->EndConstruction();
  return root;
}

}  // namespace engine
