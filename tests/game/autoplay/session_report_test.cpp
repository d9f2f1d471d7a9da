/*
 * Checks how played attempts become a session's totals, its JSON document and its lines of text.
 * Most tests start from the same six made-up attempts, add them to a report in order, and compare
 * the result with figures worked out by hand. Wall times are the one part expected to vary between
 * runs, so they are scaled and stripped to show that the rest of the document stays the same.
 * Videos arrive apart from the attempts, through AddVideos, and are merged into the last attempt
 * added, so the order of the calls matters.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "game/autoplay/session_report.hpp"

using namespace pluxo;

namespace {

// The arguments fill AttemptRecord by position, so a member added or moved among the first ones
// shifts the values here.
AttemptRecord Attempt(int level, int attempt, AttemptResult result, double gameSeconds, int bits, int swallowed,
                      int gems, int fevers, int64_t frames, double wallSeconds) {
  // A quarter of the wall time is spent simulating.
  return {level, attempt, result, gameSeconds, bits, swallowed, gems, fevers, frames, wallSeconds, wallSeconds / 4, {}};
}

// Levels 0-3 with up to two attempts: a first-try win, a win at the second try, two deaths, a stuck try.
std::vector<AttemptRecord> Session(double wallScale = 1) {
  // The wall times are sums of powers of two, so at a scale of 1 they add up to exactly 3.75, and
  // the simulated quarter to 0.9375.
  return {
      Attempt(0, 1, AttemptResult::Won, 40.5, 300, 280, 3, 0, 2430, 0.5 * wallScale),
      Attempt(1, 1, AttemptResult::Died, 12.25, 400, 90, 1, 0, 735, 0.25 * wallScale),
      Attempt(1, 2, AttemptResult::Won, 44, 400, 390, 4, 1, 2640, 0.75 * wallScale),
      Attempt(2, 1, AttemptResult::Died, 5, 500, 20, 0, 0, 300, 0.125 * wallScale),
      Attempt(2, 2, AttemptResult::Died, 6, 500, 25, 0, 0, 360, 0.125 * wallScale),
      Attempt(3, 1, AttemptResult::Unfinished, 300, 600, 10, 0, 2, 18000, 2 * wallScale),
  };
}

// Seed 42, levels 0 to 3, two attempts per level and a limit of 300 s, which the JSON test reads
// back.
SessionReport ReportOf(const std::vector<AttemptRecord>& attempts) {
  SessionReport report({false, 42, {0, 3}, 2, 1.0f / 60.0f, 300});
  for (const auto& a : attempts) report.Add(a);
  return report;
}

// Every key with the word "wall" ("simulation_wall_seconds", not "bits_swallowed"): the times that
// differ from run to run and from machine to machine.
void EraseWallTimes(nlohmann::ordered_json& j) {
  // The underscores put around the key make "_wall_" match a whole word, even at the start:
  // "wall_seconds" becomes "_wall_seconds_" and goes, while "_bits_swallowed_" stays. After a
  // removal the loop goes on from the iterator that erase returns, as the old one is no longer
  // valid.
  const auto erase = [](nlohmann::ordered_json& object) {
    for (auto it = object.begin(); it != object.end();) {
      const std::string key = "_" + it.key() + "_";
      it = key.find("_wall_") != std::string::npos ? object.erase(it) : std::next(it);
    }
  };
  for (auto& a : j["attempts"]) erase(a);
  erase(j["totals"]);
}

}  // namespace

// Levels are counted once however often they were tried, so six attempts make four levels played.
// Bits are summed per attempt instead: 300 + 400 + 400 + 500 + 500 + 600 gives 2700, with levels 1
// and 2 in it twice.
TEST(SessionReport, TotalsCountLevelsAttemptsAndSums) {
  const SessionTotals t = ReportOf(Session()).Totals();
  EXPECT_EQ(t.levelsPlayed, 4);
  EXPECT_EQ(t.levelsWon, 2);
  EXPECT_EQ(t.attempts, 6);
  EXPECT_EQ(t.won, 2);
  EXPECT_EQ(t.firstAttemptsWon, 1) << "level 1 was won at its second attempt";
  EXPECT_EQ(t.died, 3);
  EXPECT_EQ(t.unfinished, 1);
  EXPECT_DOUBLE_EQ(t.gameSeconds, 407.75);
  EXPECT_EQ(t.bitsInLevels, 2700);
  EXPECT_EQ(t.bitsSwallowed, 815);
  EXPECT_EQ(t.gemsCollected, 8);
  EXPECT_EQ(t.feversStarted, 3);
  EXPECT_EQ(t.frames, 24465);
  EXPECT_DOUBLE_EQ(t.wallSeconds, 3.75);
  EXPECT_DOUBLE_EQ(t.simulationWallSeconds, 0.9375);
}

TEST(SessionReport, JsonHoldsTheSettingsEveryAttemptAndTheTotals) {
  const auto attempts = Session();
  const nlohmann::ordered_json j = ReportOf(attempts).ToJson();
  EXPECT_EQ(j["player"], "autoplay");
  EXPECT_EQ(j["seed"], 42);
  EXPECT_EQ(j["levels"], (nlohmann::ordered_json{{"first", 0}, {"last", 3}}));
  EXPECT_EQ(j["attempts_per_level"], 2);
  EXPECT_EQ(j["attempt_seconds_limit"], 300);
  ASSERT_EQ(j["attempts"].size(), attempts.size());
  const char* results[] = {"won", "died", "won", "died", "died", "unfinished"};
  for (size_t i = 0; i < attempts.size(); ++i) {
    const auto& a = j["attempts"][i];
    EXPECT_EQ(a["level"], attempts[i].level);
    EXPECT_EQ(a["attempt"], attempts[i].attempt);
    EXPECT_EQ(a["result"], results[i]);
    EXPECT_EQ(a["game_seconds"], attempts[i].gameSeconds);
    EXPECT_EQ(a["bits_in_level"], attempts[i].bitsInLevel);
    EXPECT_EQ(a["bits_swallowed"], attempts[i].bitsSwallowed);
    EXPECT_EQ(a["gems_collected"], attempts[i].gemsCollected);
    EXPECT_EQ(a["fevers_started"], attempts[i].feversStarted);
    EXPECT_EQ(a["frames"], attempts[i].frames);
    EXPECT_EQ(a["wall_seconds"], attempts[i].wallSeconds);
    EXPECT_EQ(a["simulation_wall_seconds"], attempts[i].simulationWallSeconds);
    // An ordered_json keeps its keys in the order of insertion, so the next key is the one written
    // next.
    EXPECT_EQ(std::next(a.find("wall_seconds")).key(), "simulation_wall_seconds") << "beside the wall time";
  }
  const auto& t = j["totals"];
  EXPECT_EQ(t["wall_seconds"], 3.75);
  EXPECT_EQ(t["simulation_wall_seconds"], 0.9375);
  EXPECT_EQ(std::next(t.find("wall_seconds")).key(), "simulation_wall_seconds");
  EXPECT_EQ(t["levels_won"], 2);
  EXPECT_EQ(t["first_attempts_won"], 1);
  EXPECT_EQ(t["bits_swallowed"], 815);
  EXPECT_EQ(t["game_seconds"], 407.75);
  EXPECT_FALSE(j.contains("follow_game_levels"));
}

TEST(SessionReport, ASessionFollowingTheGameNamesItsLevelCountInPlaceOfARange) {
  SessionSettings settings;
  settings.followGameLevels = 12;
  const nlohmann::ordered_json j = SessionReport(settings).ToJson();
  EXPECT_EQ(j["follow_game_levels"], 12);
  EXPECT_FALSE(j.contains("levels"));
  EXPECT_EQ(j.begin().key(), "player");
  // The third key of the document, counted from "player" at 0.
  EXPECT_EQ(std::next(j.begin(), 2).key(), "follow_game_levels") << "where the range would be";
}

TEST(SessionReport, TheSameAttemptsGiveTheSameDocumentWallTimesAside) {
  nlohmann::ordered_json a = ReportOf(Session(1)).ToJson();
  nlohmann::ordered_json b = ReportOf(Session(3)).ToJson();
  // The documents have to differ first, or their equality after the wall times are erased would
  // prove nothing.
  EXPECT_NE(a.dump(), b.dump());
  EraseWallTimes(a);
  EraseWallTimes(b);
  EXPECT_EQ(a.dump(), b.dump());

  auto changed = Session(1);
  // One more bit in a single attempt, 26 in place of 25, must survive the erasing; this shows that
  // EraseWallTimes does not strip too much.
  changed[4].bitsSwallowed += 1;
  nlohmann::ordered_json c = ReportOf(changed).ToJson();
  EraseWallTimes(c);
  EXPECT_NE(a.dump(), c.dump()) << "any played difference shows";
}

TEST(SessionReport, LinesReadAsSentences) {
  const auto attempts = Session();
  EXPECT_EQ(SessionReport::AttemptLine(attempts[2]),
            "level 1, attempt 2: won after 44.00 s, swallowed 390 of 400 bits, 4 gems, 1 fever, 2640 frames in 0.75 s");
  EXPECT_EQ(SessionReport::AttemptLine(attempts[1]),
            "level 1, attempt 1: died after 12.25 s, swallowed 90 of 400 bits, 1 gem, 0 fevers, 735 frames in 0.25 s");
  // The speed at the end is game time over wall time, rounded: 407.75 / 3.75 is about 108.7, shown
  // as 109x.
  EXPECT_EQ(ReportOf(attempts).TotalLine(),
            "total: 2 of 4 levels won; 6 attempts: 2 won (1 at the first attempt), 3 died, 1 unfinished; swallowed 815 "
            "of 2700 bits, 8 gems, 3 fevers; 407.75 s of game time in 24465 frames and 3.75 s (109x)");
}

TEST(SessionReport, AnIdleSessionSaysSo) {
  SessionReport report({true, 1, {0, 2}, 1, 1.0f / 60.0f, 600});
  EXPECT_EQ(report.ToJson()["player"], "idle");
  // Finding the text at position 0 means that the line starts with it; what follows, the speed
  // included, is not compared.
  EXPECT_EQ(report.TotalLine().rfind("total: 0 of 0 levels won; 0 attempts", 0), 0u);
}

// One count with the two lines expected for it.
struct CountWording {
  int count;
  const char* attemptLine;
  const char* totalLine;
};

class SessionReportCounts : public testing::TestWithParam<CountWording> {};

// One attempt whose every count is the same: each reads "1 fever", "2 fevers", "0 fevers", ...
TEST_P(SessionReportCounts, EveryCountAgreesWithItsNoun) {
  const int n = GetParam().count;
  SessionReport report({false, 1, {0, 0}, 1, 1.0f / 60.0f, 300});
  // Bits, swallowed bits, gems, fevers and frames all get n. Game and wall time stay at 1 s, so
  // the speed reads 1x whatever the count, and the line always speaks of one level and one
  // attempt.
  const AttemptRecord a = Attempt(0, 1, AttemptResult::Won, 1, n, n, n, n, n, 1);
  report.Add(a);
  EXPECT_EQ(SessionReport::AttemptLine(a), GetParam().attemptLine);
  EXPECT_EQ(report.TotalLine(), GetParam().totalLine);
}

// Zero takes the plural just as two does; only one takes the singular.
INSTANTIATE_TEST_SUITE_P(
    Counts, SessionReportCounts,
    testing::Values(
        CountWording{
            0, "level 0, attempt 1: won after 1.00 s, swallowed 0 of 0 bits, 0 gems, 0 fevers, 0 frames in 1.00 s",
            "total: 1 of 1 level won; 1 attempt: 1 won (1 at the first attempt), 0 died, 0 unfinished; "
            "swallowed 0 of 0 bits, 0 gems, 0 fevers; 1.00 s of game time in 0 frames and 1.00 s (1x)"},
        CountWording{1, "level 0, attempt 1: won after 1.00 s, swallowed 1 of 1 bit, 1 gem, 1 fever, 1 frame in 1.00 s",
                     "total: 1 of 1 level won; 1 attempt: 1 won (1 at the first attempt), 0 died, 0 unfinished; "
                     "swallowed 1 of 1 bit, 1 gem, 1 fever; 1.00 s of game time in 1 frame and 1.00 s (1x)"},
        CountWording{
            2, "level 0, attempt 1: won after 1.00 s, swallowed 2 of 2 bits, 2 gems, 2 fevers, 2 frames in 1.00 s",
            "total: 1 of 1 level won; 1 attempt: 1 won (1 at the first attempt), 0 died, 0 unfinished; "
            "swallowed 2 of 2 bits, 2 gems, 2 fevers; 1.00 s of game time in 2 frames and 1.00 s (1x)"}));

TEST(SessionReport, WritesItsDocumentOrSaysWhyNot) {
  const SessionReport report = ReportOf(Session());
  // The process id keeps test processes that run at the same time out of each other's folder.
  const auto folder = std::filesystem::temp_directory_path() / ("pluxo-report-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const auto path = folder / "report.json";
  std::string error;
  ASSERT_TRUE(report.WriteFile(path, error)) << error;
  std::ifstream in(path);
  // Reading the file back and comparing values also shows that the fractional numbers survive
  // being written as text.
  EXPECT_EQ(nlohmann::ordered_json::parse(in), report.ToJson());

  // This subfolder was never created, and WriteFile does not create it: it returns false and puts
  // the path into the error.
  EXPECT_FALSE(report.WriteFile(folder / "missing" / "report.json", error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
  std::filesystem::remove_all(folder);
}

// AddVideos takes an AttemptRecord merely as a carrier of video counts. Each call adds to what the
// last attempt already has, so the tripled and the skipped video make two on attempts()[2].
TEST(SessionReport, VideosWatchedGoToTheLastAttemptAndShowOnlyWhenThereAreSome) {
  SessionReport report({false, 42, {0, 3}, 2, 1.0f / 60.0f, 300});
  AttemptRecord continued;
  continued.videosWatched = 1;
  continued.continuesEarned = 1;
  // These counts are dropped, not kept for the first attempt to come, which is why recorded[0] has
  // no video and no continue turns up later.
  report.AddVideos(continued);  // before any attempt: nobody to give them to
  const auto attempts = Session();
  report.Add(attempts[0]);
  report.Add(attempts[1]);
  report.Add(attempts[2]);
  AttemptRecord tripled;
  tripled.videosWatched = 1;
  tripled.gemsTripled = 1;
  AttemptRecord skipped;
  // A video watched without any reward still counts as watched.
  skipped.videosWatched = 1;
  report.AddVideos(tripled);
  report.AddVideos(skipped);
  const auto& recorded = report.attempts();
  EXPECT_EQ(recorded[0].videosWatched, 0);
  EXPECT_EQ(recorded[2].videosWatched, 2);
  EXPECT_EQ(recorded[2].gemsTripled, 1);
  EXPECT_EQ(recorded[2].continuesEarned, 0);
  EXPECT_EQ(SessionReport::AttemptLine(recorded[0]).find("video"), std::string::npos) << "nothing when none";

  const struct {
    AttemptRecord videos;
    const char* ending;
  } cases[] = {
      {[] {
         // A lambda called on the spot sets just the fields that matter by name and leaves the
         // others at their defaults.
         AttemptRecord a;
         a.videosWatched = 1;
         return a;
       }(),
       "; watched 1 video: no reward"},
      {continued, "; watched 1 video: 1 continue"},
      {[] {
         AttemptRecord a;
         a.videosWatched = 4;
         a.continuesEarned = 2;
         a.gemsTripled = 1;
         // The rewards are listed in a fixed order, continues, gems, skins, and those at zero are
         // left out. "gems tripled" reads the same for a count of one.
         a.skinsEarned = 1;
         return a;
       }(),
       "; watched 4 videos: 2 continues, 1 gems tripled, 1 skin"},
  };
  for (const auto& c : cases) {
    const std::string line = SessionReport::AttemptLine(c.videos);
    const std::string ending = c.ending;
    // Without this check a line shorter than its ending would make the unsigned subtraction below
    // wrap round, and substr would throw.
    ASSERT_GE(line.size(), ending.size());
    EXPECT_EQ(line.substr(line.size() - ending.size()), ending);
  }
  const std::string total = report.TotalLine();
  // 34 is the length of the expected ending, so the two have to be changed together.
  EXPECT_EQ(total.substr(total.size() - 34), "; watched 2 videos: 1 gems tripled");
  const nlohmann::ordered_json j = report.ToJson();
  EXPECT_EQ(j["attempts"][2]["videos_watched"], 2);
  EXPECT_EQ(j["attempts"][2]["gems_tripled"], 1);
  EXPECT_EQ(j["attempts"][2]["continues_earned"], 0);
  // Unlike the text lines, the document writes the video counts even when they are zero.
  EXPECT_EQ(j["attempts"][0]["videos_watched"], 0);
  EXPECT_EQ(j["totals"]["videos_watched"], 2);
  EXPECT_EQ(j["totals"]["gems_tripled"], 1);
  EXPECT_EQ(j["totals"]["skins_earned"], 0);
}
