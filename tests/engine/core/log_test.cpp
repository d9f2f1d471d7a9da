/*
 * Exercises the static Log through its two outputs, subscribed callbacks and an optional file. The
 * file setting and the subscriptions belong to Log and not to a test, so the fixture detaches the
 * file after each test. The tests also unsubscribe their listeners, or let a listener do it
 * itself, so that no callback outlives the local vectors it captures by reference. File contents
 * are read back after SetFile({}) has detached the file.
 */
#include "engine/core/log.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Pairs text with level so that a whole sequence can be compared at once; the vector comparison
// needs the defaulted operator==.
struct Heard {
  std::string text;
  LogLevel level;
  bool operator==(const Heard&) const = default;
};

std::vector<std::string> ReadLines(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class LogTest : public ::testing::Test {
 protected:
  std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("pluxo_log_test_" + std::to_string(getpid()) + ".log");
  void SetUp() override { std::filesystem::remove(file); }
  void TearDown() override {
    // Detached before the removal, so that Log does not go on writing to a deleted file in the
    // next test.
    Log::SetFile({});
    std::filesystem::remove(file);
  }
};

}  // namespace

TEST_F(LogTest, EachLevelReachesListenersAndTheFileAsOnePlainLine) {
  std::vector<Heard> heard;
  const int id = Log::Subscribe([&](const std::string& text, const std::string&, LogLevel level) {
    heard.push_back({text, level});
  });
  ASSERT_TRUE(Log::SetFile(file));
  Log::Info("first");
  Log::Warning("second");
  Log::Error("third");
  Log::Unsubscribe(id);
  Log::Info("after unsubscribing");
  ASSERT_TRUE(Log::SetFile({}));

  EXPECT_EQ(heard,
            (std::vector<Heard>{{"first", LogLevel::Info}, {"second", LogLevel::Warning}, {"third", LogLevel::Error}}));
  EXPECT_EQ(ReadLines(file), (std::vector<std::string>{"[info] first", "[warning] second", "[error] third",
                                                       "[info] after unsubscribing"}));
}

TEST_F(LogTest, TheFileIsAppendedToAcrossRuns) {
  ASSERT_TRUE(Log::SetFile(file));
  Log::Info("run one");
  // Setting the same path again stands in for a second run: "run one" would be lost if opening
  // truncated the file.
  ASSERT_TRUE(Log::SetFile(file));
  Log::Info("run two");
  Log::SetFile({});
  EXPECT_EQ(ReadLines(file), (std::vector<std::string>{"[info] run one", "[info] run two"}));
}

TEST_F(LogTest, AFileThatCannotBeOpenedIsReportedAndLoggingGoesOn) {
  // SetUp removed the file, so the folders in this path do not exist and opening must fail.
  EXPECT_FALSE(Log::SetFile(file / "no" / "such" / "folder.log"));
  std::vector<std::string> heard;
  const int id = Log::Subscribe([&](const std::string& text, const std::string&, LogLevel) { heard.push_back(text); });
  Log::Info("still heard");
  Log::Unsubscribe(id);
  EXPECT_EQ(heard, (std::vector<std::string>{"still heard"}));
}

TEST_F(LogTest, ListenersMayUnsubscribeOrLogWhileBeingCalled) {
  std::vector<std::string> first, second;
  // Declared before the lambda, which captures it by reference and reads the id only once
  // Subscribe has returned it.
  int firstId = 0;
  firstId = Log::Subscribe([&](const std::string& text, const std::string&, LogLevel) {
    first.push_back(text);
    Log::Unsubscribe(firstId);
    Log::Warning("logged from a listener");  // written, but does not call listeners again
  });
  const int secondId =
      Log::Subscribe([&](const std::string& text, const std::string&, LogLevel) { second.push_back(text); });
  // The first listener removes itself during this call, yet the second must still get "one", and
  // the nested warning must show up in neither list.
  Log::Info("one");
  Log::Info("two");
  Log::Unsubscribe(secondId);
  EXPECT_EQ(first, (std::vector<std::string>{"one"}));
  EXPECT_EQ(second, (std::vector<std::string>{"one", "two"}));
}

TEST_F(LogTest, AThrowingListenerSilencesNeitherTheOthersNorLaterLines) {
  std::vector<std::string> heard;
  const int failing = Log::Subscribe(
      [](const std::string&, const std::string&, LogLevel) { throw std::runtime_error("listener broke"); });
  const int healthy =
      Log::Subscribe([&](const std::string& text, const std::string&, LogLevel) { heard.push_back(text); });
  EXPECT_NO_THROW(Log::Info("first"));
  EXPECT_NO_THROW(Log::Info("second"));
  Log::Unsubscribe(failing);
  Log::Unsubscribe(healthy);
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
}
