/*
 * Checks how the level creator uses its cache files: a generated level is stored, read back on
 * later requests and replaced when its record is unusable. The tests put pieces and sometimes a
 * prepared record in the fixture's temporary folders, ask for a level, then look at the returned
 * level, the file and the log. A level comes back in each case, even if the cache can't be read or
 * written; such trouble is logged.
 */
#include <set>

#include "game/level/level_cache_file.hpp"
#include "level_creator_fixture.hpp"

using namespace pluxo;
using testing_support::LogCapture;
namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(LevelCreatorTest, GeneratedLevelIsCachedAndReplayedIdentically) {
  // Twelve pieces a folder leave plenty of choice, so drawing the same level again by chance is
  // unlikely.
  AddPieces(12);
  LevelMeta first;
  {
    auto& creator = MakeCreator();
    // Kept outside the block for the comparison below. The block ends only the reference; the
    // first creator stays in the scene.
    first = creator.GenerateLevelFile(12);
    EXPECT_EQ(first.Pieces.size(), 6u);
    EXPECT_EQ(creator.lastCreatedLevelMeta(), first);
  }
  // A new creator (the app restarted) with another random sequence reads the same level back.
  engine::Random::InitState(99);
  // The random sequence has been reseeded from 1234 to 99, so an identical level points to the
  // file and not to the generator.
  auto& again = MakeCreator();
  EXPECT_EQ(again.GenerateLevelFile(12), first);
}

TEST_F(LevelCreatorTest, SecondRequestReadsTheFileAndDoesNotWriteItAgain) {
  AddPieces(12);
  auto& creator = MakeCreator();
  LevelMeta first = creator.GetLevelMeta(30);
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
  // Dated back a day so that a rewrite would show as a new time, even on a file system with coarse
  // timestamps.
  fs::last_write_time(CacheFile(30), old);
  EXPECT_EQ(creator.GetLevelMeta(30), first);
  EXPECT_EQ(fs::last_write_time(CacheFile(30)), old);
}

TEST_F(LevelCreatorTest, CachedRecordIsUsedAsStoredEvenIfTheGeneratorWouldPickOtherwise) {
  AddPieces(4);
  std::string error;
  // Names a piece twice and holds three pieces where the schedule gives nine for this level. Each
  // name exists with its right difficulty, which is enough for the record to be used.
  LevelMeta stored{40, {{"Hard1", 2}, {"Hard1", 2}, {"Extra0", 3}}};
  ASSERT_TRUE(LevelCacheFile::Write(CacheFile(40), stored, error));
  auto& creator = MakeCreator();
  EXPECT_EQ(creator.GetLevelMeta(40), stored);
}

struct ShortCacheCase {
  int level;
  size_t storedPieces;
  bool logged;  // fewer than the schedule gives
};

class ShortCacheTest : public LevelCreatorTest, public ::testing::WithParamInterface<ShortCacheCase> {};

// A shorter record (from an older version, or edited) is still the level, but it is noted.
TEST_P(ShortCacheTest, FewerPiecesThanTheScheduleAreLoggedWhenRead) {
  AddPieces(12);
  // The difficulty must match the folder the names come from, or the record would be rejected and
  // replaced instead of being returned as a short one.
  const int diff = GetParam().level < 0 ? LevelCreator::BonusDiffIndex : 0;
  const std::string folder = GetParam().level < 0 ? "Bonus" : "Easy";
  LevelMeta stored{GetParam().level, {}};
  for (size_t i = 0; i < GetParam().storedPieces; ++i) stored.Pieces.push_back({folder + std::to_string(i), diff});
  std::string error;
  ASSERT_TRUE(LevelCacheFile::Write(CacheFile(GetParam().level), stored, error));
  auto& creator = MakeCreator();
  LogCapture log;
  EXPECT_EQ(creator.GetLevelMeta(GetParam().level), stored);
  EXPECT_EQ(log.Count("fewer than the"), GetParam().logged ? 1u : 0u) << (log.lines.empty() ? "" : log.lines[0]);
  if (GetParam().logged) {
    EXPECT_TRUE(log.Contains("LastLevelMeta_" + std::to_string(GetParam().level)));
  }
}

// The pairs sit on each side of the limit: level 40 is short with 8 pieces and full with 9, level
// -3 is short with 5 and full with 6. A record with no pieces at all is still returned as the
// level.
INSTANTIATE_TEST_SUITE_P(Levels, ShortCacheTest,
                         ::testing::Values(ShortCacheCase{40, 3, true}, ShortCacheCase{40, 8, true},
                                           ShortCacheCase{40, 9, false}, ShortCacheCase{7, 0, true},
                                           ShortCacheCase{-3, 5, true}, ShortCacheCase{-3, 6, false}));

TEST_F(LevelCreatorTest, PreviousGeneratedLevelSteersTheNextOne) {
  AddPieces(12);
  auto& creator = MakeCreator();
  LevelMeta a = creator.GetLevelMeta(20);
  LevelMeta b = creator.GetLevelMeta(21);
  // Depends on the order of the two requests: the creator remembers level 20 when it picks for 21,
  // and with 12 pieces in each folder it can avoid every repeat.
  for (auto& p : b.Pieces) EXPECT_FALSE(LevelCreator::IsPieceUsedInLevel(a, p.Name)) << p.Name;
  EXPECT_EQ(creator.lastCreatedLevelMeta(), b);
}

struct CacheFault {
  const char* name;
  std::string contents;
  const char* logged;
};

class CacheFaultTest : public LevelCreatorTest, public ::testing::WithParamInterface<CacheFault> {};

TEST_P(CacheFaultTest, IsLoggedAndReplacedByANewLevel) {
  AddPieces(8);
  // Written before the first request, so the creator meets the broken record where it would look
  // for a cached level.
  Write(CacheFile(7), GetParam().contents);
  auto& creator = MakeCreator();
  LogCapture log;
  LevelMeta level = creator.GetLevelMeta(7);
  EXPECT_TRUE(log.Contains(GetParam().logged)) << (log.lines.empty() ? "" : log.lines[0]);
  EXPECT_EQ(level.Level, 7);
  // The new level follows the normal schedule for level 7: easy, medium, easy, medium, hard.
  EXPECT_EQ(Difficulties(level), (std::vector<int>{0, 1, 0, 1, 2}));
  // The file now holds the new level.
  std::string error;
  // Parsing the raw bytes checks the file itself, without going back through the creator.
  EXPECT_EQ(LevelCacheFile::Parse(ReadAll(CacheFile(7)), error), level) << error;
}

// The faults come from two stages: some texts don't parse as a record, while others parse but name
// an unknown piece, a wrong difficulty or another level. The garbage literal is split after its
// first byte because the E that follows is a hex digit and would join the escape; its length is 1
// + 3 + 6 = 10.
INSTANTIATE_TEST_SUITE_P(
    Files, CacheFaultTest,
    ::testing::Values(
        CacheFault{"Empty", "", "the file is empty"},
        CacheFault{"Truncated", R"({"Record":"LevelMeta","Level":7,"Pieces":[{"Name":"Eas)", "not valid JSON"},
        CacheFault{"Garbage",
                   std::string("\x7f"
                               "ELF\x02\x01\x01\x00\x00\x00",
                               10),
                   "not valid JSON"},
        CacheFault{"OtherRecord", R"({"Levels": [{"Level": 7, "Pieces": ["Easy0"]}]})", "another kind"},
        CacheFault{
            "UnknownPiece",
            R"({"Record":"LevelMeta","Level":7,"Pieces":[{"Name":"Easy0","DiffIndex":0},{"Name":"Gone","DiffIndex":1}]})",
            "Does not contains Gone"},
        CacheFault{"WrongDifficulty", R"({"Record":"LevelMeta","Level":7,"Pieces":[{"Name":"Hard2","DiffIndex":1}]})",
                   "Wrong diff index for: Hard2, should be 2, it was 1"},
        CacheFault{"AnotherLevelsRecord",
                   R"({"Record":"LevelMeta","Level":8,"Pieces":[{"Name":"Easy0","DiffIndex":0}]})",
                   "holds level 8, not 7"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(LevelCreatorTest, CacheThatIsADirectoryIsReplacedByAPlayableLevel) {
  AddPieces(8);
  // The inner folder keeps the directory from being empty, so neither a plain remove nor a rename
  // can put a file in its place.
  fs::create_directories(CacheFile(5) / "inner");
  auto& creator = MakeCreator();
  LogCapture log;
  LevelMeta level = creator.GetLevelMeta(5);
  EXPECT_EQ(level.Pieces.size(), 5u);
  EXPECT_TRUE(log.Contains("is unreadable (not a regular file)"));
  EXPECT_TRUE(log.Contains("is played without being cached"));
}

TEST_F(LevelCreatorTest, UnwritableDataFolderStillReturnsTheNewLevel) {
  AddPieces(8);
  Write(base / "occupied", "a file where the data folder should be");
  auto& creator = MakeCreator();
  // Replaces the folder set by MakeCreator with a path that is a regular file, below which nothing
  // can be created.
  creator.DataFolder = base / "occupied";
  LogCapture log;
  LevelMeta level = creator.GetLevelMeta(9);
  EXPECT_EQ(Difficulties(level), (std::vector<int>{0, 1, 0, 1, 2}));
  // Exactly one message: a failed write is reported once for the level and not repeated.
  EXPECT_EQ(log.Count("[LevelCreator] Cannot write level cache file"), 1u);
  EXPECT_EQ(creator.lastCreatedLevelMeta(), level);
}

TEST_F(LevelCreatorTest, CacheFilesGoToThePersistentDataFolderInUse) {
  AddPieces(8);
  // Left pointing at this test's temporary folder: later tests write nothing into the home folder.
  ASSERT_TRUE(engine::DataFolder::Use(base / "chosen"));
  // Made without MakeCreator, which would set DataFolder. Left unset, it falls back to the folder
  // chosen for the engine.
  auto& creator = scene.CreateObject("LevelCreator").AddComponent<LevelCreator>();
  creator.GetLevelMeta(11);
  EXPECT_TRUE(fs::exists(base / "chosen" / "LastLevelMeta_11"));
}

TEST_F(LevelCreatorTest, IncompleteLevelIsPlayedButNotCached) {
  // With a single piece in a single folder, only two places of the level can be filled, both by
  // the same piece.
  AddPiece("Easy", "Ramp");
  auto& creator = MakeCreator();
  LogCapture log;
  LevelMeta level = creator.GetLevelMeta(3);
  EXPECT_EQ(level.Pieces.size(), 2u);
  // A cached record is replayed as stored, so saving this one would keep the level short even
  // after more pieces are added.
  EXPECT_FALSE(fs::exists(CacheFile(3)));
  EXPECT_TRUE(log.Contains("it is played but not cached"));
}

}  // namespace
