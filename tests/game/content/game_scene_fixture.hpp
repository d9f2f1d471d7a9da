#pragma once

#include <filesystem>

#include "content_fixture.hpp"
#include "engine/input/input_source.hpp"
#include "fake_analytics_backends.hpp"

namespace content_test {

// The whole game scene, instantiated from "GameScene" the way the game starts it, on fake
// platform services, a fresh preference store and data folder, and scripted touches.
class GameSceneTest : public ContentTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Instantiates "GameScene"; false when it yields nothing.
  bool StartGame();
  engine::SceneObject* Find(const std::string& path) const;

  engine::ScriptedInputSource input;
  engine::SceneObject* root = nullptr;

 private:
  std::filesystem::path _dataFolder;
  testing_support::FakePlatform _platform;
};

}  // namespace content_test
