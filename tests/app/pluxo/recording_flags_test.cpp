/*
 * Checks that a recorded session can be played again and that an unreadable recording is refused
 * with its reason. Run leaves the working folder as it is and redirects the data folder, where
 * relative recording paths are resolved. The replay is judged by comparing the first output line
 * of both runs, with the wall time cut off by AttemptLine.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "run_program.hpp"

namespace {

namespace fs = std::filesystem;

// `pluxo --record` and `--replay`, run from the project root with the data in a folder of the
// test's own.
class PluxoRecording : public ::testing::Test {
 protected:
  fs::path folder = fs::temp_directory_path() / ("pluxo-recording-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override {
    fs::remove_all(folder);
    // Created up front because a test writes recordings into it before the program has run.
    fs::create_directories(folder / "data");
  }
  void TearDown() override { fs::remove_all(folder); }

  testing_support::ProgramRun Run(const std::vector<std::string>& args) {
    return testing_support::RunProgram(PLUXO_PATH, args,
                                       [&] { setenv("PLUXO_DATA_DIR", (folder / "data").c_str(), 1); });
  }
};

// The first line of `out` without its wall time ("... frames in 0.61 s").
std::string AttemptLine(const std::string& out) {
  const std::string line = out.substr(0, out.find('\n'));
  // Cuts at the last " in ", so an earlier one in the line would survive; a line without it is
  // kept whole.
  return line.substr(0, line.rfind(" in "));
}

TEST_F(PluxoRecording, ARecordedAutoplayLevelReplaysToTheSameLine) {
  const testing_support::ProgramRun recorded =
      Run({"--headless", "--autoplay", "--levels", "1", "--seed", "5", "--record", "runs/level1.json"});
  ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
  EXPECT_TRUE(fs::is_regular_file(folder / "data" / "runs" / "level1.json")) << "inside the user's data folder";
  // No seed or level is passed here, so both have to come from the recording.
  const testing_support::ProgramRun replayed = Run({"--headless", "--replay", "runs/level1.json"});
  ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
  EXPECT_EQ(AttemptLine(replayed.out), AttemptLine(recorded.out)) << "with the recording's seed";
  // Two empty outputs would also compare equal; this makes sure that an attempt was really
  // reported.
  EXPECT_EQ(AttemptLine(replayed.out).rfind("level 1, attempt 1: ", 0), 0u) << replayed.out;
}

TEST_F(PluxoRecording, ARecordingThatCannotBeReadEndsTheReplayWithItsReason) {
  struct Case {
    const char* file;
    const char* text;  // nullptr: no such file
    const char* reason;
  };
  // The files fail at successive stages: not there, not parseable, and valid JSON without the
  // required field.
  const Case cases[] = {
      {"none.json", nullptr, "none.json does not exist"},
      {"cut.json", R"({"Level": 0, "StartStep": 3, "Inputs": [)", "is not a recording: it is not JSON"},
      {"other.json", R"({"attempts": []})", "is not a recording: it has no whole number \"Level\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    if (c.text) std::ofstream(folder / "data" / c.file) << c.text;
    const testing_support::ProgramRun r = Run({"--headless", "--replay", c.file});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("pluxo: cannot replay: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << "nothing is played";
  }
}

}  // namespace
