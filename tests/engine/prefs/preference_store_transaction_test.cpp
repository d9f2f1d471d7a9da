// Several keys written together reach the file all at once or not at all.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs/preference_store.hpp"
#include "engine/prefs/prefs.hpp"
#include "faulty_vfs.hpp"
#include "scene_fixture.hpp"

using namespace engine;
using testing_support::LogCapture;

namespace {

class PreferenceTransactionTest : public ::testing::Test {
 protected:
  // The process id and the test's name give each test a folder of its own, so tests run in
  // parallel processes don't delete each other's files. It has to be declared before file, whose
  // initialiser reads it.
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("pluxo-prefs-tx-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::path file = folder / "prefs.sqlite";

  void SetUp() override {
    // Clears what an aborted run with the same process id may have left behind; remove_all accepts
    // a folder that isn't there.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
};

// A purchase: the balance goes down, the skin is unlocked, a long text grows the journal.
const std::vector<PreferenceEntry> Before = {
    {"SavedGemKey", 500}, {"SKIN_UNLOCKED_Galaxy", 0}, {"Note", std::string("before")}};
const std::vector<PreferenceEntry> After = {
    {"SavedGemKey", 200}, {"SKIN_UNLOCKED_Galaxy", 1}, {"Note", std::string(20000, 'x')}};

// An empty optional never equals one that holds a value, so a missing key fails the check just
// like a wrong value. Keys outside the list are not looked at.
bool Holds(PreferenceStore& store, const std::vector<PreferenceEntry>& entries) {
  for (const PreferenceEntry& e : entries)
    if (store.Get(e.key) != std::optional<PreferenceValue>(e.value)) return false;
  return true;
}

TEST_F(PreferenceTransactionTest, EveryEntryIsWrittenAndSurvivesReopening) {
  {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(file));
    ASSERT_TRUE(store.SetAll(Before));
    ASSERT_TRUE(store.SetAll(After));
    EXPECT_TRUE(Holds(store, After));
  }
  // The first store was destroyed at the end of its block, so these values have to come from the
  // file.
  PreferenceStore reopened;
  ASSERT_TRUE(reopened.Open(file));
  EXPECT_TRUE(Holds(reopened, After));
}

TEST_F(PreferenceTransactionTest, AFailureAtAnyWriteLeavesEveryKeyAtItsOldValue) {
  {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(file));
    ASSERT_TRUE(store.SetAll(Before));
  }
  // Let the transaction's file writes run out one later each time, until it gets through.
  int failures = 0;
  bool committed = false;
  // No reset is needed between passes: a failed one must leave Before in the file, which is where
  // the next one starts. The cap of 200 ends the loop if no commit ever succeeds.
  for (int allowed = 0; allowed < 200 && !committed; ++allowed) {
    SCOPED_TRACE("writes allowed: " + std::to_string(allowed));
    // Declared outside the inner block so that it outlives the fault and can be read once writes
    // work again.
    PreferenceStore store;
    {
      // Opening a store file that exists writes nothing.
      FaultyVfs vfs(file, FaultyVfs::Fault::WritesRunOut, allowed);
      ASSERT_TRUE(store.Open(file));
      LogCapture log;
      committed = store.SetAll(After);
      if (!committed) {
        ++failures;
        EXPECT_TRUE(log.Contains("None of the 3 keys was written"));
      }
    }
    // Once the disk takes writes again the open store undoes what the failed commit left.
    EXPECT_TRUE(Holds(store, committed ? After : Before)) << "the open store shows a half purchase";
    // Closed first, so that the next check sees the file through a fresh store.
    store.Close();
    PreferenceStore reopened;
    ASSERT_TRUE(reopened.Open(file));
    EXPECT_TRUE(Holds(reopened, committed ? After : Before)) << "the file holds a half purchase";
    if (!committed) {
      EXPECT_TRUE(reopened.IsIntact());
    }
  }
  EXPECT_TRUE(committed) << "the transaction never got through";
  // If budgets 0, 1 and 2 fail and 3 gets through, failures is 3, the lowest count accepted.
  EXPECT_GT(failures, 2) << "too few failing points were tried";
}

TEST_F(PreferenceTransactionTest, AFullDiskWritesNothing) {
  {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(file));
    ASSERT_TRUE(store.SetAll(Before));
  }
  // Outlives the fault below, because the same object is opened again afterwards.
  PreferenceStore store;
  {
    FaultyVfs vfs(file, FaultyVfs::Fault::DiskFull);
    ASSERT_TRUE(store.Open(file));
    EXPECT_FALSE(store.SetAll(After));
    EXPECT_TRUE(Holds(store, Before));
    store.Close();
  }
  ASSERT_TRUE(store.Open(file));
  EXPECT_TRUE(Holds(store, Before));
  EXPECT_TRUE(store.SetAll(After)) << "the store stays usable once the disk has room";
}

TEST_F(PreferenceTransactionTest, ANaNAmongTheEntriesWritesNone) {
  PreferenceStore store;
  ASSERT_TRUE(store.Open(file));
  ASSERT_TRUE(store.SetAll(Before));
  LogCapture log;
  // The valid entry comes first and differs from the stored 500, so a write made before the NaN is
  // noticed would show up in Holds.
  EXPECT_FALSE(store.SetAll({{"SavedGemKey", 1}, {"Volume", std::nanf("")}}));
  EXPECT_TRUE(log.Contains("Not storing NaN under \"Volume\""));
  EXPECT_TRUE(Holds(store, Before));
}

TEST_F(PreferenceTransactionTest, TheFacadeWritesThroughTheOpenStore) {
  ASSERT_TRUE(Prefs::Open(file));
  ASSERT_TRUE(Prefs::SetAll(After));
  // Closing ends the facade's hold on the file before another store opens it.
  Prefs::Close();
  PreferenceStore reopened;
  ASSERT_TRUE(reopened.Open(file));
  EXPECT_TRUE(Holds(reopened, After));
}

}  // namespace
