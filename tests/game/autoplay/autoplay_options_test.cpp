/*
 * Feeds argument lists to the real parser and compares the filled option structs, or the reason
 * for a refusal, with what each row expects. Every test goes through ParseAutoplayLaunch, which
 * puts the engine's flags and the game's on one command line, so rules between the two sets are
 * exercised too. Each row starts from fresh structs, so a field that no flag touched shows its
 * default and nothing carries over from the row before.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/autoplay/autoplay_options.hpp"

#include "engine/platform/command_line.hpp"
#include "engine/platform/launch_options.hpp"

using namespace pluxo;

namespace {

// The space depends on s being empty so far, so the first argument gets none in front. An empty
// argument later on shows only as a trailing space: "--report" and "" give "--report ". The text
// is meant for failure messages and is not quoted.
std::string Joined(const std::vector<std::string>& args) {
  std::string s;
  for (const auto& a : args) s += (s.empty() ? "" : " ") + a;
  return s;
}

// Reads `args` as pluxo reads its flags: the engine's, then the game's. False with `error` set
// when the line is refused.
bool ParseAutoplayLaunch(const std::vector<std::string>& args, engine::LaunchOptions& launch, AutoplayOptions& options,
                         std::string& error) {
  // The parser is built anew on each call and holds on to both structs, which Read then fills.
  // Both sets of flags have to be added before Read, or the flags of the absent set would be
  // refused as unknown.
  engine::CommandLine line("pluxo", "test");
  engine::AddLaunchOptions(line.app(), launch);
  AddAutoplayOptions(line.app(), options);
  const engine::CommandLine::Outcome outcome = line.Read(args);
  error = outcome.reason;
  // Only the Run outcome counts as accepted. Any other kind comes back as false, with its reason
  // already copied to `error`.
  return outcome.kind == engine::CommandLine::Outcome::Kind::Run;
}

// One row: the arguments, then the value expected of each option. Rows are filled by position, so
// the order of the fields is part of every row below; swapping the neighbours `autoplay` and
// `idle` would still compile and quietly change what the rows mean.
struct Accepted {
  std::vector<std::string> args;
  bool autoplay, idle;
  LevelRange levels;
  int attempts;
  std::optional<uint32_t> seed;
  std::string report;
  engine::RunMode mode;
};

class AutoplayOptionsAccepted : public ::testing::TestWithParam<Accepted> {
 protected:
  // Rows without --headless expect RunMode::Window, so a video driver chosen in the environment of
  // the test run is taken out first. The variable stays unset for the rest of the process.
  void SetUp() override { unsetenv("SDL_VIDEODRIVER"); }
};

}  // namespace

TEST_P(AutoplayOptionsAccepted, AreRead) {
  const Accepted& c = GetParam();
  engine::LaunchOptions launch;
  AutoplayOptions o;
  std::string error;
  // Stops the row on a refusal, since comparing options after one would only bury the reason under
  // further failures.
  ASSERT_TRUE(ParseAutoplayLaunch(c.args, launch, o, error)) << Joined(c.args) << ": " << error;
  EXPECT_EQ(o.autoplay, c.autoplay);
  EXPECT_EQ(o.idle, c.idle);
  EXPECT_EQ(o.levels, c.levels);
  EXPECT_EQ(o.attempts, c.attempts);
  EXPECT_EQ(o.seed, c.seed);
  EXPECT_EQ(o.reportPath, c.report);
  EXPECT_EQ(launch.application.mode, c.mode);
}

using engine::RunMode;
// The first row pins the defaults: levels 0 to 2, one attempt, no seed, no report, a window. A
// single number is a range of one level, so "7" reads as {7, 7}. Seed 0 has to arrive as 0u and
// not as an absent seed, and 4294967295 is the largest value a uint32_t holds. The seed row also
// shows that --seed, unlike --levels, goes without --autoplay.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutoplayOptionsAccepted,
    ::testing::Values(
        Accepted{{}, false, false, {0, 2}, 1, std::nullopt, "", RunMode::Window},
        Accepted{{"--headless", "--autoplay"}, true, false, {0, 2}, 1, std::nullopt, "", RunMode::Headless},
        Accepted{{"--autoplay", "--headless", "--levels", "3-29", "--attempts", "3", "--seed", "42", "--report",
                  "out/report.json"},
                 true,
                 false,
                 {3, 29},
                 3,
                 42u,
                 "out/report.json",
                 RunMode::Headless},
        Accepted{{"--levels", "7", "--autoplay", "--idle"}, true, true, {7, 7}, 1, std::nullopt, "", RunMode::Window},
        Accepted{{"--autoplay", "--levels", "0-0", "--seed", "4294967295"},
                 true,
                 false,
                 {0, 0},
                 1,
                 4294967295u,
                 "",
                 RunMode::Window},
        Accepted{{"--seed", "0"}, false, false, {0, 2}, 1, 0u, "", RunMode::Window},
        Accepted{{"--autoplay", "--levels", "9999-9999", "--attempts", "1000"},
                 true,
                 false,
                 {9999, 9999},
                 1000,
                 std::nullopt,
                 "",
                 RunMode::Window}));

TEST(AutoplayOptionsTakeVideos, AreTakenOnlyWhenAsked) {
  struct Case {
    std::vector<std::string> args;
    bool takeVideos;
  };
  // Each row spells out Case because the loop deduces the list's type from its elements, which
  // bare braces would not give it.
  for (const Case& c : {Case{{"--autoplay"}, false}, Case{{"--autoplay", "--take-videos"}, true},
                        Case{{"--autoplay", "--idle", "--take-videos"}, true}}) {
    engine::LaunchOptions launch;
    AutoplayOptions o;
    std::string error;
    ASSERT_TRUE(ParseAutoplayLaunch(c.args, launch, o, error)) << Joined(c.args) << ": " << error;
    EXPECT_EQ(o.takeVideos, c.takeVideos) << Joined(c.args);
  }
}

TEST(AutoplayOptionsRefused, NameTheFlagAndTheValue) {
  struct Case {
    std::vector<std::string> args;
    std::string errorStart;
  };
  // The numeric rows sit just outside the accepted ranges: level 10000 is one past 9999, 1001
  // attempts one past 1000, seed 4294967296 one past the largest uint32_t. "2-1" fails because the
  // range runs backward. --levels with --follow-game is tried in both orders and must give the
  // same message, so the wording may not depend on which flag was typed first.
  const Case cases[] = {
      {{"--autoplay", "--levels"}, "--levels"},
      {{"--autoplay", "--levels", "2-1"}, "--levels: needs A-B"},
      {{"--autoplay", "--levels", "-1-2"}, "--levels: needs A-B"},
      {{"--autoplay", "--levels", "0-10000"}, "--levels: needs A-B"},
      {{"--autoplay", "--levels", "0-"}, "--levels: needs A-B"},
      {{"--autoplay", "--levels", "a-b"}, "--levels: needs A-B"},
      {{"--autoplay", "--levels", "1-2-3"}, "--levels: needs A-B"},
      {{"--autoplay", "--levels=10000"}, "--levels: needs A-B"},
      {{"--autoplay", "--attempts", "0"}, "--attempts: needs a whole number from 1 to 1000"},
      {{"--autoplay", "--attempts", "1001"}, "--attempts: needs a whole number from 1 to 1000"},
      {{"--autoplay", "--attempts", "2.5"}, "--attempts: needs a whole number from 1 to 1000"},
      {{"--seed", "-1"}, "--seed: needs a whole number from 0 to 4294967295"},
      {{"--seed", "4294967296"}, "--seed: needs a whole number from 0 to 4294967295"},
      {{"--autoplay", "--report", ""}, "--report: needs a path"},
      {{"--idle"}, "--idle requires --autoplay"},
      {{"--take-videos"}, "--take-videos requires --autoplay"},
      {{"--levels", "0-3"}, "--levels requires --autoplay"},
      {{"--report", "r.json"}, "--report requires --autoplay"},
      {{"--attempts=2"}, "--attempts requires --autoplay"},
      {{"--autoplay", "--frames", "10"}, "--frames excludes --autoplay"},
      {{"--autoplay", "--screenshot", "a.png"}, "--screenshot excludes --autoplay"},
      {{"--autoplay", "--speed", "2"}, "The following arguments were not expected"},
      {{"--autoplay", "--follow-game", "0"}, "--follow-game: needs a whole number from 1 to 9999"},
      {{"--autoplay", "--follow-game", "10000"}, "--follow-game: needs a whole number from 1 to 9999"},
      {{"--follow-game", "3"}, "--follow-game requires --autoplay"},
      {{"--autoplay", "--levels", "0-3", "--follow-game", "3"}, "--levels excludes --follow-game"},
      {{"--autoplay", "--follow-game", "3", "--levels", "0-3"}, "--levels excludes --follow-game"},
  };
  for (const Case& c : cases) {
    engine::LaunchOptions launch;
    AutoplayOptions o;
    std::string error;
    // EXPECT lets the remaining rows run after a line is wrongly accepted; the check of the reason
    // then fails as well and prints what was in `error`.
    EXPECT_FALSE(ParseAutoplayLaunch(c.args, launch, o, error)) << Joined(c.args);
    // With position 0, rfind can match only at the very start, so this is a prefix test. An error
    // that merely mentions the flag further on gives npos and fails.
    EXPECT_EQ(error.rfind(c.errorStart, 0), 0u) << Joined(c.args) << ": " << error;
  }
}

TEST(AutoplayOptionsFollowGame, TakesTheNumberOfLevelsAndLeavesTheRangeAlone) {
  struct Case {
    std::vector<std::string> args;
    int followGameLevels;
  };
  // The number after --follow-game is optional. Left out at the end of the line, or with another
  // flag next as in "--follow-game --attempts 2", it becomes DefaultFollowGameLevels, and the 2
  // still belongs to --attempts. Without the flag the count is 0.
  for (const Case& c :
       {Case{{"--headless", "--autoplay"}, 0}, Case{{"--headless", "--autoplay", "--follow-game", "12"}, 12},
        Case{{"--autoplay", "--follow-game=1", "--attempts", "3", "--idle"}, 1},
        Case{{"--headless", "--autoplay", "--follow-game"}, AutoplayOptions::DefaultFollowGameLevels},
        Case{{"--autoplay", "--follow-game", "--attempts", "2"}, AutoplayOptions::DefaultFollowGameLevels}}) {
    engine::LaunchOptions launch;
    AutoplayOptions o;
    std::string error;
    ASSERT_TRUE(ParseAutoplayLaunch(c.args, launch, o, error)) << Joined(c.args) << ": " << error;
    EXPECT_EQ(o.followGameLevels, c.followGameLevels) << Joined(c.args);
    // The range keeps its default of 0 to 2 even while the game is followed, so code that reads
    // the options has to look at followGameLevels to tell the two ways of playing apart.
    EXPECT_EQ(o.levels, (LevelRange{0, 2})) << Joined(c.args);
  }
}

TEST(AutoplayOptionsDebugLines, TheGameTakesTheEngineFlagAndLeavesItOffByDefault) {
  struct Case {
    std::vector<std::string> args;
    bool debugLines;
  };
  // The flag lands in the engine's launch struct, not in AutoplayOptions, and the rows show it
  // going with a plain run, a screenshot and a headless autoplay run alike.
  for (const Case& c :
       {Case{{}, false}, Case{{"--debug-lines"}, true}, Case{{"--screenshot", "a.png", "--debug-lines"}, true},
        Case{{"--headless", "--autoplay", "--debug-lines"}, true}}) {
    engine::LaunchOptions launch;
    AutoplayOptions o;
    std::string error;
    ASSERT_TRUE(ParseAutoplayLaunch(c.args, launch, o, error)) << Joined(c.args) << ": " << error;
    EXPECT_EQ(launch.application.debugLines, c.debugLines) << Joined(c.args);
  }
}

TEST(AutoplayOptionsDeveloperBuild, IsASwitchThatGoesWithAnyRun) {
  const struct {
    std::vector<std::string> args;
    bool developerBuild, autoplay;
  } cases[] = {
      {{}, false, false},
      {{"--developer-build"}, true, false},
      {{"--headless", "--autoplay", "--developer-build"}, true, true},
  };
  // `autoplay` is checked beside the switch so that --developer-build is seen neither to turn
  // autoplay on nor to stop it.
  for (const auto& c : cases) {
    engine::LaunchOptions launch;
    AutoplayOptions o;
    std::string error;
    ASSERT_TRUE(ParseAutoplayLaunch(c.args, launch, o, error)) << Joined(c.args) << ": " << error;
    EXPECT_EQ(o.developerBuild, c.developerBuild) << Joined(c.args);
    EXPECT_EQ(o.autoplay, c.autoplay) << Joined(c.args);
  }
}

TEST(AutoplayOptionsRecorder, RecordAndReplayTakeTheirFiles) {
  struct Case {
    std::vector<std::string> args;
    std::string record, replay, report;
    bool autoplay;
  };
  // --replay can stand alone or beside --autoplay, and it is enough to allow --report, as the
  // third row shows with `autoplay` still false. Paths come through unchanged, whether given after
  // a space or after an equals sign.
  const Case cases[] = {
      {{"--record", "runs/a.json"}, "runs/a.json", "", "", false},
      {{"--headless", "--autoplay", "--levels", "4", "--record=/tmp/a.json"}, "/tmp/a.json", "", "", true},
      {{"--headless", "--replay", "a.json", "--seed", "3", "--report", "r.json"}, "", "a.json", "r.json", false},
      {{"--headless", "--autoplay", "--replay", "a.json"}, "", "a.json", "", true},
  };
  for (const Case& c : cases) {
    engine::LaunchOptions launch;
    AutoplayOptions o;
    std::string error;
    ASSERT_TRUE(ParseAutoplayLaunch(c.args, launch, o, error)) << Joined(c.args) << ": " << error;
    EXPECT_EQ(o.recordPath, c.record) << Joined(c.args);
    EXPECT_EQ(o.replayPath, c.replay) << Joined(c.args);
    EXPECT_EQ(o.reportPath, c.report) << Joined(c.args);
    EXPECT_EQ(o.autoplay, c.autoplay) << Joined(c.args);
  }
}

TEST(AutoplayOptionsRecorder, AReplayTakesNoOtherWayOfPlaying) {
  struct Case {
    std::vector<std::string> args;
    // Fragments rather than a prefix: for two flags that exclude each other the row asks that both
    // names and the word "excludes" appear, and leaves their order in the sentence open.
    std::vector<std::string> said;  // each in the reason
  };
  // --autoplay is present in the rows for --levels, --attempts, --idle, --take-videos and
  // --follow-game, because without it those flags would break their own need for --autoplay and
  // the refusal could come from that rule instead.
  const Case cases[] = {
      {{"--record", ""}, {"--record: needs a path"}},
      {{"--replay"}, {"--replay"}},
      {{"--record", "a.json", "--replay", "b.json"}, {"--record", "excludes", "--replay"}},
      {{"--autoplay", "--replay", "r.json", "--levels", "3"}, {"--levels", "excludes", "--replay"}},
      {{"--autoplay", "--replay", "r.json", "--attempts", "2"}, {"--attempts", "excludes", "--replay"}},
      {{"--autoplay", "--replay", "r.json", "--idle"}, {"--idle", "excludes", "--replay"}},
      {{"--autoplay", "--replay", "r.json", "--take-videos"}, {"--take-videos", "excludes", "--replay"}},
      {{"--autoplay", "--replay", "r.json", "--follow-game", "2"}, {"--follow-game", "excludes", "--replay"}},
      {{"--replay", "r.json", "--frames", "10"}, {"--frames", "excludes", "--replay"}},
      {{"--report", "r.json"}, {"--report requires --autoplay or --replay"}},
  };
  for (const Case& c : cases) {
    engine::LaunchOptions launch;
    AutoplayOptions o;
    std::string error;
    EXPECT_FALSE(ParseAutoplayLaunch(c.args, launch, o, error)) << Joined(c.args);
    // Every fragment is looked for from the start of the reason, so they may overlap or come in
    // any order, and each missing one is reported on its own.
    for (const std::string& part : c.said)
      EXPECT_NE(error.find(part), std::string::npos) << Joined(c.args) << ": " << error;
  }
}
