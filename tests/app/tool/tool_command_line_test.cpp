/*
 * Checks how the program reads its command line: help, refused lines, the equals-sign form of
 * options and the shape of error text. Help goes to standard output with code 0, a refused line
 * goes to standard error with code 2, and a command that was read correctly but fails at its work
 * ends with code 1. The fixture picks the path of a data folder without creating it, so its
 * absence after a run shows that the tool stopped before setting one up.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "run_tool.hpp"

using tool_testing::RunResult;
using tool_testing::RunTool;

namespace {

class ToolCommandLine : public ::testing::Test {
 protected:
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("pluxo-tool-line-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override { std::filesystem::remove_all(folder); }
  void TearDown() override { std::filesystem::remove_all(folder); }
};

TEST_F(ToolCommandLine, HelpOfTheToolAndOfEachCommandGoesToStandardOutput) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> mentions;  // the usage line, options and defaults
  };
  // The last row gives a complete level command plus --help, and help must win over running it.
  // Its --data-dir lies inside the fixture's folder, so the single existence check in the loop
  // covers that path as well as the one from the environment.
  const Case cases[] = {
      {{"--help"}, {"usage: pluxo-tool", "--data-dir", "ab", "author-piece", "create-levels", "level", "prefs"}},
      {{"-h"}, {"usage: pluxo-tool"}},
      {{"ab", "--help"}, {"usage: pluxo-tool ab", "experiment groups", "set"}},
      {{"ab", "set", "--help"}, {"usage: pluxo-tool ab set", "PARTIAL", "VALUE"}},
      {{"author-piece", "--help"}, {"usage: pluxo-tool author-piece", "PARAMS.json", "--assets", "--check"}},
      {{"create-levels", "--help"}, {"usage: pluxo-tool create-levels", "N", "--seed", "--assets"}},
      {{"level", "--help"}, {"usage: pluxo-tool level", "N", "--level-data-2", "=0", "--assets"}},
      {{"prefs", "--help"}, {"usage: pluxo-tool prefs", "list", "get", "set", "delete"}},
      {{"prefs", "set", "--help"}, {"usage: pluxo-tool prefs set", "KEY", "VALUE", "--int", "--float", "--text"}},
      {{"--data-dir", (folder / "given").string(), "level", "12", "--help"}, {"usage: pluxo-tool level"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const RunResult run = RunTool(c.args, folder.string());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_FALSE(std::filesystem::exists(folder)) << "help makes no data folder";
    for (const std::string& mention : c.mentions) EXPECT_NE(run.out.find(mention), std::string::npos) << mention;
  }
}

TEST_F(ToolCommandLine, ARefusedLineSaysWhoRefusedItAndWhyAndEndsWithCodeTwo) {
  struct Case {
    std::vector<std::string> args;
    std::string firstLineStart;
  };
  // The text before the first colon names the part that refused the line: a missing VALUE is
  // reported by pluxo-tool ab set, but the unknown word nope by pluxo-tool ab. In the rows with -1
  // the parser must take the negative number as a value and report its range, not treat it as an
  // unknown option.
  const Case cases[] = {
      {{}, "pluxo-tool: a command is needed"},
      {{"fly"}, "pluxo-tool: The following argument was not expected: fly"},
      {{"--data-dir"}, "pluxo-tool: --data-dir"},
      {{"ab", "set", "gameplay_type"}, "pluxo-tool ab set: VALUE is required"},
      {{"ab", "set", "gameplay_type", "one"}, "pluxo-tool ab set: VALUE: needs a whole number"},
      {{"ab", "nope"}, "pluxo-tool ab: The following argument was not expected: nope"},
      {{"level"}, "pluxo-tool level: N is required"},
      {{"level", "x"}, "pluxo-tool level: N: needs a whole number"},
      {{"level", "3", "--level-data-2=2"}, "pluxo-tool level: --level-data-2: needs a whole number from 0 to 1"},
      {{"create-levels", "-1"}, "pluxo-tool create-levels: N: needs a whole number from 0"},
      {{"create-levels", "2", "--seed", "-1"}, "pluxo-tool create-levels: --seed: needs a whole number from 0"},
      {{"author-piece"}, "pluxo-tool author-piece: PARAMS.json is required"},
      {{"prefs", "set", "k", "1", "--int", "--text"}, "pluxo-tool prefs set: --int excludes --text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const RunResult run = RunTool(c.args, folder.string());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(std::filesystem::exists(folder)) << "a refused line makes no data folder";
    // Searching backwards from position 0 can match at the very start only, so this tests for a
    // prefix.
    EXPECT_EQ(run.err.rfind(c.firstLineStart, 0), 0u) << run.err;
    // Cuts the command's name out of the expected text, so that the usage line is checked for the
    // same command: from "pluxo-tool level: N is required" it takes "pluxo-tool level" and looks
    // for "usage: pluxo-tool level" at the start of a later line.
    const std::string who = c.firstLineStart.substr(0, c.firstLineStart.find(':'));
    EXPECT_NE(run.err.find("\nusage: " + who), std::string::npos) << "the refusal is followed by the help";
  }
}

TEST_F(ToolCommandLine, OptionsTakeTheirValueAfterAnEqualsSignToo) {
  ASSERT_EQ(RunTool({"--data-dir=" + folder.string(), "prefs", "set", "LevelKey", "5"}).exitCode, 0);
  // The option comes after the subcommand this time, and reading back 5 proves that both positions
  // lead to the same folder.
  const RunResult get = RunTool({"prefs", "get", "LevelKey", "--data-dir=" + folder.string()});
  EXPECT_EQ(get.exitCode, 0) << get.err;
  EXPECT_EQ(get.out, "5\n");
}

TEST_F(ToolCommandLine, ACommandsOwnFailureHasTheSamePrefix) {
  const RunResult run = RunTool({"prefs", "get", "NoSuchKey"}, folder.string());
  EXPECT_EQ(run.exitCode, 1);
  // Compares the whole text, so a usage block after the message would fail the test: help follows
  // refused lines, not failures of the command itself.
  EXPECT_EQ(run.err, "pluxo-tool prefs: no key \"NoSuchKey\"\n");
}

}  // namespace
