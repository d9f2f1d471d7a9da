/*
 * Gives level creator tests a private assets folder, a private data folder and a fixed random
 * seed. A test first writes piece templates, then makes a creator over them, and finds the cache
 * files under the data folder. The asset database is shared between tests, so its root is put back
 * at the end.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/asset_database.hpp"
#include "engine/core/random.hpp"
#include "game/level/level_creator.hpp"
#include "scene_fixture.hpp"

// A level creator over a temporary assets folder and a temporary data folder.
class LevelCreatorTest : public testing_support::SceneTest {
 protected:
  // Declared before assets and data, which are built from it. Names of parameterised tests contain
  // a slash, so this may be a nested path.
  std::filesystem::path base =
      std::filesystem::temp_directory_path() / ("pluxo-level-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::path assets = base / "assets";
  std::filesystem::path data = base / "data";

  void SetUp() override {
    std::filesystem::create_directories(assets);
    engine::AssetDatabase::Instance().SetRoot(assets);
    // A fixed seed makes the generated levels the same on each run.
    engine::Random::InitState(1234);
  }
  void TearDown() override {
    engine::AssetDatabase::Instance().SetRoot("assets");
    std::filesystem::remove_all(base);
  }

  void Write(const std::filesystem::path& file, const std::string& text) {
    // Lets tests write into folders that don't exist yet, including the data folder.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  void AddPiece(const std::string& folder, const std::string& name) {
    Write(assets / "LevelPieces" / folder / (name + ".json"), "{\"name\": \"" + name + "\"}");
  }
  // `count` pieces named folder + index in each of the five folders.
  void AddPieces(int count) {
    for (const char* folder : {"Easy", "Medium", "Hard", "Extra", "Bonus"})
      for (int i = 0; i < count; ++i) AddPiece(folder, std::string(folder) + std::to_string(i));
  }
  void WriteLevelData(const std::string& asset, const std::string& text) {
    Write(assets / "LevelJson" / (asset + ".json"), text);
  }

  pluxo::LevelCreator& MakeCreator() {
    // Pieces have to be written before this, as the creator collects its piece names when it is
    // added.
    auto& c = scene.CreateObject("LevelCreator").AddComponent<pluxo::LevelCreator>();
    c.DataFolder = data;
    return c;
  }
  std::filesystem::path CacheFile(int level) const { return data / ("LastLevelMeta_" + std::to_string(level)); }

  static std::vector<int> Difficulties(const pluxo::LevelMeta& m) {
    std::vector<int> d;
    for (auto& p : m.Pieces) d.push_back(p.DiffIndex);
    return d;
  }
};
