/*
 * Starts the game controller and the SDK behaviour in a scene, lets frames run until the analytics
 * queue has drained, then reads back the files written to the data folder. The data folder,
 * preferences, platform services and analytics session outlive a single test, so the fixture
 * resets them on both sides of the test body. The queue is inspected before the first frame and
 * the files only after the drain, because entries still waiting would be missing from them. The
 * same body runs once for each background work mode.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "background_work_mode.hpp"
#include "engine/core/data_folder.hpp"
#include "engine/prefs/prefs.hpp"
#include "game/analytics/analytics.hpp"
#include "game/bootstrap/kestro_behaviour.hpp"
#include "game/bootstrap/kestro_settings.hpp"
#include "game/game_flow/game_controller.hpp"
#include "game/platform/platform_services.hpp"
#include "scene_fixture.hpp"

namespace fs = std::filesystem;
using testing_support::SceneTest;

namespace {

// The game's start-up on the desktop SDKs, writing into a data folder of its own; their background
// work on worker threads (native) or on the main loop (the web's path).
class DesktopStartUpTest : public SceneTest, public ::testing::WithParamInterface<pluxo::BackgroundWork::Mode> {
 protected:
  // The old path is remembered before Use replaces it, so that TearDown can put it back. The
  // process id in the folder's name keeps test processes running at the same time apart, and the
  // removal clears what an earlier process with the same id may have left.
  void SetUp() override {
    previous = engine::DataFolder::Path();
    folder = fs::temp_directory_path() / ("pluxo_start_up_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with the wrong
    // data folder in force.
    ASSERT_TRUE(engine::DataFolder::Use(folder));
    engine::Prefs::DeleteAll();
    pluxo::PlatformServices::Reset();
    pluxo::Analytics::ResetSession();
  }
  // The data folder is handed back before the test's own is deleted, so the path in force does not
  // name a removed directory.
  void TearDown() override {
    pluxo::Analytics::ResetSession();
    pluxo::PlatformServices::Reset();
    engine::Prefs::DeleteAll();
    engine::DataFolder::Use(previous);
    fs::remove_all(folder);
  }
  // Expects one JSON document on each line. A malformed or blank line makes parse throw and fails
  // the test, while a file that cannot be opened gives an empty list.
  static std::vector<nlohmann::json> Records(const fs::path& file) {
    std::vector<nlohmann::json> records;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) records.push_back(nlohmann::json::parse(line));
    return records;
  }
  static std::string Text(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Checks the condition before each round, then sleeps to give worker threads real time and runs
  // one frame for the main loop's share. It gives up without a failure after 500 rounds, at least
  // one second, so the caller must assert its condition afterwards.
  void RunUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 500 && !done(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      Frames(1);
    }
  }

  // Built with the fixture object, before SetUp, and destroyed after TearDown, so it spans the
  // service resets at both ends.
  testing_support::BackgroundWorkMode mode{GetParam()};
  fs::path previous;
  fs::path folder;
};

TEST_P(DesktopStartUpTest, ExperimentEntriesQueuedAtStartReachBothFilesAndLogsReachTheCrashReport) {
  scene.CreateObject("GameController").AddComponent<pluxo::GameController>();
  scene.CreateObject("Kestro").AddComponent<pluxo::KestroBehaviour>();
  EXPECT_EQ(pluxo::Analytics::QueuedCount(), 3u) << "a new player's three assignments wait for the back-ends";
  // Both conditions are needed: readiness alone could be reached with entries still queued.
  RunUntil([] { return pluxo::Analytics::IsReady() && pluxo::Analytics::QueuedCount() == 0; });
  ASSERT_TRUE(pluxo::Analytics::IsReady());

  const auto a = Records(folder / "analytics_a.jsonl");
  const auto b = Records(folder / "analytics_b.jsonl");
  auto count = [](const std::vector<nlohmann::json>& records, const std::string& name) {
    size_t n = 0;
    for (const auto& r : records) n += r.value("event", "") == name;
    return n;
  };
  EXPECT_EQ(count(a, "login"), 1u);
  EXPECT_EQ(count(a, "ABTestEnter"), 3u);
  EXPECT_EQ(count(b, "ABTestEnter"), 3u);
  EXPECT_EQ(count(b, "activated_app"), 1u);
  // Both back-ends have the three assignments in one order, after A's login. A's parameters are
  // a list of named values, B's a dictionary.
  auto assignments = [](const std::vector<nlohmann::json>& records, bool named) {
    std::vector<std::string> tests;
    for (const auto& r : records) {
      if (r.value("event", "") != "ABTestEnter") continue;
      for (const auto& [key, value] : r["parameters"].items()) {
        // Over an array, items() gives the position as key, so A's test name has to come from the
        // value; in B's dictionary the key is the name itself.
        const std::string test = named ? value.value("name", "") : key;
        // The level travels with the assignments as one more parameter and is not a test's name.
        if (test != "level") tests.push_back(test);
      }
    }
    return tests;
  };
  EXPECT_EQ(assignments(a, true).size(), 3u);
  EXPECT_EQ(assignments(a, true), assignments(b, false));
  // Calling front() on an empty vector is undefined, so the test stops here if A wrote nothing.
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a.front().value("event", ""), "login");
  for (const auto& r : b) {
    if (r.value("event", "") == "ABTestEnter") {
      EXPECT_EQ(r["parameters"]["level"], 0);
    }
  }

  const std::string crashReport = Text(folder / "crash_report.log");
  EXPECT_NE(crashReport.find("[Analytics] Starting to process queue"), std::string::npos);

  // Identifiers of the settings asset appear in no file.
  const pluxo::KestroSettings settings = pluxo::KestroSettings::Load();
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".sqlite") continue;
    const std::string text = Text(entry.path());
    EXPECT_EQ(text.find(settings.SocialAppId), std::string::npos) << entry.path();
    EXPECT_EQ(text.find(settings.AttributionKey), std::string::npos) << entry.path();
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, DesktopStartUpTest,
                         ::testing::Values(pluxo::BackgroundWork::Mode::WorkerThread,
                                           pluxo::BackgroundWork::Mode::MainLoop),
                         [](const auto& testInfo) { return testing_support::BackgroundWorkModeName(testInfo.param); });

}  // namespace
