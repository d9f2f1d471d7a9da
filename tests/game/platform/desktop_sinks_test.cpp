/*
 * Runs the desktop analytics back-ends, the crash reporter and the size-bounded line file against
 * real files, then reads the lines back. The back-ends start up in the background, so their tests
 * run frames until an answer or a log line appears, and they are repeated for each background
 * mode. The crash reporter and line file are called directly and checked as soon as the calls
 * return. Failures are provoked with real obstacles on disk: a plain file where a folder is
 * needed, or a folder where a file should go.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "background_work_mode.hpp"
#include "game/platform/desktop_analytics_backend_a.hpp"
#include "game/platform/desktop_analytics_backend_b.hpp"
#include "game/platform/desktop_crash_reporter.hpp"
#include "game/platform/main_thread_handover.hpp"
#include "scene_fixture.hpp"

namespace fs = std::filesystem;
using pluxo::AnalyticsParams;
using pluxo::AnalyticsValue;
using pluxo::DependencyStatus;
using testing_support::LogCapture;
using testing_support::SceneTest;

namespace {

class DesktopSinksTest : public SceneTest {
 protected:
  void SetUp() override {
    // The process id and test name keep runs apart. A parameterised test's name ends in a slash
    // and its mode, so each mode gets a subfolder of its own.
    folder = fs::temp_directory_path() / ("pluxo_sinks_" + std::to_string(::getpid()) + "_" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    // Without the handover on this scene, answers posted by a back-end's worker would have no
    // frame to arrive in.
    pluxo::MainThreadHandover::Install(scene);
  }
  void TearDown() override { fs::remove_all(folder); }

  // A line that isn't whole JSON makes parse throw, which fails the test, so reading the records
  // also proves that each line is well formed.
  static std::vector<nlohmann::json> ReadLines(const fs::path& file) {
    std::vector<nlohmann::json> records;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) records.push_back(nlohmann::json::parse(line));
    return records;
  }
  static std::vector<std::string> ReadText(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // Waits (bounded) for a worker to answer, then lets a frame hand the answer over.
  template <class F>
  void WaitFor(F done) {
    // Gives up after 500 rounds of at least 2 ms without failing, so callers check the condition
    // again afterwards.
    for (int i = 0; i < 500 && !done(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      Frames(1);
    }
  }

  fs::path folder;
};

// The analytics back-ends, their background work on worker threads (native) or on the main loop
// (the web's path).
class DesktopSinksWorkTest : public DesktopSinksTest,
                             public ::testing::WithParamInterface<pluxo::BackgroundWork::Mode> {
 protected:
  bool onTheMainLoop() const { return GetParam() == pluxo::BackgroundWork::Mode::MainLoop; }

  // Selected while the fixture is being built, before a test body can create a back-end, so
  // runners that take the default mode get this one.
  testing_support::BackgroundWorkMode mode{GetParam()};
};

TEST_P(DesktopSinksWorkTest, BackEndAChecksInTheBackgroundAndWritesTypedParameters) {
  auto backend = std::make_unique<pluxo::DesktopAnalyticsBackendA>(folder / "sub" / "a.jsonl");
  // -1 means no answer yet, as the wait below looks for a status of zero or more.
  std::atomic<int> status{-1};
  std::atomic<bool> onMainThread{true};
  const auto mainThread = std::this_thread::get_id();
  backend->CheckAndFixDependenciesAsync([&](DependencyStatus s) {
    // Stored before the status. The test waits on the status, so once it sees one, this value is
    // already set.
    onMainThread = std::this_thread::get_id() == mainThread;
    status = static_cast<int>(s);
  });
  WaitFor([&] { return status.load() >= 0; });
  ASSERT_EQ(status.load(), static_cast<int>(DependencyStatus::Available)) << "the missing folder is created";
  EXPECT_EQ(onMainThread.load(), onTheMainLoop()) << "on a worker where there are threads";

  backend->LogEvent("level_start",
                    {{"level", int64_t{3}}, {"name", std::string("x")}, {"ratio", 0.5}, {"n", int32_t{2}}});
  backend->LogEvent("login", {});
  // Read straight after LogEvent with no wait: the events must be on disk when the calls return.
  const auto records = ReadLines(folder / "sub" / "a.jsonl");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]["event"], "level_start");
  const auto& params = records[0]["parameters"];
  ASSERT_EQ(params.size(), 4u);
  // Parameters are written as a list, each with its type's name, so a 64-bit 3 ("long") and a
  // 32-bit 2 ("int") stay distinct though JSON has one kind of integer.
  EXPECT_EQ(params[0], (nlohmann::json{{"name", "level"}, {"type", "long"}, {"value", 3}}));
  EXPECT_EQ(params[1], (nlohmann::json{{"name", "name"}, {"type", "string"}, {"value", "x"}}));
  EXPECT_EQ(params[2], (nlohmann::json{{"name", "ratio"}, {"type", "double"}, {"value", 0.5}}));
  EXPECT_EQ(params[3], (nlohmann::json{{"name", "n"}, {"type", "int"}, {"value", 2}}));
  // An event without parameters still has the field, as an empty list.
  EXPECT_TRUE(records[1]["parameters"].empty());
  EXPECT_TRUE(records[0].contains("time"));
}

TEST_P(DesktopSinksWorkTest, BackEndAReportsMissingDependenciesWhenItCannotWrite) {
  fs::create_directories(folder);
  std::ofstream(folder / "blocker") << "a file, not a folder";
  auto backend = std::make_unique<pluxo::DesktopAnalyticsBackendA>(folder / "blocker" / "a.jsonl");
  std::atomic<int> status{-1};
  backend->CheckAndFixDependenciesAsync([&](DependencyStatus s) { status = static_cast<int>(s); });
  WaitFor([&] { return status.load() >= 0; });
  // The failure arrives as a status through the same callback, so the caller is answered in either
  // case.
  EXPECT_EQ(status.load(), static_cast<int>(DependencyStatus::UnavailableMissing));
}

TEST_P(DesktopSinksWorkTest, BackEndBInitialisesOnTheMainThreadAndWritesDictionaries) {
  auto backend = std::make_shared<pluxo::DesktopAnalyticsBackendB>(folder / "b.jsonl");
  backend->SetAppIds({"secret-app-id-1234"});
  int completions = 0;
  backend->Init([&] { ++completions; });
  // Both callers must be answered by the one initialisation: the wait below ends only when the
  // count reaches two.
  backend->Init([&] { ++completions; });  // a second caller while it is under way
  // No frame has run since Init, and the state changes only on the main thread in a frame, so this
  // holds even if a worker has already finished.
  EXPECT_FALSE(backend->IsInitialized());
  backend->LogAppEvent("TooEarly", std::nullopt, {});
  WaitFor([&] { return completions == 2; });
  ASSERT_TRUE(backend->IsInitialized());
  EXPECT_EQ(completions, 2);

  backend->ActivateApp();
  // An AnalyticsValue without content is written as null under its name, not left out. A missing
  // value to sum, in the next event, leaves out its field altogether.
  backend->LogAppEvent(
      "BonusLevelStart", 1.0f,
      AnalyticsParams{{"level", -1}, {"gem_count", 40}, {"name", std::string("x")}, {"gone", AnalyticsValue{}}});
  backend->LogAppEvent("LevelPassed", std::nullopt, AnalyticsParams{{"level", 2}});
  const auto records = ReadLines(folder / "b.jsonl");
  // Three records for four calls: the activation and the two later events. The early one is not
  // kept for later.
  ASSERT_EQ(records.size(), 3u) << "the event before initialisation is dropped";
  EXPECT_EQ(records[0]["call"], "ActivateApp");
  EXPECT_EQ(records[1]["event"], "BonusLevelStart");
  EXPECT_EQ(records[1]["valueToSum"], 1.0);
  EXPECT_EQ(records[1]["parameters"],
            (nlohmann::json{{"level", -1}, {"gem_count", 40}, {"name", "x"}, {"gone", nullptr}}));
  EXPECT_FALSE(records[2].contains("valueToSum"));

  // Parameters keep their order on the line.
  const auto text = ReadText(folder / "b.jsonl");
  // The raw text is searched because nlohmann::json sorts an object's keys when it parses, which
  // would hide the order on the line.
  EXPECT_LT(text[1].find("\"level\""), text[1].find("\"gem_count\""));
  // The app id given at the start must not appear in any line.
  for (const auto& line : text) EXPECT_EQ(line.find("secret-app-id-1234"), std::string::npos);

  int late = 0;
  backend->Init([&] { ++late; });
  EXPECT_EQ(late, 0) << "even when initialised, the handler runs on the main thread at the frame's end";
  Frames(1);
  EXPECT_EQ(late, 1);
}

TEST_P(DesktopSinksWorkTest, BackEndBStaysUninitialisedWhenItCannotWrite) {
  fs::create_directories(folder);
  std::ofstream(folder / "blocker") << "x";
  auto backend = std::make_shared<pluxo::DesktopAnalyticsBackendB>(folder / "blocker" / "b.jsonl");
  // Capturing starts before Init, so the failure can't be logged unseen.
  LogCapture log;
  int completions = 0;
  backend->Init([&] { ++completions; });
  // The completion handler is not called on failure, so the log line is the only sign to wait for.
  WaitFor([&] { return log.Contains("[AnalyticsBackendB] Initialisation failed"); });
  EXPECT_TRUE(log.Contains("[AnalyticsBackendB] Initialisation failed"));
  EXPECT_FALSE(backend->IsInitialized());
  EXPECT_EQ(completions, 0);
}

TEST_P(DesktopSinksWorkTest, BackEndBGoneBeforeItsWorkerAnswersIsNotTouched) {
  auto backend = std::make_shared<pluxo::DesktopAnalyticsBackendB>(folder / "b.jsonl");
  bool completed = false;
  backend->Init([&] { completed = true; });
  // The frame that follows would deliver the worker's answer. By then the back-end is gone, so the
  // answer must notice that and leave both it and the handler alone.
  backend.reset();  // joins the worker; its answer is still waiting for the frame
  Frames(1);
  EXPECT_FALSE(completed);
}

INSTANTIATE_TEST_SUITE_P(Modes, DesktopSinksWorkTest,
                         ::testing::Values(pluxo::BackgroundWork::Mode::WorkerThread,
                                           pluxo::BackgroundWork::Mode::MainLoop),
                         [](const auto& testInfo) { return testing_support::BackgroundWorkModeName(testInfo.param); });

TEST_F(DesktopSinksTest, CrashReporterAppendsEachTextAsALineAcrossThreads) {
  pluxo::DesktopCrashReporter reporter(folder / "crash_report.log");
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&reporter, t] {
      for (int i = 0; i < 50; ++i) reporter.Log("thread " + std::to_string(t) + " line " + std::to_string(i));
    });
  for (auto& thread : threads) thread.join();
  const auto lines = ReadText(folder / "crash_report.log");
  // Four threads of 50 lines make 200. A torn or merged line would change the count or fail the
  // prefix check below; order between threads is not checked.
  ASSERT_EQ(lines.size(), 200u);
  // rfind with position 0 can match only at the start, so it tests for a prefix.
  for (const auto& line : lines) EXPECT_EQ(line.rfind("thread ", 0), 0u) << line;
}

TEST_F(DesktopSinksTest, UnwritableFileLogsOnceAndKeepsGoing) {
  fs::create_directories(folder);
  std::ofstream(folder / "blocker") << "x";
  pluxo::JsonLinesFile file(folder / "blocker" / "x.jsonl");
  LogCapture log;
  // Unlike the background file, this one writes within the call, so even the first append reports
  // the failure. The second fails as well but adds no log line.
  EXPECT_FALSE(file.AppendText("one"));
  EXPECT_FALSE(file.AppendText("two"));
  EXPECT_EQ(log.Count("[JsonLinesFile] Cannot write"), 1u);
}

// Lines of 9 bytes with their newline, in files of at most 40: four lines a file.
TEST_F(DesktopSinksTest, AFileAboutToPassItsBoundMovesAsideAndTheLatestLinesAreKept) {
  fs::create_directories(folder);
  pluxo::JsonLinesFile file(folder / "records.jsonl", 40);
  EXPECT_EQ(file.OlderPath(), folder / "records.old.jsonl");
  for (int i = 0; i < 11; ++i) ASSERT_TRUE(file.AppendText("line " + std::to_string(100 + i)));
  EXPECT_EQ(ReadText(folder / "records.old.jsonl"),
            (std::vector<std::string>{"line 104", "line 105", "line 106", "line 107"}));
  EXPECT_EQ(ReadText(folder / "records.jsonl"), (std::vector<std::string>{"line 108", "line 109", "line 110"}));
  EXPECT_LE(fs::file_size(folder / "records.jsonl"), 40u);
}

TEST_F(DesktopSinksTest, AFileLeftLargeByAnEarlierRunMovesAsideAtItsFirstLine) {
  fs::create_directories(folder);
  // These 61 bytes were not written through the object, so it must take the size already on disk
  // into account, not just count its own appends.
  std::ofstream(folder / "records.jsonl") << std::string(60, 'x') << '\n';
  pluxo::JsonLinesFile file(folder / "records.jsonl", 40);
  ASSERT_TRUE(file.AppendText("fresh"));
  EXPECT_EQ(ReadText(folder / "records.old.jsonl"), (std::vector<std::string>{std::string(60, 'x')}));
  EXPECT_EQ(ReadText(folder / "records.jsonl"), (std::vector<std::string>{"fresh"}));
}

TEST_F(DesktopSinksTest, ALineLongerThanTheBoundIsStillWrittenWhole) {
  fs::create_directories(folder);
  pluxo::JsonLinesFile file(folder / "records.jsonl", 40);
  const std::string longLine(100, 'y');
  // A line is never split. These 101 bytes go into an empty file although they pass the bound of
  // 40, and the next line then moves that file aside.
  ASSERT_TRUE(file.AppendText(longLine));
  ASSERT_TRUE(file.AppendText("next"));
  EXPECT_EQ(ReadText(folder / "records.old.jsonl"), (std::vector<std::string>{longLine}));
  EXPECT_EQ(ReadText(folder / "records.jsonl"), (std::vector<std::string>{"next"}));
}

TEST_F(DesktopSinksTest, AFileThatCannotMoveAsideLogsOnceAndKeepsItsLines) {
  // A folder that isn't empty sits at the older file's path, and a file can't be renamed over it.
  fs::create_directories(folder / "records.old.jsonl" / "in the way");
  pluxo::JsonLinesFile file(folder / "records.jsonl", 40);
  LogCapture log;
  // Ten lines take 90 bytes. From the fifth on the bound is passed and no move can succeed, yet
  // each append must still return true: keeping lines comes before keeping to the bound.
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(file.AppendText("line " + std::to_string(100 + i)));
  EXPECT_EQ(log.Count("[JsonLinesFile] Cannot move"), 1u);
  EXPECT_EQ(ReadText(folder / "records.jsonl").size(), 10u);
}

}  // namespace
