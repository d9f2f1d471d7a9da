#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "../game/autoplay/headless_game_fixture.hpp"
#include "engine/input/input.hpp"
#include "engine/prefs/prefs.hpp"
#include "game/autoplay/autoplay_game.hpp"
#include "game/autoplay/session_data_folder.hpp"
#include "game/devtools/recorder/recorder_controls.hpp"
#include "game/devtools/recorder/recording_file.hpp"

namespace {

using pluxo::AttemptRecord;
using pluxo::AttemptResult;
using pluxo::RecorderControls;
using pluxo::RecordingFile;

constexpr int FrameLimit = 200000;

// The outcome of a level, as the session reports it; wall time aside.
struct Outcome {
  AttemptResult result = AttemptResult::Unfinished;
  int bitsSwallowed = 0;
  int gemsCollected = 0;
  double gameSeconds = 0;
  int64_t frames = 0;
  int feversStarted = 0;

  static Outcome Of(const AttemptRecord& a) {
    return {a.result, a.bitsSwallowed, a.gemsCollected, a.gameSeconds, a.frames, a.feversStarted};
  }
  bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
  return out << pluxo::AttemptResultName(o.result) << ", " << o.bitsSwallowed << " bits, " << o.gemsCollected
             << " gems, " << o.gameSeconds << " s, " << o.frames << " frames, " << o.feversStarted << " fevers";
}

// `pluxo --headless --autoplay --record` and `pluxo --headless --replay`, in this process: each
// run on a data folder of its own, as the program gives it.
class ReplayTest : public autoplay_test::HeadlessGameTest {
 protected:
  // Plays `game` to its end; the one attempt's outcome, or nothing when the session failed.
  std::optional<Outcome> Play(pluxo::AutoplayGame& game) {
    int frames = 0;
    while (game.session().AfterFrame(0.001) && frames++ < FrameLimit)
      if (!app.RunOneFrame(game.scene())) return std::nullopt;
    EXPECT_FALSE(game.session().failed()) << game.session().failure();
    const auto& attempts = game.session().report().attempts();
    if (game.session().failed() || attempts.size() != 1) return std::nullopt;
    return Outcome::Of(attempts.front());
  }

  // A fresh data folder, as a new run of the program has.
  void NewRun() {
    runFolder.emplace();
    ASSERT_TRUE(runFolder->Create());
    ASSERT_TRUE(engine::Prefs::OpenInDataFolder());
    engine::Input::Reset();
  }

  std::optional<Outcome> Record(int level, uint32_t seed, const std::filesystem::path& file) {
    NewRun();
    pluxo::SessionSettings settings{false, seed, {level, level}, 1, Frame};
    pluxo::AutoplayGame game(app, settings);
    EXPECT_TRUE(game.loaded());
    if (!game.loaded()) return std::nullopt;
    std::string error;
    EXPECT_TRUE(RecorderControls::StartRecording(game.scene(), error)) << error;
    std::optional<Outcome> outcome = Play(game);
    EXPECT_TRUE(RecorderControls::FinishRecording(game.scene(), file, seed, error)) << error;
    return outcome;
  }

  std::optional<Outcome> Replay(const RecordingFile& recording) {
    NewRun();
    pluxo::SessionSettings settings{false, recording.Seed.value_or(1), {recording.Level, recording.Level}, 1, Frame};
    settings.replay = true;
    settings.replayStartSeconds = static_cast<double>(recording.StartStep) * 0.02;
    pluxo::AutoplayGame game(app, settings);
    EXPECT_TRUE(game.loaded());
    if (!game.loaded()) return std::nullopt;
    std::string error;
    EXPECT_TRUE(RecorderControls::ScheduleReplay(game.scene(), recording, error)) << error;
    return Play(game);
  }

  std::optional<pluxo::SessionDataFolder> runFolder;
};

TEST_F(ReplayTest, AReplayOfARecordedAutoplayLevelEndsAsTheRecordedRunDid) {
  for (int level : {0, 5}) {
    SCOPED_TRACE("level " + std::to_string(level));
    const std::filesystem::path file = folder.path() / ("level" + std::to_string(level) + ".json");
    const std::optional<Outcome> recorded = Record(level, 3, file);
    ASSERT_TRUE(recorded);
    std::string error;
    const std::optional<RecordingFile> recording = RecordingFile::Read(file, error);
    ASSERT_TRUE(recording) << error;
    EXPECT_EQ(recording->Level, level);
    EXPECT_EQ(recording->Seed, 3u);
    // The finger steered: the recording holds presses and many pointer positions.
    std::set<std::pair<float, float>> positions;
    int presses = 0;
    for (const auto& entry : recording->Input.Inputs) {
      positions.insert({entry.Mouse.x, entry.Mouse.y});
      presses += entry.IsMouseDown ? 1 : 0;
    }
    EXPECT_GT(positions.size(), 50u);
    EXPECT_GE(presses, 1);
    EXPECT_EQ(recording->Input.Inputs.size(), static_cast<size_t>(recorded->gameSeconds / 0.02 + 0.5))
        << "one entry per physics step of play";
    const std::optional<Outcome> replayed = Replay(*recording);
    ASSERT_TRUE(replayed);
    EXPECT_EQ(*replayed, *recorded);
  }
}

// A recording kept with the tests, made by the tool itself: if its replay stops giving the
// outcome below, the game's behaviour has changed. After a change that is meant to alter play,
// record it again from the project root and put the printed line's outcome here:
//   build/debug/app/pluxo --headless --autoplay --levels 2 --seed 1
//       --record "$PWD/tests/scenario/recordings/level2_seed1.json"
TEST_F(ReplayTest, TheStoredRecordingOfLevelTwoStillPlaysToItsOutcome) {
  std::string error;
  const std::optional<RecordingFile> recording =
      RecordingFile::Read("tests/scenario/recordings/level2_seed1.json", error);
  ASSERT_TRUE(recording) << error;
  const std::optional<Outcome> replayed = Replay(*recording);
  ASSERT_TRUE(replayed);
  // Its replay: won after 19.48 s, swallowed 230 of 270 bits, 0 gems, 1 fever, 1169 frames.
  EXPECT_EQ(replayed->result, AttemptResult::Won) << *replayed;
  EXPECT_EQ(replayed->bitsSwallowed, 230) << *replayed;
  EXPECT_EQ(replayed->gemsCollected, 0) << *replayed;
  EXPECT_EQ(replayed->feversStarted, 1) << *replayed;
  EXPECT_EQ(replayed->frames, 1169) << *replayed;
  EXPECT_NEAR(replayed->gameSeconds, 1169.0 / 60, 1e-3) << *replayed;
}

}  // namespace
