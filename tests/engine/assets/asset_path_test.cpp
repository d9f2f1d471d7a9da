/*
 * Checks which asset paths are accepted as staying under the root and which are refused, including
 * names with harmless dots, such as ..x, that are not parent steps.
 */
#include "engine/assets/asset_path.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

TEST(AssetPath, NamesJoinedBySlashesAreSafe) {
  for (const char* path : {"Ball", "Sprites/ball", "Pieces/Hard/Hard1", "a.b/c-d_e", "..x/y.."}) {
    EXPECT_TRUE(IsSafeAssetPath(path)) << path;
  }
}

TEST(AssetPath, PathsThatCouldLeaveTheRootAreRefused) {
  // The length is given because a plain literal would end at the NUL: 12 characters, the NUL and 4
  // more make 17.
  const std::string withNul("Sprites/ball\0.png", 17);
  for (const std::string& path :
       {std::string(), std::string("/etc/passwd"), std::string("../secret"), std::string("Sprites/../../x"),
        std::string("Sprites/./x"), std::string("."), std::string("Sprites//x"), std::string("Sprites/"),
        std::string("a\\b"), std::string("C:/x"), withNul}) {
    EXPECT_FALSE(IsSafeAssetPath(path)) << path;
  }
}

}  // namespace
