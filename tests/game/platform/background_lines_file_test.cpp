/*
 * Checks a file whose lines are appended by callers and written in the background. The tests
 * append first, then wait for the writing through a flush, through the object's destruction or by
 * polling the file, and compare what they read back with what they appended. They also fix what a
 * failed write means for later appends, and that a flush with nothing to write makes no file.
 */
#include "game/platform/background_lines_file.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "scene_fixture.hpp"

namespace fs = std::filesystem;

namespace {

// The folder's name joins the process id and the test's name, so tests running side by side don't
// share files. It is removed before the test as well as after, in case an earlier run left it
// behind. `folder` must stay declared before `file`, which is built from it.
class BackgroundLinesFileTest : public ::testing::Test {
 protected:
  fs::path folder = fs::temp_directory_path() / ("pluxo_background_lines_" + std::to_string(::getpid()) + "_" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::path file = folder / "lines.jsonl";
  void SetUp() override { fs::remove_all(folder); }
  void TearDown() override { fs::remove_all(folder); }

  // A file that doesn't exist yet reads as no lines, which lets the polling test call this before
  // the first write.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

std::vector<std::string> Numbered(int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

// Lines more than the buffer holds at once, so that batches are written while more come.
constexpr int ManyLines = 5000;

TEST_F(BackgroundLinesFileTest, FlushReturnsWithEveryLineWrittenInOrder) {
  pluxo::BackgroundLinesFile lines(file);
  const auto expected = Numbered(ManyLines);
  // Append answers before the line is on disk, so true here doesn't yet prove a write. The
  // comparison after the flush does.
  for (const std::string& line : expected) EXPECT_TRUE(lines.Append(line));
  lines.Flush();
  EXPECT_EQ(Lines(), expected);
  lines.Append("one more");
  lines.Flush();
  EXPECT_EQ(Lines().back(), "one more");
}

TEST_F(BackgroundLinesFileTest, LinesStillWaitingAreWrittenWhenTheFileGoes) {
  {
    // The inner scope ends the object without a flush, so its destructor alone must write out what
    // is still waiting.
    pluxo::BackgroundLinesFile lines(file);
    for (const std::string& line : Numbered(ManyLines)) lines.Append(line);
  }
  EXPECT_EQ(Lines(), Numbered(ManyLines));
}

TEST_F(BackgroundLinesFileTest, LinesFromSeveralThreadsStayWhole) {
  constexpr int Threads = 4, PerThread = 500;
  {
    pluxo::BackgroundLinesFile lines(file);
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
      threads.emplace_back([&lines, t] {
        for (int i = 0; i < PerThread; ++i) lines.Append("thread " + std::to_string(t) + " line " + std::to_string(i));
      });
    for (auto& thread : threads) thread.join();
  }
  const auto written = Lines();
  ASSERT_EQ(written.size(), static_cast<size_t>(Threads * PerThread));
  // Each thread's lines keep their order.
  std::vector<int> next(Threads, 0);
  for (const std::string& line : written) {
    int t = -1, i = -1;
    ASSERT_EQ(std::sscanf(line.c_str(), "thread %d line %d", &t, &i), 2) << line;
    ASSERT_TRUE(t >= 0 && t < Threads) << line;
    EXPECT_EQ(i, next[static_cast<size_t>(t)]++) << line;
  }
}

TEST_F(BackgroundLinesFileTest, AnUnwritableFileLogsOnceAndLaterAppendsSayItFailed) {
  fs::create_directories(folder);
  // A plain file stands where the path needs a folder, so opening the target must fail.
  std::ofstream(folder / "blocker") << "x";
  testing_support::LogCapture log;
  pluxo::BackgroundLinesFile lines(folder / "blocker" / "x.jsonl");
  EXPECT_TRUE(lines.Append("one"));  // nothing has failed yet
  // The flush makes the writer try the first line, so the failure is known by the time the second
  // is appended.
  lines.Flush();
  EXPECT_FALSE(lines.Append("two"));
  lines.Flush();
  EXPECT_EQ(log.Count("[JsonLinesFile] Cannot write"), 1u);
}

// Lines that come while the writer gathers, and one that comes long after, all reach the file
// without a flush.
TEST_F(BackgroundLinesFileTest, LinesReachTheFileWithoutAFlush) {
  pluxo::BackgroundLinesFile lines(file);
  // Polls for at most 500 rounds of 10 ms, about five seconds, and returns the count it then
  // finds, so a stuck writer fails the test instead of hanging it.
  auto waitFor = [&](size_t count) {
    for (int i = 0; i < 500 && Lines().size() < count; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return Lines().size();
  };
  lines.Append("first");
  lines.Append("second");
  EXPECT_EQ(waitFor(2), 2u);
  std::this_thread::sleep_for(pluxo::BackgroundLinesFile::GatherTime * 2);  // the writer is idle again
  lines.Append("third");
  EXPECT_EQ(waitFor(3), 3u);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(BackgroundLinesFileTest, FlushWithNothingAppendedReturnsAtOnce) {
  pluxo::BackgroundLinesFile lines(file);
  lines.Flush();
  EXPECT_FALSE(fs::exists(file));
}

}  // namespace
