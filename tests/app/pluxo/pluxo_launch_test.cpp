/*
 * Runs the built game as a separate program and checks its exit code, its two output streams and
 * the files it leaves behind. PluxoLaunch gives a test its own folder, which RunPluxo makes both
 * the working folder and the parent of the data folder. PluxoPlays keeps that data folder but
 * leaves the working folder alone. The tests expect code 2 for bad flags, 1 for a scene or assets
 * folder that cannot be loaded, and 0 for a completed run.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "run_program.hpp"

namespace {

// Runs the built pluxo with `args` in `folder`, with its data in that folder too.
testing_support::ProgramRun RunPluxo(const std::vector<std::string>& args, const std::filesystem::path& folder) {
  return testing_support::RunProgram(PLUXO_PATH, args, [&] {
    // Code 126 differs from 0, 1 and 2, the codes the tests compare with, so a failed chdir is
    // recognisable in a report.
    if (chdir(folder.c_str()) != 0) _exit(126);
    // The final 1 replaces a value inherited from the environment, which would otherwise point the
    // run at other data.
    setenv("PLUXO_DATA_DIR", (folder / "data").c_str(), 1);
  });
}

// An empty working folder of the test's own.
class PluxoLaunch : public ::testing::Test {
 protected:
  // The process id and the test's name keep tests that run at the same time out of each other's
  // folders. The test info exists here because the fixture is constructed while its test is
  // current.
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("pluxo-launch-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override {
    // Clears what an interrupted run with the same process id may have left.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
};

}  // namespace

TEST_F(PluxoLaunch, BadFlagsEndWithTheReasonTheUsageAndCodeTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {"--autoplay", "--levels", "5-2"},
      {"--idle"},
      {"--autoplay", "--attempts", "0"},
      {"--headless", "--autoplay", "--frames", "10"},
      {"--speed"},
  };
  for (const auto& args : cases) {
    const testing_support::ProgramRun r = RunPluxo(args, folder);
    EXPECT_EQ(r.exitCode, 2) << args[0] << ": " << r.err;
    // rfind with position 0 can match only at the start, so this asks for a prefix, not for the
    // text somewhere in the output.
    EXPECT_EQ(r.err.rfind("pluxo: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("usage: pluxo"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--autoplay"), std::string::npos) << "the game's flags are listed too";
    EXPECT_EQ(r.out, "");
  }
}

TEST_F(PluxoLaunch, HelpAndARefusedLineTouchNothing) {
  const std::vector<std::vector<std::string>> cases = {{"--help"},
                                                       {"-h"},
                                                       {"--fly"},
                                                       {"--frames", "0"},
                                                       {"--data-dir", "given", "--help"},
                                                       {"--data-dir=given", "--idle"}};
  for (const auto& args : cases) {
    const testing_support::ProgramRun r = RunPluxo(args, folder);
    // The list mixes help, which ends with 0, and refused lines, which end with 2, so only code 1
    // is ruled out.
    EXPECT_NE(r.exitCode, 1) << args[0] << ": " << r.err;
    // The default data folder and the relative "given" would both appear in this folder. It is not
    // cleared between cases, so a leftover also fails the cases after it.
    EXPECT_TRUE(std::filesystem::is_empty(folder)) << args[0] << ": no data folder, no log";
  }
}

TEST_F(PluxoLaunch, HelpListsTheGamesFlags) {
  const testing_support::ProgramRun r = RunPluxo({"--help"}, folder);
  EXPECT_EQ(r.exitCode, 0);
  for (const char* flag : {"--autoplay", "--levels", "--attempts", "--seed", "--report", "--idle"})
    EXPECT_NE(r.out.find(flag), std::string::npos) << flag;
}

TEST_F(PluxoLaunch, AnAutoplaySessionWithoutTheGameSceneSaysSoAndFails) {
  // An existing but empty assets folder gets the run past the missing-folder error, so that the
  // scene is what fails.
  std::filesystem::create_directories(folder / "assets");
  const testing_support::ProgramRun r =
      RunPluxo({"--headless", "--autoplay", "--report", "report.json", "--assets", "assets"}, folder);
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.err.find("pluxo: the game scene \"GameScene\" cannot be loaded"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(folder / "report.json")) << "no report of a session that never ran";
  EXPECT_FALSE(std::filesystem::exists(folder / "data" / "prefs.sqlite"))
      << "the session keeps its own data, not the player's";
}

TEST_F(PluxoLaunch, AGameSceneThatCannotBeLoadedEndsTheGameWithAnErrorAndCodeOne) {
  struct Case {
    const char* what;
    const char* sceneText;  // nullptr: no file at all
  };
  // The broken text leaves its array and object open, so the file exists but does not parse.
  const Case cases[] = {{"missing", nullptr}, {"broken", "{\"name\": \"GameScene\", \"children\": ["}};
  for (const Case& c : cases) {
    std::filesystem::create_directories(folder / "assets");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // program starts.
    if (c.sceneText) std::ofstream(folder / "assets" / "GameScene.json") << c.sceneText;
    // Both ways of playing must fail alike; args[1] tells them apart in the messages.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--headless", "--frames", "5"}, {"--headless", "--autoplay"}}) {
      std::vector<std::string> withAssets = args;
      withAssets.insert(withAssets.end(), {"--assets", (folder / "assets").string()});
      const testing_support::ProgramRun r = RunPluxo(withAssets, folder);
      EXPECT_EQ(r.exitCode, 1) << c.what << ", " << args[1] << ": " << r.err;
      EXPECT_NE(r.err.find("pluxo: the game scene \"GameScene\" cannot be loaded"), std::string::npos)
          << c.what << ", " << args[1] << ": " << r.err;
    }
    // The next case must not find this one's scene file.
    std::filesystem::remove_all(folder / "assets");
  }
}

TEST_F(PluxoLaunch, TheAssetsAreFoundFromAnyWorkingFolder) {
  // The working folder holds no assets and no --assets is given, so the program has to locate them
  // independently of where it runs.
  const testing_support::ProgramRun r = RunPluxo({"--headless", "--frames", "30"}, folder);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("Pluxo Ball ran 30 frames"), std::string::npos) << r.err;
}

TEST_F(PluxoLaunch, AGivenAssetsFolderThatIsNotThereFailsAndTouchesNothing) {
  const testing_support::ProgramRun r = RunPluxo({"--headless", "--assets", "none"}, folder);
  EXPECT_EQ(r.exitCode, 1);
  // Compared whole, so further output on the error stream fails the test too.
  EXPECT_EQ(r.err, "pluxo: no assets folder at none\n");
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// From the project root, where the tests run, with the data in a folder of the test's own.
class PluxoPlays : public PluxoLaunch {
 protected:
  testing_support::ProgramRun Run(const std::vector<std::string>& args) {
    return testing_support::RunProgram(PLUXO_PATH, args,
                                       [&] { setenv("PLUXO_DATA_DIR", (folder / "data").c_str(), 1); });
  }
};

TEST_F(PluxoPlays, HeadlessAutoplayPrintsALinePerAttemptAndATotal) {
  const testing_support::ProgramRun r = Run({"--headless", "--autoplay", "--levels", "0-0"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out.rfind("level 0, attempt 1: won after ", 0), 0u) << r.out;
  // The leading line break requires the total to begin a line of its own, after the attempt's
  // line.
  EXPECT_NE(r.out.find("\ntotal: 1 of 1 level won"), std::string::npos) << r.out;
}

TEST_F(PluxoPlays, TheGameRunsItsFramesAndEnds) {
  const testing_support::ProgramRun r = Run({"--headless", "--frames", "120"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("Pluxo Ball ran 120 frames"), std::string::npos) << r.err;
  // Ordinary play writes the preferences, unlike the autoplay session above, which must leave them
  // alone.
  EXPECT_TRUE(std::filesystem::exists(folder / "data" / "prefs.sqlite")) << "the player's progress is kept";
}
