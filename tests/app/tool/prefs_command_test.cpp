/*
 * Drives the prefs command through the built program, then reads the database directly, so that
 * what is stored is checked apart from what the tool prints. Prefs points --data-dir at the test's
 * folder, and Stored opens prefs.sqlite in that same folder once the run is over. Code 2 marks a
 * malformed line or a value that does not fit, and code 1 a key that is not there.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs/preference_store.hpp"
#include "run_tool.hpp"

using namespace engine;
using tool_testing::RunResult;
using tool_testing::RunTool;

namespace {

class PrefsCommand : public ::testing::Test {
 protected:
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("pluxo-tool-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override { std::filesystem::remove_all(folder); }
  void TearDown() override { std::filesystem::remove_all(folder); }

  RunResult Prefs(std::vector<std::string> args) {
    args.insert(args.begin(), {"--data-dir", folder.string(), "prefs"});
    return RunTool(args);
  }
  // Opens a new store for the lookup, so the value comes from the file and not from state kept by
  // an earlier check. An empty optional means the key is not stored; a failed open is reported but
  // does not end the test.
  std::optional<PreferenceValue> Stored(const std::string& key) {
    PreferenceStore store;
    EXPECT_TRUE(store.Open(folder / "prefs.sqlite"));
    return store.Get(key);
  }
};

TEST_F(PrefsCommand, SetStoresTypedValuesThatListAndGetShow) {
  struct Case {
    std::vector<std::string> args;
    std::string key;
    PreferenceValue expected;
  };
  // Without a flag the type follows the text: 7 becomes an int, 0.25 a float and Moon a string. A
  // flag overrides that, so 12 with --text is the string 12 and 3 with --float is 3.0, and it may
  // stand before or after the key. The last key contains SQL and must be stored as a plain name,
  // leaving the other rows for the list below.
  const std::vector<Case> cases = {
      {{"set", "LevelKey", "7"}, "LevelKey", 7},
      {{"set", "Volume", "0.25"}, "Volume", 0.25f},
      {{"set", "CURRENT_BALL_SKIN", "Moon"}, "CURRENT_BALL_SKIN", std::string("Moon")},
      {{"set", "Code", "12", "--text"}, "Code", std::string("12")},
      {{"set", "--float", "Ratio", "3"}, "Ratio", 3.0f},
      {{"set", "x'); DROP TABLE prefs; --", "1"}, "x'); DROP TABLE prefs; --", 1},
  };
  for (auto& c : cases) {
    auto run = Prefs(c.args);
    EXPECT_EQ(run.exitCode, 0) << c.key;
    EXPECT_EQ(Stored(c.key), c.expected) << c.key;
  }
  auto list = Prefs({"list"});
  EXPECT_EQ(list.exitCode, 0);
  EXPECT_NE(list.out.find("LevelKey\tint\t7\n"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("Volume\tfloat\t0.25\n"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("Code\ttext\t12\n"), std::string::npos) << list.out;
  auto get = Prefs({"get", "CURRENT_BALL_SKIN"});
  EXPECT_EQ(get.exitCode, 0);
  EXPECT_EQ(get.out, "Moon\n");
  EXPECT_TRUE(std::filesystem::exists(folder / "pluxo.log"));
}

TEST_F(PrefsCommand, AValueThatDoesNotFitTheKeysTypeChangesNothing) {
  ASSERT_EQ(Prefs({"set", "LevelKey", "4"}).exitCode, 0);
  // LevelKey already holds an int, so a value without a flag must be one too: four is no number,
  // and 99999999999 is above the int limit of 2147483647.
  EXPECT_EQ(Prefs({"set", "LevelKey", "four"}).exitCode, 2);
  EXPECT_EQ(Prefs({"set", "LevelKey", "99999999999"}).exitCode, 2);
  EXPECT_EQ(Prefs({"set", "Other", "1.5x", "--float"}).exitCode, 2);
  EXPECT_EQ(Stored("LevelKey"), PreferenceValue(4));
  EXPECT_FALSE(Stored("Other").has_value());
  // A flag changes the type on purpose.
  EXPECT_EQ(Prefs({"set", "LevelKey", "four", "--text"}).exitCode, 0);
  EXPECT_EQ(Stored("LevelKey"), PreferenceValue(std::string("four")));
}

TEST_F(PrefsCommand, DeleteRemovesAKeyAndMissingKeysFail) {
  ASSERT_EQ(Prefs({"set", "RatedOnce", "1"}).exitCode, 0);
  EXPECT_EQ(Prefs({"delete", "RatedOnce"}).exitCode, 0);
  EXPECT_FALSE(Stored("RatedOnce").has_value());
  EXPECT_EQ(Prefs({"delete", "RatedOnce"}).exitCode, 1);
  EXPECT_EQ(Prefs({"get", "RatedOnce"}).exitCode, 1);
}

TEST_F(PrefsCommand, MalformedCommandsAreUsageErrors) {
  for (std::vector<std::string> args :
       {std::vector<std::string>{}, {"get"}, {"set", "k"}, {"set", "k", "v", "w"}, {"delete"}, {"list", "x"}, {"drop"}})
    EXPECT_EQ(Prefs(args).exitCode, 2) << ::testing::PrintToString(args);
  // Calls RunTool directly, because Prefs would supply the folder that this line has to lack.
  EXPECT_EQ(RunTool({"prefs", "list", "--data-dir"}).exitCode, 2);
}

TEST_F(PrefsCommand, TheEnvironmentChoosesTheFolderWithoutAFlag) {
  auto run = RunTool({"prefs", "set", "LevelKey", "3"}, folder.string());
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(Stored("LevelKey"), PreferenceValue(3));
}

}  // namespace
