/*
 * Runs StorageSaver against a folder in memory to check when it starts a save and what it does
 * with the answer. The tests play everything around the saver: they pass the time in seconds to
 * Tick, SaveNow and Finished, change files in FakeStorage, and act out the save with Copy.
 * StartSave only counts, so a save stays running until the test calls Finished. File times come
 * from a separate millisecond clock that moves only when a test advances it, which lets two writes
 * share one time.
 */
#include "engine/platform/storage_saver.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "scene_fixture.hpp"

using namespace engine;
using testing_support::LogCapture;

namespace {

// Equality covers content and time, so a copy equal to the files also has nothing left to take.
// GoogleTest finds PrintTo by its name and uses it when a comparison fails.
struct File {
  std::string content;
  double time = 0;  // milliseconds
  bool operator==(const File&) const = default;
  friend void PrintTo(const File& file, std::ostream* out) { *out << '"' << file.content << "\" at " << file.time; }
};

// A folder in memory with file times in whole milliseconds, and a copy of it that, like the
// browser's, takes a file only when its time differs from the one the copy holds.
class FakeStorage : public StorageSaver::Storage {
 public:
  explicit FakeStorage(const std::map<std::string, File>& start) : files(start), copy(start) {}

  // Sums up the folder by path, size and time, without the content: "old" written at 900 gives
  // "keep.txt:3:900.000000". A rewrite of the same size therefore shows only through its time.
  std::string Look() override {
    std::string summary;
    for (const auto& [path, file] : files)
      summary += path + ":" + std::to_string(file.content.size()) + ":" + std::to_string(file.time) + "\n";
    return summary;
  }
  void StartSave() override { ++starts; }
  double FileClock() override { return clock; }
  // Adds a millisecond to each file written at or after `since`, so that its time differs from the
  // copy's and the next Copy takes it. The bound is inclusive because a write in that very
  // millisecond counts too.
  bool MoveOnFilesWrittenSince(double since) override {
    bool moved = false;
    for (auto& [path, file] : files)
      if (file.time >= since) {
        file.time += 1;
        moved = true;
      }
    return moved;
  }

  void Write(const std::string& path, const std::string& content) { files[path] = {content, clock}; }
  // What a running save does: copies the files whose times differ, drops the ones gone.
  void Copy() {
    std::erase_if(copy, [&](const auto& entry) { return !files.contains(entry.first); });
    for (const auto& [path, file] : files)
      if (!copy.contains(path) || copy[path].time != file.time) copy[path] = file;
  }

  std::map<std::string, File> files;
  std::map<std::string, File> copy;
  double clock = 1000;
  int starts = 0;
};

// In seconds: the least gap between saves, then the wait before a failed save is tried again. The
// times passed in the tests below are chosen around these two values.
constexpr StorageSaver::Timing Timing{0.25, 5.0};

// Starts from a folder that was just loaded from its copy.
struct Loaded {
  explicit Loaded(const std::map<std::string, File>& start) : storage(start) {}
  // Members are built in the order they are declared, so the storage has to stand before the saver
  // that is given it.
  FakeStorage storage;
  StorageSaver saver{"the data folder", storage, Timing};
};

TEST(StorageSaverTest, AnUnchangedFolderIsNeverSaved) {
  Loaded loaded({{"prefs.sqlite", {"level 3", 900}}});
  // Ten seconds go well past both the gap and the retry time, so a save started by the passing of
  // time alone would show.
  for (double t = 0; t < 10; t += 0.1) loaded.saver.Tick(t);
  EXPECT_EQ(loaded.storage.starts, 0);
  EXPECT_TRUE(loaded.saver.idle());
}

TEST(StorageSaverTest, EveryKindOfChangeIsSavedAtTheNextTick) {
  // The files start at time 900 while the clock stands at 1000, so a write changes the time even
  // where the size stays 3, as from "old" to "new".
  const std::vector<std::pair<const char*, std::function<void(FakeStorage&)>>> changes = {
      {"a new file", [](FakeStorage& s) { s.Write("new.txt", "x"); }},
      {"a longer file", [](FakeStorage& s) { s.Write("keep.txt", "longer"); }},
      {"a rewrite of the same size", [](FakeStorage& s) { s.Write("keep.txt", "new"); }},
      {"a removed file", [](FakeStorage& s) { s.files.erase("keep.txt"); }},
      {"a file renamed over another",
       [](FakeStorage& s) {
         s.Write("keep.txt.tmp", "replaced");
         // Copying the whole File carries the time along, as a rename does.
         s.files["keep.txt"] = s.files["keep.txt.tmp"];
         s.files.erase("keep.txt.tmp");
       }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    Loaded loaded({{"keep.txt", {"old", 900}}});
    loaded.saver.Tick(0);
    change(loaded.storage);
    EXPECT_EQ(loaded.storage.starts, 0);
    loaded.storage.clock += 5;
    loaded.saver.Tick(1);
    ASSERT_EQ(loaded.storage.starts, 1);
    loaded.storage.clock += 5;
    loaded.storage.Copy();
    loaded.saver.Finished(1.1, true, "");
    loaded.saver.Tick(2);
    EXPECT_EQ(loaded.storage.starts, 1) << "saved again without a change";
    EXPECT_TRUE(loaded.saver.idle());
    EXPECT_EQ(loaded.storage.copy, loaded.storage.files);
  }
}

TEST(StorageSaverTest, SavesStartNoCloserThanTheGapAndOneAtATime) {
  Loaded loaded({});
  FakeStorage& storage = loaded.storage;
  StorageSaver& saver = loaded.saver;
  storage.Write("a.txt", "1");
  saver.Tick(10.0);
  ASSERT_EQ(storage.starts, 1);
  storage.clock += 50;
  saver.Finished(10.05, true, "");
  storage.Write("a.txt", "22");
  saver.Tick(10.1);
  saver.Tick(10.2);
  EXPECT_EQ(storage.starts, 1) << "started within the gap";
  EXPECT_FALSE(saver.idle());
  // The first save started at 10.0, so 10.2 is still within the gap of 0.25 and 10.3 is past it.
  saver.Tick(10.3);
  ASSERT_EQ(storage.starts, 2);
  storage.clock += 50;
  storage.Write("a.txt", "333");
  saver.Tick(11.0);
  saver.Tick(12.0);
  EXPECT_EQ(storage.starts, 2) << "a second save started while one runs";
  saver.Finished(12.1, true, "");
  // This is only 0.1 s after the last save finished but 1.9 s after it started at 10.3: the gap
  // runs from start to start.
  saver.Tick(12.2);
  EXPECT_EQ(storage.starts, 3);
}

TEST(StorageSaverTest, AFileWrittenAgainInTheMillisecondTheSaveReadItIsSavedAgain) {
  Loaded loaded({{"other.json", {"{}", 10}}});
  FakeStorage& storage = loaded.storage;
  storage.Write("prefs.sqlite", "level 1");
  loaded.saver.Tick(0);
  ASSERT_EQ(storage.starts, 1);
  storage.clock += 3;
  storage.Write("prefs.sqlite", "level 2");
  storage.Copy();
  storage.Write("prefs.sqlite", "level 3");  // the same millisecond as the copy's read
  // The file and its copy now both have 7 bytes and the time 1003, so neither the summary nor Copy
  // can tell "level 2" from "level 3". The saver has to move the file on to 1004 for the second
  // save to take it.
  loaded.saver.Finished(0.1, true, "");
  // The second save thus starts at 1103, later than the file's time of 1004, so the file does not
  // count as written during that save.
  storage.clock += 100;
  loaded.saver.Tick(1);
  ASSERT_EQ(storage.starts, 2);
  storage.Copy();
  loaded.saver.Finished(1.1, true, "");
  EXPECT_EQ(storage.copy["prefs.sqlite"].content, "level 3");
  EXPECT_EQ(storage.copy, storage.files);
  for (double t = 2; t < 4; t += 0.1) loaded.saver.Tick(t);
  EXPECT_EQ(storage.starts, 2) << "a file not written during a save was moved on again";
}

TEST(StorageSaverTest, AFailedSaveIsLoggedOnceAndTriedAgainLater) {
  LogCapture log;
  Loaded loaded({});
  FakeStorage& storage = loaded.storage;
  StorageSaver& saver = loaded.saver;
  storage.Write("a.txt", "1");
  saver.Tick(0);
  // Each round fails the running save and ends by starting the next: the first fails at 0.1, is
  // left alone at 5.0 and is tried again at 5.1. A fourth save is running when the loop ends.
  for (int failure = 0; failure < 3; ++failure) {
    ASSERT_EQ(storage.starts, failure + 1);
    const double failedAt = 0.1 + failure * 10.0;
    saver.Finished(failedAt, false, "QuotaExceededError");
    saver.Tick(failedAt + 4.9);
    EXPECT_EQ(storage.starts, failure + 1) << "tried again before the retry time";
    storage.clock += 1000;
    saver.Tick(failedAt + 5.0);
  }
  EXPECT_EQ(log.Count("QuotaExceededError"), 1u);
  storage.clock += 100;
  storage.Copy();
  saver.Finished(30.2, true, "");
  EXPECT_EQ(log.Count("works again"), 1u);
  EXPECT_TRUE(saver.idle());
  EXPECT_EQ(storage.copy, storage.files);
  // After a success a new failure is news again.
  storage.Write("a.txt", "22");
  saver.Tick(31);
  saver.Finished(31.1, false, "QuotaExceededError");
  EXPECT_EQ(log.Count("QuotaExceededError"), 2u);
}

TEST(StorageSaverTest, SaveNowSkipsTheGapAndFollowsARunningSave) {
  Loaded loaded({});
  FakeStorage& storage = loaded.storage;
  StorageSaver& saver = loaded.saver;
  saver.SaveNow(0);
  EXPECT_EQ(storage.starts, 0) << "saved an unchanged folder";
  storage.Write("a.txt", "1");
  saver.Tick(1.0);
  storage.clock += 10;
  saver.Finished(1.01, true, "");
  storage.Write("a.txt", "22");
  saver.SaveNow(1.02);
  ASSERT_EQ(storage.starts, 2) << "waited for the gap";
  storage.clock += 10;
  storage.Write("a.txt", "333");
  saver.SaveNow(1.03);
  EXPECT_EQ(storage.starts, 2);
  // The request made during the running save is remembered, so Finished itself starts the next
  // save, without a Tick and without the gap.
  saver.Finished(1.04, true, "");
  EXPECT_EQ(storage.starts, 3) << "the change asked to be saved now waited";
}

TEST(StorageSaverTest, AnAnswerWhileNoSaveRunsIsIgnored) {
  LogCapture log;
  Loaded loaded({});
  // Even a failure must leave no trace here: no log line, and no retry at the next tick.
  loaded.saver.Finished(0, false, "late");
  EXPECT_TRUE(loaded.saver.idle());
  EXPECT_FALSE(log.Contains("late"));
  loaded.saver.Tick(1);
  EXPECT_EQ(loaded.storage.starts, 0);
}

}  // namespace
