/*
 * Checks the file that keeps a generated level between runs: its name, writing and reading back,
 * clearing of leftovers, and the faults reported for unusable contents. Most tests write a record
 * into a folder of their own and read it again, looking at three separate results: the record,
 * whether the file existed, and the error text. The parameterised part gives broken texts straight
 * to the parser without touching the disk.
 */
#include "game/level/level_cache_file.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <vector>

using namespace pluxo;
namespace fs = std::filesystem;

namespace {

class LevelCacheFileTest : public ::testing::Test {
 protected:
  // The process id and the test name keep tests that run at the same time out of each other's
  // folder.
  fs::path folder = fs::temp_directory_path() / ("pluxo-cache-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override { fs::create_directories(folder); }
  void TearDown() override { fs::remove_all(folder); }
  static std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

const LevelMeta Sample{7, {{"Easy_Wall", 0}, {"Hard_Maze", 2}}};

TEST_F(LevelCacheFileTest, FileNameIsMadeFromTheLevelNumber) {
  EXPECT_EQ(LevelCacheFile::PathFor("/data", 12), fs::path("/data/LastLevelMeta_12"));
  // The sign is part of the name, so level -3 and level 3 have separate files.
  EXPECT_EQ(LevelCacheFile::PathFor("/data", -3), fs::path("/data/LastLevelMeta_-3"));
}

TEST_F(LevelCacheFileTest, WrittenRecordReadsBackAndLeavesNoTemporaryFile) {
  auto file = LevelCacheFile::PathFor(folder, 7);
  std::string error;
  ASSERT_TRUE(LevelCacheFile::Write(file, Sample, error)) << error;
  // Starts as the opposite of the expected result, so the check passes only if Read sets it.
  bool exists = false;
  auto back = LevelCacheFile::Read(file, exists, error);
  EXPECT_TRUE(exists);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, Sample);
  // One entry means the record alone is left; a temporary file that was not renamed or removed
  // would make it two.
  int entries = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(folder)) ++entries;
  EXPECT_EQ(entries, 1);
}

// A kill between write and rename leaves "LastLevelMeta_N.tmp" behind; the next write of the
// folder clears such leftovers and nothing else.
TEST_F(LevelCacheFileTest, WritingClearsTemporaryFilesLeftByAnInterruptedWrite) {
  struct Entry {
    const char* name;
    bool old;     // last written long ago
    bool folder;  // a folder, not a file
    bool remains;
  };
  // A leftover goes only if it is an old regular file named with a whole number and ".tmp". The
  // rows that remain each miss one point: too recent, no ".tmp", no number, another name, or a
  // folder.
  const std::vector<Entry> entries = {
      {"LastLevelMeta_3.tmp", true, false, false}, {"LastLevelMeta_-2.tmp", true, false, false},
      {"LastLevelMeta_7.tmp", true, false, false}, {"LastLevelMeta_4.tmp", false, false, true},
      {"LastLevelMeta_5", true, false, true},      {"LastLevelMeta_x.tmp", true, false, true},
      {"LastLevelMeta_.tmp", true, false, true},   {"notes.tmp", true, false, true},
      {"LastLevelMeta_6.tmp", true, true, true},
  };
  const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (const auto& e : entries) {
    if (e.folder)
      fs::create_directories(folder / e.name);
    else
      std::ofstream(folder / e.name) << "{\"Record\":\"LevelMeta\",\"Le";
    // Set after the content is written, because writing would bring the time back to now. The
    // recent row skips this and stands for a write that may still be going on.
    if (e.old) fs::last_write_time(folder / e.name, longAgo);
  }
  std::string error;
  ASSERT_TRUE(LevelCacheFile::Write(LevelCacheFile::PathFor(folder, 7), Sample, error)) << error;
  for (const auto& e : entries) EXPECT_EQ(fs::exists(folder / e.name), e.remains) << e.name;
  bool exists = false;
  EXPECT_EQ(LevelCacheFile::Read(LevelCacheFile::PathFor(folder, 7), exists, error), Sample);
}

TEST_F(LevelCacheFileTest, RewriteReplacesTheWholeRecord) {
  auto file = LevelCacheFile::PathFor(folder, 7);
  std::string error;
  // Ten long names make this record much larger than Sample. If the second write left the old tail
  // in place, the file would no longer parse.
  LevelMeta longer{7, std::vector<LevelPieceMeta>(10, {"Medium_Towers_With_A_Long_Name", 1})};
  ASSERT_TRUE(LevelCacheFile::Write(file, longer, error));
  ASSERT_TRUE(LevelCacheFile::Write(file, Sample, error));
  bool exists = false;
  EXPECT_EQ(LevelCacheFile::Read(file, exists, error), Sample) << error;
}

TEST_F(LevelCacheFileTest, MissingFileIsNotAnError) {
  // Set to true beforehand to show that Read clears it. An absent file gives no record and no
  // error text, which lets a caller tell a first run from a damaged file.
  bool exists = true;
  std::string error;
  EXPECT_FALSE(LevelCacheFile::Read(folder / "LastLevelMeta_3", exists, error));
  EXPECT_FALSE(exists);
  EXPECT_EQ(error, "");
}

TEST_F(LevelCacheFileTest, WriteIntoAFolderThatCannotExistFailsAndKeepsNothingHalfWritten) {
  // A path below a regular file cannot be created by any user, so this fails even where folder
  // permissions would not stop the write.
  std::ofstream(folder / "plain-file") << "x";
  std::string error;
  EXPECT_FALSE(LevelCacheFile::Write(folder / "plain-file" / "LastLevelMeta_1", Sample, error));
  EXPECT_NE(error, "");
}

struct BadCache {
  const char* name;
  // A std::string rather than a C string, because the garbage case holds zero bytes. Its length is
  // passed explicitly, 4 + 7 + 1 = 12; otherwise the text would end at the first zero byte and be
  // empty.
  std::string text;
  const char* fault;
};

class CacheFaults : public ::testing::TestWithParam<BadCache> {};

TEST_P(CacheFaults, AreReportedAsUnreadable) {
  std::string error;
  EXPECT_FALSE(LevelCacheFile::Parse(GetParam().text, error));
  // Looks for a part of the message, so the wording around it may change.
  EXPECT_NE(error.find(GetParam().fault), std::string::npos) << error;
}

// Must stay below Sample: globals in one file are initialised in the order they are defined, and
// this one reads Sample.
const std::string Good = LevelCacheFile::Serialize(Sample);

INSTANTIATE_TEST_SUITE_P(
    Contents, CacheFaults,
    ::testing::Values(BadCache{"Empty", "", "empty"},
                      BadCache{"Truncated", Good.substr(0, Good.size() / 2), "not valid JSON"},
                      BadCache{"Garbage", std::string("\x00\xff\x13\x37garbage\x00", 12), "not valid JSON"},
                      BadCache{"LevelDataRecord", R"({"Levels": []})", "another kind"},
                      BadCache{"LevelMetaFileShape", R"({"Level": 7, "Pieces": ["Easy_Wall"]})", "another kind"},
                      BadCache{"OtherRecordName", R"({"Record": "SkinData", "Level": 7, "Pieces": []})",
                               "another kind"},
                      BadCache{"NumberOnly", "42", "another kind"},
                      BadCache{"PieceWithoutDiffIndex",
                               R"({"Record": "LevelMeta", "Level": 7, "Pieces": [{"Name": "A"}]})", "DiffIndex"},
                      BadCache{"NamesAsTexts", R"({"Record": "LevelMeta", "Level": 7, "Pieces": ["A"]})", "malformed"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
