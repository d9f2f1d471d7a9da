/*
 * Brings up the full game scene for tests in a fixed order: clean data and preferences, a 1080 by
 * 1920 screen and reset input, then the scene systems. The scene itself is created only when a
 * test calls StartGame, so that it finds all of this in place.
 */
#include "game_scene_fixture.hpp"

#include <unistd.h>

#include <algorithm>
#include <string_view>

#include "engine/assets/asset_database.hpp"
#include "engine/core/data_folder.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/platform/screen.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/ui/event_system.hpp"

namespace content_test {

void GameSceneTest::SetUp() {
  ContentTest::SetUp();
  _dataFolder = std::filesystem::temp_directory_path() / ("pluxo_game_scene_" + std::to_string(::getpid()));
  std::filesystem::remove_all(_dataFolder);
  ASSERT_TRUE(engine::DataFolder::Use(_dataFolder));
  engine::Prefs::DeleteAll();
  _platform.b->initialized = true;
  engine::Screen::SetSize(1080, 1920);
  engine::Input::Reset();
  scene.AddSystem<engine::InputSystem>(input);
  scene.AddSystem<engine::PhysicsWorld>();
  scene.AddSystem<engine::TweenManager>();
  scene.AddSystem<engine::EventSystem>(scene);
}

void GameSceneTest::TearDown() {
  engine::Prefs::DeleteAll();
  std::filesystem::remove_all(_dataFolder);
}

// Keeps the result in `root`, where Find starts its search.
bool GameSceneTest::StartGame() {
  root = engine::AssetDatabase::Instance().Instantiate("GameScene");
  return root != nullptr;
}

engine::SceneObject* GameSceneTest::Find(const std::string& path) const {
  engine::Transform* t = root ? &root->transform() : nullptr;
  size_t start = 0;
  while (t && start <= path.size()) {
    // For "Canvas/Loading" the steps are "Canvas", then "Loading". After the last name no slash is
    // found, so the end is clamped to the path's size and the next start, 15, lies past 14 and
    // ends the loop. A step without a match ends it with null.
    const size_t end = std::min(path.find('/', start), path.size());
    t = t->Find(std::string_view(path).substr(start, end - start));
    start = end + 1;
  }
  return t ? &t->gameObject() : nullptr;
}

}  // namespace content_test
