/*
 * Checks how the assets folder is found: a list of candidates is derived from the program's path,
 * and the first one that is a directory wins. The two halves are tested apart, the list with
 * made-up paths that needn't exist and the choice with real folders in the temporary directory. A
 * last test checks that the running program's own path can be read.
 */
#include "engine/platform/asset_root.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

using namespace engine;

TEST(AssetRoot, LooksNextToTheProgramThenInItsInstalledDataThenInTheSourceTree) {
  const std::vector<std::filesystem::path> candidates = AssetRootCandidates("/opt/pluxo/bin/pluxo");
  ASSERT_EQ(candidates.size(), 3u);
  EXPECT_EQ(candidates[0], "/opt/pluxo/bin/assets");
  EXPECT_EQ(candidates[1], "/opt/pluxo/share/pluxo-ball/assets");
  EXPECT_EQ(candidates[2], std::filesystem::path(PLUXO_SOURCE_DIR) / "assets");
  EXPECT_EQ(AssetRootCandidates({}), std::vector<std::filesystem::path>{candidates[2]})
      << "with no known program file, the source tree is left";
}

TEST(AssetRoot, TheFirstCandidateThatIsAFolderIsTaken) {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("pluxo-asset-root-" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "second");
  std::filesystem::create_directories(root / "third");
  // A regular file exists but is no folder, so the search has to pass over it and go on.
  std::ofstream(root / "a-file") << "x";
  struct Case {
    std::vector<std::filesystem::path> candidates;
    std::optional<std::filesystem::path> found;
  };
  const Case cases[] = {
      {{root / "missing", root / "a-file", root / "second", root / "third"}, root / "second"},
      {{root / "third", root / "second"}, root / "third"},
      {{root / "missing", root / "a-file"}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(FindAssetRoot(c.candidates), c.found) << ::testing::PrintToString(c.candidates);
  std::filesystem::remove_all(root);
}

TEST(AssetRoot, TheRunningProgramIsKnown) {
  const std::filesystem::path executable = RunningExecutable();
  EXPECT_TRUE(executable.is_absolute()) << executable;
  EXPECT_EQ(executable.filename(), "test_engine_platform");
}
