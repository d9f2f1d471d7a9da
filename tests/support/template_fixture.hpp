/*
 * Extends the game fixture to build objects from JSON text and look up their components by path.
 * Load gathers the loader's complaints across calls, so a test that loads twice sees both sets.
 */
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_database.hpp"
#include "engine/physics/register_physics_components.hpp"
#include "engine/render/register_render_components.hpp"
#include "engine/ui/ui_components.hpp"
#include "game_fixture.hpp"

namespace testing_support {

// Instantiates JSON templates with every engine and game component registered, and keeps the
// loader's complaints (lines starting "Template ") for the test to check.
class TemplateTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine::RegisterRenderComponents();
    engine::RegisterPhysicsComponents();
    engine::RegisterUiComponents();
  }

  engine::SceneObject& Load(const std::string& json) {
    const engine::ObjectTemplate objectTemplate("Test/Template", nlohmann::json::parse(json));
    // Alive only during this call, so it picks up just what is logged while instantiating.
    LogCapture log;
    engine::SceneObject* root = engine::AssetDatabase::Instance().Instantiate(objectTemplate);
    for (const std::string& line : log.lines)
      if (line.rfind("Template ", 0) == 0) complaints.push_back(line);
    return *root;
  }
  template <class T>
  T& Get(engine::SceneObject& root, const std::string& path = "") {
    // Walks one child per name: "A/B" finds A under the root, then B under A, and an empty path
    // stays at the root. Every child named and the component must exist.
    engine::Transform* at = &root.transform();
    size_t start = 0;
    while (start < path.size()) {
      size_t end = path.find('/', start);
      if (end == std::string::npos) end = path.size();
      at = at->Find(path.substr(start, end - start));
      start = end + 1;
    }
    return *at->gameObject().GetComponent<T>();
  }

  std::vector<std::string> complaints;
};

}  // namespace testing_support
