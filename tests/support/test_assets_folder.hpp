#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_database.hpp"

namespace testing_support {

// An assets folder of the test's own, with copies of the project's level-number digits, bonus
// intro piece and scene settings. The asset database reads from it while this object lives.
class TestAssetsFolder {
 public:
  explicit TestAssetsFolder(const std::string& prefix)
      : _base(std::filesystem::temp_directory_path() /
              (prefix + "-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name())),
        _root(_base / "assets") {
    namespace fs = std::filesystem;
    const fs::path project = fs::path(PLUXO_SOURCE_DIR) / "assets";
    fs::create_directories(_root);
    fs::copy(project / "LevelNoPieces", _root / "LevelNoPieces", fs::copy_options::recursive);
    for (const char* file : {"BonusIntroPiece.json", "SceneSettings.json"}) fs::copy_file(project / file, _root / file);
    engine::AssetDatabase::Instance().SetRoot(_root);
  }
  ~TestAssetsFolder() {
    engine::AssetDatabase::Instance().SetRoot("assets");
    std::filesystem::remove_all(_base);
  }
  TestAssetsFolder(const TestAssetsFolder&) = delete;
  TestAssetsFolder& operator=(const TestAssetsFolder&) = delete;

  // A folder beside the assets, for what the game writes (the level cache files).
  std::filesystem::path DataFolder() const { return _base / "data"; }
  std::filesystem::path File(const std::string& assetPath) const { return _root / (assetPath + ".json"); }
  // Writes the JSON asset at `assetPath`.
  void Write(const std::string& assetPath, const nlohmann::json& content) const {
    const std::filesystem::path file = File(assetPath);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << content.dump();
  }

 private:
  std::filesystem::path _base;
  std::filesystem::path _root;
};

}  // namespace testing_support
