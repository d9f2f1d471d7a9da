/*
 * Runs the tool's "ab" command on a data folder of the test's own and then opens the preference
 * store directly to see what was written. Ab supplies the folder and the command name, and Stored
 * reads the entries back. The failure tests block the store, by a lock or by a directory in its
 * place, and expect code 1 with a reason.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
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

class AbCommand : public ::testing::Test {
 protected:
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("pluxo-tool-ab-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // Has to stay below folder, because members are initialised in the order of their declaration.
  std::filesystem::path storeFile = folder / "prefs.sqlite";
  // The folder is removed but not created again, so a test's first command meets a player without
  // any data.
  void SetUp() override { std::filesystem::remove_all(folder); }
  void TearDown() override { std::filesystem::remove_all(folder); }

  RunResult Ab(std::vector<std::string> args) {
    args.insert(args.begin(), {"--data-dir", folder.string(), "ab"});
    return RunTool(args);
  }
  std::vector<PreferenceEntry> Stored() {
    PreferenceStore store;
    EXPECT_TRUE(store.Open(storeFile));
    return store.Entries();
  }
};

// Assignment belongs to the game, which sends the "ABTestEnter" events; the tool only looks.
TEST_F(AbCommand, ShowingTheGroupsOfAFreshPlayerAssignsNothing) {
  const RunResult run = Ab({});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("[Ab] Test name: pb_20190515_gameplay_type1 => Group: ?"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("[Ab] key: fever_enabled,  value: True"), std::string::npos) << run.out;
  EXPECT_TRUE(Stored().empty());
}

TEST_F(AbCommand, SetStoresOnlyTheNamedTest) {
  const RunResult run = Ab({"set", "gameplay_type", "1"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // One entry in total shows that setting a test does not assign the others as well.
  const auto entries = Stored();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].key, "pb_20190515_gameplay_type1");
  EXPECT_EQ(entries[0].value, PreferenceValue(1));
  EXPECT_NE(Ab({}).out.find("[Ab] Test name: pb_20190515_gameplay_type1 => Group: B"), std::string::npos);
}

// Holds the store's write lock, as a second running copy of the game would while it writes.
class WriteLock {
 public:
  explicit WriteLock(const std::filesystem::path& file) {
    EXPECT_EQ(sqlite3_open(file.c_str(), &_db), SQLITE_OK);
    // IMMEDIATE takes SQLite's write lock at once, while a plain BEGIN would wait until the first
    // write and block nobody.
    EXPECT_EQ(sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  ~WriteLock() {
    // Nothing was written, so the rollback just gives the lock back.
    sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(_db);
  }

 private:
  sqlite3* _db = nullptr;
};

TEST_F(AbCommand, SetFailsWithTheStoresReasonWhenTheWriteIsRefused) {
  // Stores 0 first, which creates the file to lock and gives a value that a refused change to 1
  // must leave in place.
  ASSERT_EQ(Ab({"set", "gameplay_type", "0"}).exitCode, 0);
  RunResult run;
  {
    // The inner block releases the lock before Stored() opens the file.
    WriteLock lock(storeFile);
    run = Ab({"set", "gameplay_type", "1"});
  }
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("database is locked"), std::string::npos) << run.err;
  EXPECT_EQ(run.out.find("Kill the game to see the effect"), std::string::npos) << run.out;
  EXPECT_EQ(Stored().at(0).value, PreferenceValue(0));
}

TEST_F(AbCommand, SetFailsWhenTheDataFoldersStoreCannotBeOpened) {
  // Makes prefs.sqlite a directory with something in it, which SQLite cannot open as a database.
  std::filesystem::create_directories(storeFile / "in-the-way");
  const RunResult run = Ab({"set", "gameplay_type", "1"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("could not be opened"), std::string::npos) << run.err;
}

}  // namespace
