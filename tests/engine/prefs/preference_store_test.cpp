/*
 * Checks a typed key-value store kept in an SQLite file, from plain round trips to files that
 * cannot be opened, read or written. Tests of persistence write through one store, let it close,
 * then open the same path again to see what reached the disk. A failed open has two outcomes here:
 * a corrupt file is moved aside and a new one started, while other errors leave the file alone and
 * the session runs in memory. FaultyVfs produces the I/O errors, RunSql edits the database without
 * going through the store, and LogCapture collects the messages to be counted.
 */
#include "engine/prefs/preference_store.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/prefs/prefs.hpp"
#include "faulty_vfs.hpp"
#include "scene_fixture.hpp"

using namespace engine;
using testing_support::LogCapture;

namespace {

class PreferenceStoreTest : public ::testing::Test {
 protected:
  // The process id and the test name keep runs and tests that overlap in time out of each other's
  // files.
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("pluxo-prefs-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::path file = folder / "prefs.sqlite";

  void SetUp() override {
    std::filesystem::remove_all(folder);
    // The name of a parameterised test contains a slash, so folder can be nested and its parents
    // have to be made too.
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // Matches by prefix only, whatever follows it. Directory order is unspecified, so callers check
  // the count before they index the result.
  std::vector<std::filesystem::path> MovedAside() const {
    std::vector<std::filesystem::path> found;
    for (auto& entry : std::filesystem::directory_iterator(folder))
      if (entry.path().filename().string().starts_with("prefs.sqlite.broken-")) found.push_back(entry.path());
    return found;
  }
  void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  // A file that cannot be opened reads as an empty string, not as an error.
  std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

struct StoredCase {
  std::string key;
  PreferenceValue value;
};

TEST_F(PreferenceStoreTest, ValuesSurviveReopeningWithTheirTypes) {
  // The length 3 for "a\0b" matters: built from the literal alone, the string would end at the
  // first NUL. The key and value that look like SQL must come back as plain text and leave the
  // table alone.
  const std::vector<StoredCase> cases = {
      {"LevelKey", 12},
      {"Min", INT_MIN},
      {"Max", INT_MAX},
      {"Volume", 0.75f},
      {"Negative", -1234.5f},
      {"CURRENT_HOLE_SKIN", std::string("Galaxy")},
      {"Unicode", std::string("\xC3\xA9t\xC3\xA9 \xE2\x98\x85")},
      {"EmbeddedNul", std::string("a\0b", 3)},
      {"Empty", std::string()},
      {"", 5},
      {"x'); DROP TABLE prefs; --", std::string("'; DELETE FROM prefs; --")},
      {"Long", std::string(100000, 'z')},
  };
  {
    // The end of this scope destroys the store, so the second one reads from the file and not from
    // shared memory.
    PreferenceStore store;
    ASSERT_TRUE(store.Open(file));
    for (auto& c : cases) ASSERT_TRUE(store.Set(c.key, c.value)) << c.key;
  }
  PreferenceStore reopened;
  ASSERT_TRUE(reopened.Open(file));
  for (auto& c : cases) {
    // Get returns the stored value with its type. A typed getter would hide a changed type behind
    // its default.
    auto got = reopened.Get(c.key);
    ASSERT_TRUE(got.has_value()) << c.key;
    EXPECT_EQ(*got, c.value) << c.key;
  }
  // The keys in the table are all different, so an equal count means no record was merged or
  // added.
  EXPECT_EQ(reopened.Entries().size(), cases.size());
}

TEST_F(PreferenceStoreTest, MissingKeysGiveDefaults) {
  PreferenceStore store;
  ASSERT_TRUE(store.Open(file));
  EXPECT_FALSE(store.HasKey("RatedOnce"));
  // The defaults differ from zero and from the empty string, so a getter that ignored its argument
  // would be noticed.
  EXPECT_EQ(store.GetInt("RatedOnce", -1), -1);
  EXPECT_EQ(store.GetFloat("Speed", 2.5f), 2.5f);
  EXPECT_EQ(store.GetString("Skin", "Default"), "Default");
  EXPECT_FALSE(store.Get("RatedOnce").has_value());
}

TEST_F(PreferenceStoreTest, ReadingAnotherTypeLogsOnceAndGivesTheDefault) {
  PreferenceStore store;
  ASSERT_TRUE(store.Open(file));
  store.SetFloat("Speed", 1.5f);
  store.SetString("Name", "Hole");
  store.SetInt("Level", 3);
  {
    LogCapture log;
    // The stored 1.5 is not converted to 1: a read of another type gives the caller's default.
    EXPECT_EQ(store.GetInt("Speed", 7), 7);
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.Contains("\"Speed\""));
  }
  {
    // A new capture starts without lines, so the two reads below account for both messages.
    LogCapture log;
    EXPECT_EQ(store.GetString("Level", "none"), "none");
    EXPECT_EQ(store.GetFloat("Name", -2.0f), -2.0f);
    EXPECT_EQ(log.lines.size(), 2u);
  }
  // The stored values are untouched.
  EXPECT_EQ(store.GetFloat("Speed"), 1.5f);
  EXPECT_EQ(store.GetString("Name"), "Hole");
  EXPECT_EQ(store.GetInt("Level"), 3);
}

TEST_F(PreferenceStoreTest, WritingAnotherTypeReplacesTheValue) {
  PreferenceStore store;
  ASSERT_TRUE(store.Open(file));
  store.SetInt("k", 4);
  // A key has one record whatever its type, so this replaces the integer instead of adding a
  // second entry.
  store.SetString("k", "four");
  EXPECT_EQ(store.GetString("k"), "four");
  EXPECT_EQ(store.Entries().size(), 1u);
}

TEST_F(PreferenceStoreTest, DeletesArePersisted) {
  {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(file));
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.SetInt("c", 3);
    EXPECT_TRUE(store.DeleteKey("b"));
    // Deleting a key that does not exist counts as success.
    EXPECT_TRUE(store.DeleteKey("not there"));
  }
  {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_TRUE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_TRUE(store.DeleteAll());
  }
  // A third store shows that DeleteAll reached the file and not just the store that ran it.
  PreferenceStore store;
  ASSERT_TRUE(store.Open(file));
  EXPECT_TRUE(store.Entries().empty());
}

TEST_F(PreferenceStoreTest, NaNIsRefusedAndTheOldValueStays) {
  PreferenceStore store;
  ASSERT_TRUE(store.Open(file));
  store.SetFloat("f", 3.0f);
  LogCapture log;
  // SQLite turns a bound NaN into NULL, which could not be read back as a float. The store returns
  // false before the old 3.0 is lost.
  EXPECT_FALSE(store.SetFloat("f", std::numeric_limits<float>::quiet_NaN()));
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(store.GetFloat("f"), 3.0f);
}

TEST_F(PreferenceStoreTest, EntriesAreSortedByKey) {
  PreferenceStore store;
  // No Open here: a new store already works in memory. The keys go in out of order, so insertion
  // order cannot pass for sorting.
  for (const char* key : {"b", "c", "a"}) store.SetInt(key, 1);
  auto entries = store.Entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].key, "a");
  EXPECT_EQ(entries[2].key, "c");
  EXPECT_EQ(entries[0].type(), PreferenceType::Int);
}

// Returns the bytes of a healthy store and removes the scratch file. The values alone take 400 *
// 200 = 80000 bytes, so the file spans many pages. It uses EXPECT because gtest's ASSERT macros
// need a function that returns void.
std::string ValidStoreBytes(const std::filesystem::path& scratch) {
  {
    PreferenceStore store;
    EXPECT_TRUE(store.Open(scratch));
    for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(200, 'v'));
  }
  std::ifstream in(scratch, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), {}};
  std::filesystem::remove(scratch);
  return bytes;
}

TEST_F(PreferenceStoreTest, UnusableFilesAreMovedAsideAndAnEmptyStoreStarts) {
  const std::string valid = ValidStoreBytes(folder / "scratch.sqlite");
  ASSERT_GT(valid.size(), 8192u);
  std::string damagedPages = valid;
  // Overwrites bytes 4096, 4103, 4110 and so on. The first 4096 bytes stay intact, SQLite header
  // included, so the file still looks like a database and the damage lies further in.
  for (size_t i = 4096; i < damagedPages.size(); i += 7) damagedPages[i] = static_cast<char>(0xA5);
  struct Case {
    const char* what;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"not a database", std::string(5000, 'x')},
      {"damaged pages", damagedPages},
      {"truncated", valid.substr(0, valid.size() / 2)},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts in an empty folder, otherwise files moved aside by earlier cases would be
    // counted too.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    WriteFile(file, c.bytes);
    LogCapture log;
    PreferenceStore store;
    // False means that the existing file was not taken over. The store itself is usable
    // afterwards, as the writes below show.
    EXPECT_FALSE(store.Open(file));
    EXPECT_TRUE(log.Contains("moved it to")) << (log.lines.empty() ? "" : log.lines.front());
    auto aside = MovedAside();
    ASSERT_EQ(aside.size(), 1u);
    // Moving aside must preserve the damaged file byte for byte.
    EXPECT_EQ(ReadFile(aside[0]), c.bytes);
    // The fresh store is a real file store.
    EXPECT_TRUE(store.Entries().empty());
    EXPECT_TRUE(store.SetInt("LevelKey", 2));
    // Opened while the first store is still open, so the write must already be in the file without
    // waiting for a close.
    PreferenceStore reopened;
    EXPECT_TRUE(reopened.Open(file));
    EXPECT_EQ(reopened.GetInt("LevelKey"), 2);
  }
}

// The player's progress in a store file, and the file's bytes.
std::string WriteProgress(const std::filesystem::path& file) {
  {
    PreferenceStore store;
    EXPECT_TRUE(store.Open(file));
    store.SetInt("LevelKey", 7);
    store.SetString("CURRENT_HOLE_SKIN", "Galaxy");
  }
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// One way for the file to fail and what the store can still get from it.
struct KeptFileCase {
  const char* name;
  FaultyVfs::Fault fault;
  bool readable;  // the progress can still be read from the file
};

// The base fixture is already a ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class KeptStoreFileTest : public PreferenceStoreTest, public ::testing::WithParamInterface<KeptFileCase> {};

TEST_P(KeptStoreFileTest, AnErrorThatIsNotCorruptionKeepsTheFileAndRunsInMemory) {
  const std::string bytes = WriteProgress(file);
  {
    // Declared before the store and so destroyed after it: the fault stays in force until the
    // store has closed.
    FaultyVfs vfs(file, GetParam().fault);
    LogCapture log;
    PreferenceStore store;
    EXPECT_FALSE(store.Open(file));
    // An empty path is how a store shows that it is not backed by a file.
    EXPECT_TRUE(store.path().empty());
    EXPECT_EQ(log.Count("kept in memory"), 1u) << (log.lines.empty() ? "" : log.lines.front());
    EXPECT_FALSE(log.Contains("moved it to"));
    // With a readable file the progress is carried into memory, so LevelKey gives 7. Otherwise the
    // session starts empty and the default -1 comes back.
    EXPECT_EQ(store.GetInt("LevelKey", -1), GetParam().readable ? 7 : -1);
    EXPECT_EQ(store.GetString("CURRENT_HOLE_SKIN"), GetParam().readable ? "Galaxy" : "");
    // The session goes on in memory and never writes over the file.
    EXPECT_TRUE(store.SetInt("LevelKey", 8));
    EXPECT_EQ(store.GetInt("LevelKey"), 8);
  }
  EXPECT_TRUE(MovedAside().empty());
  // The 8 set above stayed in memory: the bytes are unchanged, and a later store without the fault
  // reads 7 again.
  EXPECT_EQ(ReadFile(file), bytes);
  PreferenceStore later;
  ASSERT_TRUE(later.Open(file));
  EXPECT_EQ(later.GetInt("LevelKey"), 7);
}

INSTANTIATE_TEST_SUITE_P(Faults, KeptStoreFileTest,
                         ::testing::Values(KeptFileCase{"PermissionDenied", FaultyVfs::Fault::OpenRefused, false},
                                           KeptFileCase{"ReadOnlyFile", FaultyVfs::Fault::WriteProtected, true},
                                           KeptFileCase{"ReadError", FaultyVfs::Fault::ReadFails, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(PreferenceStoreTest, AFullDiskRefusesTheWriteAndKeepsTheStore) {
  // The file has to hold progress before the fault begins, since nothing could be written
  // afterwards.
  WriteProgress(file);
  PreferenceStore store;
  {
    FaultyVfs vfs(file, FaultyVfs::Fault::DiskFull);
    // A full disk does not stop the open, so the store stays on its file and only the write below
    // is refused.
    ASSERT_TRUE(store.Open(file));
    LogCapture log;
    EXPECT_FALSE(store.SetInt("LevelKey", 8));
    EXPECT_TRUE(log.Contains("Cannot write \"LevelKey\""));
    EXPECT_EQ(store.GetInt("LevelKey"), 7);
    // The store outlives this block, so it is closed by hand while the VFS it was opened under
    // still exists.
    store.Close();
  }
  EXPECT_TRUE(MovedAside().empty());
  // The same object can be opened again after Close, and writes succeed once there is room.
  ASSERT_TRUE(store.Open(file));
  EXPECT_EQ(store.GetInt("LevelKey"), 7);
  EXPECT_TRUE(store.SetInt("LevelKey", 8));
}

TEST_F(PreferenceStoreTest, AFolderWhereTheFileShouldBeIsLeftAlone) {
  // The inner folder keeps the directory from being empty, so its survival shows that nothing was
  // cleared away.
  std::filesystem::create_directories(file / "inside");
  LogCapture log;
  PreferenceStore store;
  EXPECT_FALSE(store.Open(file));
  EXPECT_EQ(log.Count("kept in memory"), 1u);
  EXPECT_TRUE(std::filesystem::is_directory(file / "inside"));
  EXPECT_TRUE(MovedAside().empty());
  EXPECT_TRUE(store.SetInt("LevelKey", 1));
}

// Runs SQL on a database file directly, as another program would.
void RunSql(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  // A failed ASSERT leaves only this helper, and the calling test goes on.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  // The message is allocated by SQLite and must be released by it. It stays null on success, which
  // sqlite3_free accepts.
  sqlite3_free(error);
  sqlite3_close(db);
}

// Not corrupt, only not ours (or a later version's): it is kept as it is.
TEST_F(PreferenceStoreTest, ADatabaseWithAnotherLayoutIsKeptAndTheGameRunsOnDefaults) {
  // The table has the expected name but a single column, so finding a table called prefs is not
  // enough to accept the file.
  RunSql(file, "CREATE TABLE prefs (k TEXT); INSERT INTO prefs VALUES ('x');");
  const std::string bytes = ReadFile(file);
  LogCapture log;
  PreferenceStore store;
  EXPECT_FALSE(store.Open(file));
  EXPECT_TRUE(log.Contains("unexpected table layout"));
  EXPECT_TRUE(MovedAside().empty());
  EXPECT_TRUE(store.SetInt("a", 1));
  EXPECT_EQ(store.GetInt("a"), 1);
  EXPECT_EQ(ReadFile(file), bytes);
}

TEST_F(PreferenceStoreTest, AMalformedRecordReadsAsTheDefaultWithALogLine) {
  {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(file));
    store.SetInt("good", 1);
  }
  // The columns are key, type and value, with 0 for integers and 1 for floats. The first row has a
  // type the store does not know, the second has text where an integer belongs.
  RunSql(file,
         "INSERT INTO prefs VALUES ('badType', 9, 1);"
         "INSERT INTO prefs VALUES ('badValue', 0, 'not a number');");
  PreferenceStore store;
  ASSERT_TRUE(store.Open(file));
  LogCapture log;
  EXPECT_EQ(store.GetInt("badType", -5), -5);
  EXPECT_EQ(store.GetInt("badValue", -6), -6);
  EXPECT_EQ(log.lines.size(), 2u);
  // The listing leaves out both malformed rows, although they are still in the table.
  auto entries = store.Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].key, "good");
  // Writing the key again repairs it.
  EXPECT_TRUE(store.SetInt("badType", 3));
  EXPECT_EQ(store.GetInt("badType"), 3);
}

TEST_F(PreferenceStoreTest, AStoredNumberOutsideItsTypesRangeReadsAsTheDefaultWithALogLine) {
  {
    PreferenceStore store;
    // Opening creates the table, which the inserts below need.
    ASSERT_TRUE(store.Open(file));
  }
  // Written by another program: SQLite keeps 64-bit integers and doubles.
  RunSql(file,
         "INSERT INTO prefs VALUES ('aboveInt', 0, 4294967297);"
         "INSERT INTO prefs VALUES ('belowInt', 0, -2147483649);"
         "INSERT INTO prefs VALUES ('aboveFloat', 1, 1e300);"
         "INSERT INTO prefs VALUES ('belowFloat', 1, -1e300);"
         "INSERT INTO prefs VALUES ('intMax', 0, 2147483647);"
         "INSERT INTO prefs VALUES ('intMin', 0, -2147483648);"
         "INSERT INTO prefs VALUES ('floatMax', 1, 3.4028234663852886e38);"
         "INSERT INTO prefs VALUES ('wholeFloat', 1, 16777216);");
  PreferenceStore store;
  ASSERT_TRUE(store.Open(file));
  struct Case {
    const char* key;
    std::optional<PreferenceValue> value;  // nothing: out of range
  };
  // 4294967297 is 2^32 + 1 and would become 1 if cut to 32 bits; -2147483649 is one below INT_MIN.
  // The limits themselves must still be accepted. The literal 16777216 is a whole number under the
  // float type and has to read as a float.
  const std::vector<Case> cases = {
      {"aboveInt", std::nullopt},
      {"belowInt", std::nullopt},
      {"aboveFloat", std::nullopt},
      {"belowFloat", std::nullopt},
      {"intMax", INT_MAX},
      {"intMin", INT_MIN},
      {"floatMax", std::numeric_limits<float>::max()},
      {"wholeFloat", 16777216.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    LogCapture log;
    EXPECT_EQ(store.Get(c.key), c.value);
    if (c.value) {
      EXPECT_TRUE(log.lines.empty());
    } else {
      EXPECT_EQ(log.lines.size(), 1u);
      EXPECT_TRUE(log.Contains(std::string("\"") + c.key + "\"")) << (log.lines.empty() ? "" : log.lines[0]);
    }
  }
  EXPECT_EQ(store.GetInt("aboveInt", -7), -7);
  EXPECT_EQ(store.GetFloat("aboveFloat", 2.5f), 2.5f);
  // Eight rows were inserted and four are out of range, which leaves four.
  EXPECT_EQ(store.Entries().size(), 4u) << "out-of-range records are left out of the listing";
}

TEST_F(PreferenceStoreTest, InfinityIsStoredAndReadBackAsItself) {
  PreferenceStore store;
  ASSERT_TRUE(store.Open(file));
  // Infinity lies beyond the largest float, yet it is a float value of its own and must pass the
  // range check that turns 1e300 away.
  for (float value : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()}) {
    ASSERT_TRUE(store.SetFloat("f", value));
    EXPECT_EQ(store.GetFloat("f"), value);
  }
}

TEST_F(PreferenceStoreTest, AnEmptyFileIsAnEmptyStore) {
  // SQLite treats a file of zero bytes as a new, empty database, so this is not a corrupt file to
  // be moved aside.
  WriteFile(file, "");
  PreferenceStore store;
  EXPECT_TRUE(store.Open(file));
  EXPECT_TRUE(MovedAside().empty());
  EXPECT_TRUE(store.SetInt("a", 1));
}

TEST_F(PreferenceStoreTest, AFolderThatCannotHoldTheFileFallsBackToMemory) {
  LogCapture log;
  PreferenceStore store;
  // The parent folder does not exist and Open does not create it.
  EXPECT_FALSE(store.Open(folder / "missing" / "prefs.sqlite"));
  EXPECT_EQ(log.Count("kept in memory"), 1u);
  EXPECT_TRUE(store.path().empty());
  EXPECT_TRUE(store.SetInt("a", 9));
  EXPECT_EQ(store.GetInt("a"), 9);
}

TEST_F(PreferenceStoreTest, FacadeWorksInMemoryBeforeOpenAndOnTheFileAfter) {
  // Prefs is static and shared by the whole process, so this drops whatever an earlier test left
  // open.
  Prefs::Close();
  Prefs::SetInt("LevelKey", 4);
  EXPECT_EQ(Prefs::GetInt("LevelKey"), 4);
  ASSERT_TRUE(Prefs::Open(file));
  // Values set before Open are not carried into the file.
  EXPECT_FALSE(Prefs::HasKey("LevelKey"));
  Prefs::SetInt("LevelKey", 5);
  Prefs::SetFloat("Speed", 2.0f);
  Prefs::SetString("Skin", "Moon");
  Prefs::DeleteKey("Speed");
  Prefs::Close();
  // Close also leaves the facade empty: the 5 is in the file, not in the memory store that takes
  // over.
  EXPECT_FALSE(Prefs::HasKey("LevelKey"));
  ASSERT_TRUE(Prefs::Open(file));
  EXPECT_EQ(Prefs::GetInt("LevelKey"), 5);
  EXPECT_EQ(Prefs::GetString("Skin"), "Moon");
  EXPECT_FALSE(Prefs::HasKey("Speed"));
  Prefs::DeleteAll();
  EXPECT_FALSE(Prefs::HasKey("Skin"));
  // Lets go of the file before TearDown removes its folder.
  Prefs::Close();
}

}  // namespace
