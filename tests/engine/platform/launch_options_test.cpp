/*
 * Checks how the engine's launch flags become LaunchOptions. The local Read helper registers the
 * flags on a new command line and parses the arguments, and the tests then compare the filled
 * options or the refusal. The run mode depends on the environment as well as on the flags, so
 * tests that look at it have to control SDL_VIDEODRIVER first.
 */
#include "engine/platform/launch_options.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/command_line.hpp"

using namespace engine;

namespace {

// Reads `args` as pluxo's engine flags would be read.
CommandLine::Outcome Read(const std::vector<std::string>& args, LaunchOptions& options) {
  // The options object is the caller's because the registered flags write into it during Read. The
  // command line itself is needed only for this call.
  CommandLine line("pluxo", "test");
  AddLaunchOptions(line.app(), options);
  return line.Read(args);
}

struct Good {
  std::vector<std::string> args;
  RunMode mode;
  int frames;
  std::string screenshot;
  std::string dataDir;
};

class LaunchOptionsGood : public ::testing::TestWithParam<Good> {
 protected:
  // The value "offscreen" in this variable changes the default mode, so a setting inherited from
  // the shell would break the rows that expect a window.
  void SetUp() override { unsetenv("SDL_VIDEODRIVER"); }
};

}  // namespace

TEST_P(LaunchOptionsGood, AreParsed) {
  const Good& g = GetParam();
  LaunchOptions o;
  const CommandLine::Outcome outcome = Read(g.args, o);
  ASSERT_EQ(outcome.kind, CommandLine::Outcome::Kind::Run) << outcome.reason;
  EXPECT_EQ(o.application.mode, g.mode);
  EXPECT_EQ(o.application.frames, g.frames);
  EXPECT_EQ(o.application.screenshotPath, g.screenshot);
  EXPECT_EQ(o.folders.dataDir, g.dataDir);
}

// A screenshot without --frames means one frame, while an explicit count wins whichever flag comes
// first. With neither flag, frames stays 0, in headless mode too. A repeated flag keeps its last
// value, so 5 and then 9 gives 9.
INSTANTIATE_TEST_SUITE_P(
    Cases, LaunchOptionsGood,
    ::testing::Values(Good{{}, RunMode::Window, 0, "", ""},
                      Good{{"--headless", "--frames", "120"}, RunMode::Headless, 120, "", ""},
                      Good{{"--offscreen", "--screenshot", "out.png"}, RunMode::Offscreen, 1, "out.png", ""},
                      Good{{"--screenshot", "a.png", "--frames", "30"}, RunMode::Window, 30, "a.png", ""},
                      Good{{"--frames", "30", "--screenshot", "a.png"}, RunMode::Window, 30, "a.png", ""},
                      Good{{"--frames=7", "--screenshot=b.png"}, RunMode::Window, 7, "b.png", ""},
                      Good{
                          {"--data-dir", "/tmp/pluxo data", "--headless"}, RunMode::Headless, 0, "", "/tmp/pluxo data"},
                      Good{{"--data-dir=/tmp/b"}, RunMode::Window, 0, "", "/tmp/b"},
                      Good{{"--data-dir", "/tmp/a", "--data-dir", "/tmp/c"}, RunMode::Window, 0, "", "/tmp/c"},
                      Good{{"--frames", "5", "--frames", "9"}, RunMode::Window, 9, "", ""}));

TEST(LaunchOptionsBad, AreRefusedWithTheFlagAndTheReason) {
  struct Case {
    std::vector<std::string> args;
    // Only the beginning is compared. For a flag with no value, just its name is fixed and the
    // rest of the wording is left open.
    std::string reasonStart;
  };
  // The rows sit just outside the limits where there is one: 0 frames is below the minimum of 1,
  // 2147483648 is one more than a 32-bit int holds, and a height of 16385 is refused. An empty
  // value is refused as well, whether given as its own argument or after the equals sign.
  const Case cases[] = {
      {{"--frames"}, "--frames"},
      {{"--frames", "0"}, "--frames: needs a whole number from 1"},
      {{"--frames", "-3"}, "--frames: needs a whole number from 1"},
      {{"--frames", "12x"}, "--frames: needs a whole number from 1"},
      {{"--frames=2147483648"}, "--frames: needs a whole number from 1"},
      {{"--screenshot"}, "--screenshot"},
      {{"--screenshot", ""}, "--screenshot: needs a path"},
      {{"--size", "540"}, "--size: needs WIDTHxHEIGHT"},
      {{"--size", "0x960"}, "--size: needs WIDTHxHEIGHT"},
      {{"--size", "540x16385"}, "--size: needs WIDTHxHEIGHT"},
      {{"--size", "axb"}, "--size: needs WIDTHxHEIGHT"},
      {{"--data-dir"}, "--data-dir"},
      {{"--data-dir="}, "--data-dir"},
      {{"--fly"}, "The following argument was not expected: --fly"},
  };
  for (const Case& c : cases) {
    LaunchOptions o;
    const CommandLine::Outcome outcome = Read(c.args, o);
    EXPECT_EQ(outcome.kind, CommandLine::Outcome::Kind::Refused) << c.args[0];
    // rfind at position 0 succeeds only if the reason begins with the expected text.
    EXPECT_EQ(outcome.reason.rfind(c.reasonStart, 0), 0u) << outcome.reason;
    EXPECT_EQ(outcome.who, "pluxo");
    EXPECT_NE(outcome.help.find("usage: pluxo"), std::string::npos) << "the refusal shows the help";
  }
}

TEST(LaunchOptionsSize, SetsTheWindowSize) {
  LaunchOptions o;
  // The width comes before the x and the height after it.
  ASSERT_EQ(Read({"--size", "1080x1920", "--fullscreen"}, o).kind, CommandLine::Outcome::Kind::Run);
  EXPECT_EQ(o.application.window.width, 1080);
  EXPECT_EQ(o.application.window.height, 1920);
  EXPECT_TRUE(o.application.window.fullscreen);
}

TEST(LaunchOptionsEnvironment, OffscreenVideoDriverSelectsOffscreenUnlessHeadlessIsAsked) {
  // The environment only supplies a default: with no flags it selects offscreen, but an explicit
  // --headless overrides it.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  LaunchOptions a, b;
  ASSERT_EQ(Read({}, a).kind, CommandLine::Outcome::Kind::Run);
  ASSERT_EQ(Read({"--headless"}, b).kind, CommandLine::Outcome::Kind::Run);
  // The mode was already settled while reading, so the variable can be removed before the results
  // are checked, and later tests don't inherit it.
  unsetenv("SDL_VIDEODRIVER");
  EXPECT_EQ(a.application.mode, RunMode::Offscreen);
  EXPECT_EQ(b.application.mode, RunMode::Headless);
}

TEST(LaunchOptionsHelp, NamesEveryFlagWithItsDefault) {
  LaunchOptions o;
  const CommandLine::Outcome outcome = Read({"--help"}, o);
  ASSERT_EQ(outcome.kind, CommandLine::Outcome::Kind::Help);
  for (const char* flag : {"--headless", "--offscreen", "--frames", "--screenshot", "--size", "--fullscreen",
                           "--debug-lines", "--data-dir", "--help"})
    EXPECT_NE(outcome.help.find(flag), std::string::npos) << flag;
  // The default size has to appear in the help as 540x960, next to the placeholder WxH.
  EXPECT_NE(outcome.help.find("WxH=540x960"), std::string::npos) << outcome.help;
}
