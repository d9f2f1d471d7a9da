/*
 * Checks where the program looks for its assets when it is started from a folder that has none.
 * Run moves to the work folder and sets the data folder through the environment, so the tests can
 * vary the program's own location and its --assets option. The order they pin down is that an
 * assets folder beside the program wins over the one found otherwise, and that a named folder must
 * exist.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "run_program.hpp"

namespace {

// The tool run from a working folder of the test's own, which holds no assets.
class ToolAssets : public ::testing::Test {
 protected:
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("pluxo-tool-assets-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "work");
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  testing_support::ProgramRun Run(const std::string& program, const std::vector<std::string>& args) {
    return testing_support::RunProgram(program, args, [&] {
      // A failed chdir ends the process with 126, a code no test here expects, so a test cannot
      // pass from the wrong folder.
      if (chdir((folder / "work").c_str()) != 0) _exit(126);
      setenv("PLUXO_DATA_DIR", (folder / "data").c_str(), 1);
    });
  }
};

TEST_F(ToolAssets, AreFoundFromAnyWorkingFolder) {
  const testing_support::ProgramRun run = Run(PLUXO_TOOL_PATH, {"level", "12"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(nlohmann::json::parse(run.out)["Pieces"].size(), 6u);
}

TEST_F(ToolAssets, AFolderNextToTheProgramComesFirst) {
  // This folder stays empty on purpose: the copy can name it in its error only if it looked beside
  // itself first.
  std::filesystem::create_directories(folder / "bin" / "assets");
  const std::filesystem::path copy = folder / "bin" / "pluxo-tool";
  std::filesystem::copy_file(PLUXO_TOOL_PATH, copy);
  const testing_support::ProgramRun run = Run(copy.string(), {"level", "12"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("no piece templates under " + (folder / "bin" / "assets").string()), std::string::npos)
      << run.err;
}

TEST_F(ToolAssets, AGivenFolderThatIsNotThereFailsBeforeTheDataFolderIsMade) {
  // The relative name none is looked up from the work folder, which is empty. The two lines cover
  // the option before and after the command, and both ways to write its value.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--assets", "none", "level", "12"}, {"create-levels", "2", "--assets=none"}}) {
    const testing_support::ProgramRun run = Run(PLUXO_TOOL_PATH, args);
    EXPECT_EQ(run.exitCode, 1) << args[0];
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(": no assets folder at none"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "data"));
  }
}

}  // namespace
