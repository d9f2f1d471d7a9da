/*
 * Runs the tool's level command as a separate process and checks its exit code, its output and the
 * level record it leaves behind. The fixture names a folder under the system temp directory from
 * the process id and the test name, so parallel runs stay apart, and removes it before and after
 * the test. Level puts the shared arguments in front of the test's own, and the tests judge the
 * RunResult that comes back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "run_tool.hpp"

using tool_testing::RunResult;
using tool_testing::RunTool;

namespace {

class LevelCommand : public ::testing::Test {
 protected:
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("pluxo-tool-level-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override { std::filesystem::remove_all(folder); }
  void TearDown() override { std::filesystem::remove_all(folder); }

  RunResult Level(std::vector<std::string> args) {
    args.insert(args.begin(), {"--data-dir", (folder / "data").string(), "level"});
    return RunTool(args);
  }
};

TEST_F(LevelCommand, PrintsTheLevelTheGameBuilds) {
  const RunResult run = Level({"12"});
  // A failed run must end the test here, because parsing its empty output would throw and hide the
  // tool's error text.
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto level = nlohmann::json::parse(run.out);
  EXPECT_EQ(level["Level"], 12);
  EXPECT_EQ(level["Pieces"].size(), 6u);
  EXPECT_TRUE(std::filesystem::exists(folder / "data" / "LastLevelMeta_12"));
}

TEST_F(LevelCommand, AssetsWithoutPiecesAreAnErrorAndNothingIsCached) {
  std::filesystem::create_directories(folder / "empty-assets");
  struct Case {
    std::filesystem::path assets;
    std::string error;
  };
  const Case cases[] = {
      {folder / "empty-assets", "pluxo-tool level: no piece templates under " + (folder / "empty-assets").string()},
      {folder / "no-such-folder", "pluxo-tool level: no assets folder at " + (folder / "no-such-folder").string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.assets);
    const RunResult run = Level({"12", "--assets", c.assets.string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
  }
  // Both failing runs share this data folder, so one check after the loop covers them.
  EXPECT_FALSE(std::filesystem::exists(folder / "data" / "LastLevelMeta_12"));
}

}  // namespace
