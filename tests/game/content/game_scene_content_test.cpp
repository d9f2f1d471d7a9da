// The game scene template "GameScene" and every template it instantiates.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "content_fixture.hpp"
#include "engine/assets/asset_database.hpp"
#include "engine/assets/component_registry.hpp"
#include "engine/core/data_folder.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/ui/event_system.hpp"
#include "fake_analytics_backends.hpp"
#include "game/level/level_piece.hpp"

namespace content_test {
namespace {

// Template paths named by a component's fields: the character's variants and the pool's bins.
std::vector<std::string> TemplatesNamedBy(const nlohmann::json& component) {
  std::vector<std::string> paths;
  const std::string type = component.value("type", "");
  if (type == "ProtectBall") {
    // A field that is absent is skipped, so a component naming only one variant adds one path.
    for (const char* field : {"BallPrefab", "LogPrefab"})
      if (component.contains(field)) paths.push_back(component[field].get<std::string>());
  }
  if (type == "LevelBitPool") {
    // A pool without bins adds nothing, but a bin without a Kind makes `at` throw and fails the
    // test. The kind is appended to the piece asset path to form the template's path.
    for (const auto& bin : component.value("Bins", nlohmann::json::array()))
      paths.push_back(pluxo::LevelPiece::AssetPath + bin.at("Kind").get<std::string>());
  }
  return paths;
}

// Every component type named in `root` and in the templates it reaches, with the template
// that names it.
std::map<std::string, std::string> ComponentTypesReachedFrom(const std::string& root) {
  std::map<std::string, std::string> types;
  std::set<std::string> seen;
  // Declared empty first because the two visitors call each other. It gets its body before the
  // first call; calling it earlier would throw.
  std::function<void(const std::string&)> visitTemplate;
  std::function<void(const nlohmann::json&, const std::string&)> visitNode = [&](const nlohmann::json& node,
                                                                                 const std::string& path) {
    // A node that refers to a template is followed and then still searched for components and
    // children of its own.
    if (node.contains("template")) visitTemplate(node["template"].get<std::string>());
    for (const auto& c : node.value("components", nlohmann::json::array())) {
      // `emplace` keeps the first entry, so a type used in several templates is reported with the
      // first one that was reached.
      types.emplace(c.value("type", ""), path);
      for (const auto& p : TemplatesNamedBy(c)) visitTemplate(p);
    }
    for (const auto& child : node.value("children", nlohmann::json::array())) visitNode(child, path);
  };
  visitTemplate = [&](const std::string& path) {
    // Each template is walked once. Besides saving work, this ends the recursion when templates
    // refer to each other in a circle.
    if (!seen.insert(path).second) return;
    const engine::ObjectTemplate* t = engine::AssetDatabase::Instance().LoadTemplate(path);
    // A path that doesn't load is reported but doesn't stop the walk, so one run lists all the
    // broken references it meets.
    EXPECT_NE(t, nullptr) << path;
    if (t) visitNode(t->data(), path);
  };
  visitTemplate(root);
  return types;
}

class GameSceneContent : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    dataFolder = std::filesystem::temp_directory_path() / ("pluxo_game_scene_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataFolder);
    // A fatal failure in SetUp makes the framework skip the test body, so no test runs on a folder
    // that could not be set.
    ASSERT_TRUE(engine::DataFolder::Use(dataFolder));
    engine::Prefs::DeleteAll();
    platform.b->initialized = true;
  }
  void TearDown() override {
    engine::Prefs::DeleteAll();
    std::filesystem::remove_all(dataFolder);
  }

  std::filesystem::path dataFolder;
  testing_support::FakePlatform platform;
};

TEST_F(GameSceneContent, EveryComponentTypeTheSceneAndItsTemplatesNameIsRegistered) {
  const auto types = ComponentTypesReachedFrom("GameScene");
  // Guards the loop below, which would pass without checking anything if the walk had found no
  // types.
  EXPECT_GT(types.size(), 30u);
  for (const auto& [type, path] : types)
    EXPECT_NE(engine::ComponentRegistry::Instance().Find(type), nullptr) << type << " in " << path;
}

// Component types of a template in creation order: objects depth first, parents before
// children, components in their order, nested templates in place.
std::vector<std::string> CreationOrder(const nlohmann::json& node) {
  // Here a reference stands for the whole node: the nested template's order is returned in its
  // place, and one that can't be loaded contributes nothing.
  if (node.contains("template")) {
    const engine::ObjectTemplate* nested =
        engine::AssetDatabase::Instance().LoadTemplate(node["template"].get<std::string>());
    return nested ? CreationOrder(nested->data()) : std::vector<std::string>{};
  }
  std::vector<std::string> order;
  for (const auto& c : node.value("components", nlohmann::json::array())) order.push_back(c.value("type", ""));
  for (const auto& child : node.value("children", nlohmann::json::array())) {
    // A parent with components X and Y and a child with Z gives X, Y, Z. Siblings follow in file
    // order, each with its whole subtree before the next.
    const auto inner = CreationOrder(child);
    order.insert(order.end(), inner.begin(), inner.end());
  }
  return order;
}

TEST_F(GameSceneContent, StartUpComponentsAreCreatedInTheOrderTheCodeReliesOn) {
  const engine::ObjectTemplate* t = engine::AssetDatabase::Instance().LoadTemplate("GameScene");
  ASSERT_NE(t, nullptr);
  const std::vector<std::string> order = CreationOrder(t->data());
  // The order rules only mean something for a type that occurs once. For a missing type the result
  // is the list's size, which could satisfy a rule as the later side, so the count check is what
  // reports it.
  auto position = [&](const std::string& type) {
    const auto it = std::find(order.begin(), order.end(), type);
    EXPECT_EQ(std::count(order.begin(), order.end(), type), 1) << type << " appears once";
    return it - order.begin();
  };
  EXPECT_EQ(position("GameController"), 0) << "the game controller is created before anything else";
  const struct {
    const char* before;
    // Each pair is a strict order between two component types. Pairs chain: the controller comes
    // before the skins, the skins before the character. Moving an object in the scene template can
    // break a pair even when its fields stay the same.
    const char* after;
  } rules[] = {
      {"GameController", "SkinManager"},     {"SkinManager", "ProtectBall"},
      {"ProtectBall", "KestroBehaviour"},    {"BlackHole", "Level"},
      {"GameController", "Fever"},           {"ObjectPool", "LevelBitPool"},
      {"BlackHoleTouchController", "Level"}, {"UiController", "StartScreen"},
  };
  for (const auto& r : rules) EXPECT_LT(position(r.before), position(r.after)) << r.before << " before " << r.after;
}

TEST_F(GameSceneContent, TheSceneLoadsAndRunsItsFirstSecondsWithoutAWarning) {
  scene.AddSystem<engine::PhysicsWorld>();
  scene.AddSystem<engine::TweenManager>();
  scene.AddSystem<engine::EventSystem>(scene);
  std::vector<std::string> complaints;
  // Subscribed before the scene is instantiated, so warnings raised during creation count as well
  // as those from the frames after it.
  const int id = engine::Log::Subscribe([&](const std::string& text, const std::string&, engine::LogLevel level) {
    if (level != engine::LogLevel::Info) complaints.push_back(text);
  });
  engine::SceneObject* root = engine::AssetDatabase::Instance().Instantiate("GameScene");
  Seconds(1);
  // The handler refers to a local list, so it is removed before the first assertion that could
  // leave the test early.
  engine::Log::Unsubscribe(id);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name, "GameScene");
  EXPECT_TRUE(complaints.empty()) << complaints.size() << " complaints, the first: " << complaints.front();
}

}  // namespace
}  // namespace content_test
