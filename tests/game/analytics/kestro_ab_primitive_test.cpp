/*
 * Follows an experiment group from Init, through the Prefs store, to the values the getters return
 * and the events that wait in the analytics queue. Init takes the player's level: it draws groups
 * for low levels, stores -1 for the others, and reuses what the store already holds. The store and
 * the queue are shared by the whole process, so the fixture empties the store around a test, and
 * loops that call Init repeatedly also reset the analytics session. SetAbWithPartialKey changes
 * the store and leaves the running object alone, while InitFromStoredGroups computes values
 * without drawing, storing or sending.
 */
#include "game/analytics/kestro_ab_primitive.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/prefs/prefs.hpp"
#include "fake_analytics_backends.hpp"
#include "faulty_vfs.hpp"
#include "game/analytics/kestro_cloud_analytics.hpp"
#include "scene_fixture.hpp"

using engine::Prefs;
using pluxo::KestroABPrimitive;
using testing_support::FakePlatform;
using testing_support::LogCapture;

namespace {

constexpr const char* GameplayTest = "pb_20190515_gameplay_type1";
constexpr const char* LevelDataTest = "pb_20190718_level_data2";
constexpr const char* StagedTest = "pb_20190823_staged_levels2";
// The order matters here: the event test pairs the i-th delivered event with the i-th name in this
// list.
const std::vector<std::string> AssignedTests = {GameplayTest, LevelDataTest, StagedTest};
// Init writes no group for these. A player without a stored group gets the roll-out values, and
// one with a stored group keeps that group's values.
const std::vector<std::string> RolledOutTests = {"pb_20190404_mob_new_adfrequency1",
                                                 "pb_20190501_session_interstitial_delay1",
                                                 "pb_20190501_unlimited_rewarded1",
                                                 "pb_20190501_interstitial_level_delay1",
                                                 "pb_20190601_fever",
                                                 "pb_20190816_staged_levels1"};

class KestroABPrimitiveTest : public ::testing::Test {
 protected:
  // A group left behind by another test would count as already decided, and Init would then draw
  // nothing for it.
  void SetUp() override { Prefs::DeleteAll(); }
  void TearDown() override { Prefs::DeleteAll(); }

  // The object is returned by value and the groups live in Prefs, so calling this twice in one
  // test stands for two starts of the game.
  KestroABPrimitive Init(int userLevel) {
    KestroABPrimitive ab;
    ab.Init(userLevel);
    return ab;
  }

  FakePlatform platform;
};

TEST_F(KestroABPrimitiveTest, NewPlayerDrawsStoresAndReportsTheAssignedExperiments) {
  // The fixed seed makes the drawn groups the same on each run; the checks below accept whichever
  // valid group comes out.
  engine::Random::InitState(7);
  KestroABPrimitive ab = Init(0);

  for (const auto& test : AssignedTests) {
    // Throughout these tests -2 is the fallback for a missing key, because -1 is a real stored
    // value meaning the player is not included. With both checks passed, the key exists and holds
    // a drawn group.
    ASSERT_TRUE(Prefs::HasKey(test)) << test;
    EXPECT_GE(Prefs::GetInt(test, -2), 0) << test;
  }
  for (const auto& test : RolledOutTests) EXPECT_FALSE(Prefs::HasKey(test)) << test;

  // Together with the lower bound above, this pins the ranges: 0 to 1 for the two-group
  // experiments and 0 to 2 for the staged one.
  EXPECT_LE(Prefs::GetInt(GameplayTest, -2), 1);
  EXPECT_LE(Prefs::GetInt(LevelDataTest, -2), 1);
  EXPECT_LE(Prefs::GetInt(StagedTest, -2), 2);
  // For these three keys the value read equals the group number itself, so the getter can be
  // compared directly with the store.
  EXPECT_EQ(ab.GetInt("level_data_2"), Prefs::GetInt(LevelDataTest, -2));
  EXPECT_EQ(ab.GetInt("staged_levels_2"), Prefs::GetInt(StagedTest, -2));
  EXPECT_EQ(ab.GetInt("game_type"), Prefs::GetInt(GameplayTest, -2));

  // The back-ends are not ready: every entry waits in the analytics queue.
  EXPECT_EQ(pluxo::Analytics::QueuedCount(), 3u);
  // One ready back-end is not enough. With b initialised but a null cloud object handed over, the
  // three entries must stay queued rather than go to b alone.
  platform.b->initialized = true;
  pluxo::Analytics::SetCloudAnalytics(nullptr);
  EXPECT_EQ(pluxo::Analytics::QueuedCount(), 3u) << "back-end A is not there yet";
}

TEST_F(KestroABPrimitiveTest, AssignmentEventCarriesTheGroupLetterAndLevel) {
  engine::Random::InitState(3);
  platform.b->initialized = true;
  Init(2);
  // Although b is ready before Init runs, the events wait in the hub until a cloud object is set.
  ASSERT_EQ(platform.b->events.size(), 0u);
  ASSERT_EQ(pluxo::Analytics::QueuedCount(), 3u);
  // Flush through the hub once both back-ends are there.
  engine::Scene scene;
  auto& cloud = scene.CreateObject("cloud").AddComponent<pluxo::KestroCloudAnalytics>();
  // Setting the cloud object is what drains the queue, so the three events reach b during this
  // call without any frame being run.
  pluxo::Analytics::SetCloudAnalytics(&cloud);
  ASSERT_EQ(platform.b->events.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const auto& event = platform.b->events[i];
    EXPECT_EQ(event.name, "ABTestEnter");
    const auto* letter = event.parameters.Find(AssignedTests[i]);
    ASSERT_NE(letter, nullptr) << AssignedTests[i];
    // The letter is 'A' plus the stored group: group 0 is sent as "A", 1 as "B" and 2 as "C".
    const std::string expected(1, static_cast<char>('A' + Prefs::GetInt(AssignedTests[i], -2)));
    EXPECT_EQ(std::get<std::string>(*letter), expected);
    ASSERT_NE(event.parameters.Find("level"), nullptr);
    // Init was given level 2 but the event carries 0, so the reported level does not come from
    // Init's argument.
    EXPECT_EQ(std::get<int32_t>(*event.parameters.Find("level")), 0) << "no game controller: stored level";
  }
}

TEST_F(KestroABPrimitiveTest, TwoGroupExperimentsNeverDrawTheThirdGroup) {
  std::set<int> gameplay, levelData, staged;
  // Many seeds are needed because one draw proves little. Comparing whole sets checks both
  // directions at once: each allowed group turns up at least once, and no other value, -1
  // included, ever does.
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    // Without this the groups drawn for seed 1 would be reused for the other seeds, and each set
    // would end up with a single value.
    Prefs::DeleteAll();
    pluxo::Analytics::ResetSession();
    engine::Random::InitState(seed);
    Init(1);
    gameplay.insert(Prefs::GetInt(GameplayTest, -2));
    levelData.insert(Prefs::GetInt(LevelDataTest, -2));
    staged.insert(Prefs::GetInt(StagedTest, -2));
  }
  EXPECT_EQ(gameplay, (std::set<int>{0, 1}));
  EXPECT_EQ(levelData, (std::set<int>{0, 1}));
  EXPECT_EQ(staged, (std::set<int>{0, 1, 2}));
}

TEST_F(KestroABPrimitiveTest, PlayersOnLevelsZeroToThreeJoin) {
  // These are all the levels that qualify, both ends included. Three queued events per level show
  // that the session reset worked, since otherwise the count would grow to 6, 9 and 12.
  for (int level : {0, 1, 2, 3}) {
    SCOPED_TRACE(level);
    Prefs::DeleteAll();
    pluxo::Analytics::ResetSession();
    Init(level);
    for (const auto& test : AssignedTests) EXPECT_GE(Prefs::GetInt(test, -2), 0) << test;
    EXPECT_EQ(pluxo::Analytics::QueuedCount(), 3u);
  }
}

TEST_F(KestroABPrimitiveTest, PlayersBeyondLevelThreeOrOnABonusLevelAreNotIncluded) {
  // Level 4 is the first one past the limit, and the negative values stand for bonus levels, so a
  // plain "at most 3" test would wrongly let -1 and -3 in.
  for (int level : {4, 5, 100, -1, -3}) {
    SCOPED_TRACE(level);
    Prefs::DeleteAll();
    pluxo::Analytics::ResetSession();
    LogCapture log;
    KestroABPrimitive ab = Init(level);
    // The fallback is -2, so reading -1 proves that the exclusion was written to the store. That
    // is what keeps the player out on later starts.
    for (const auto& test : AssignedTests) EXPECT_EQ(Prefs::GetInt(test, -2), -1) << test;
    EXPECT_EQ(ab.GetInt("level_data_2"), -1);
    EXPECT_EQ(ab.GetInt("staged_levels_2"), -1);
    // An excluded player reads -1 from the level keys but 0 from game_type, which falls back to
    // the ordinary gameplay values together with speed 0.56 and field of view 67.
    EXPECT_EQ(ab.GetInt("game_type"), 0);
    EXPECT_FLOAT_EQ(ab.GetFloat("game_speed"), 0.56f);
    EXPECT_EQ(ab.GetInt("cam_fov"), 67);
    EXPECT_EQ(pluxo::Analytics::QueuedCount(), 0u);
    EXPECT_TRUE(log.Contains("[KestroABPrimitive] [pb_20190718_level_data2] Not a new user. Not including any ab."));
  }
}

TEST_F(KestroABPrimitiveTest, StoredGroupsSurviveAndNotIncludedIsNeverRedrawn) {
  // New players are only drawn into gameplay groups 0 and 1, yet a stored 2 must still be
  // honoured, with its own speed and field of view.
  Prefs::SetInt(GameplayTest, 2);
  Prefs::SetInt(LevelDataTest, 1);
  Prefs::SetInt(StagedTest, -1);
  LogCapture log;
  // Level 0 would qualify for a draw, so if Init ignored the stored values, the -1 could turn into
  // a real group here.
  KestroABPrimitive ab = Init(0);
  EXPECT_EQ(ab.GetInt("game_type"), 2);
  EXPECT_FLOAT_EQ(ab.GetFloat("game_speed"), 0.42f);
  EXPECT_EQ(ab.GetInt("cam_fov"), 72);
  EXPECT_EQ(ab.GetInt("level_data_2"), 1);
  EXPECT_EQ(ab.GetInt("staged_levels_2"), -1);
  EXPECT_EQ(Prefs::GetInt(StagedTest, -2), -1);
  EXPECT_EQ(pluxo::Analytics::QueuedCount(), 0u) << "nothing new was drawn";
  EXPECT_TRUE(log.Contains("Calculating ab for: pb_20190823_staged_levels2 : -1"));
  EXPECT_TRUE(log.Contains("User in ab: pb_20190515_gameplay_type1. Group: 2"));
  // An excluded test still gets its "Calculating" line, but the "User in ab" line is kept for
  // players who hold a group.
  EXPECT_FALSE(log.Contains("User in ab: pb_20190823_staged_levels2"));
}

struct RolledOutCase {
  const char* test;
  int stored;  // -2: nothing stored
  const char* key;
  KestroABPrimitive::Value expected;
};

class RolledOutTest : public KestroABPrimitiveTest, public ::testing::WithParamInterface<RolledOutCase> {};

TEST_P(RolledOutTest, UnassignedPlayersGetTheRollOutGroupAssignedKeepTheirs) {
  const RolledOutCase& c = GetParam();
  // For -2 the key is left absent. The last check reads with the fallback -2, so one comparison
  // covers both "still absent" and "still the same group".
  if (c.stored != -2) Prefs::SetInt(c.test, c.stored);
  KestroABPrimitive ab = Init(0);
  // The type held by the expected value picks the getter. Only bool and int32_t are handled: a row
  // with another type would make std::get throw, so extend this branch before adding one.
  if (std::holds_alternative<bool>(c.expected))
    EXPECT_EQ(ab.GetBool(c.key), std::get<bool>(c.expected));
  else
    EXPECT_EQ(ab.GetInt(c.key), std::get<int32_t>(c.expected));
  EXPECT_EQ(Prefs::GetInt(c.test, -2), c.stored) << "a rolled-out experiment stores nothing";
}

// The rows contrast unassigned players with assigned ones. For session_interstitial_delay, -2 and
// -1 both give the roll-out value 30, the same as group 1, while a stored 0 keeps its own value 0.
// So -1 counts as unassigned in a rolled-out test.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, RolledOutTest,
    ::testing::Values(RolledOutCase{"pb_20190501_session_interstitial_delay1", -2, "session_interstitial_delay", 30},
                      RolledOutCase{"pb_20190501_session_interstitial_delay1", -1, "session_interstitial_delay", 30},
                      RolledOutCase{"pb_20190501_session_interstitial_delay1", 0, "session_interstitial_delay", 0},
                      RolledOutCase{"pb_20190501_session_interstitial_delay1", 1, "session_interstitial_delay", 30},
                      RolledOutCase{"pb_20190404_mob_new_adfrequency1", -2, "interstitial_try_count", 3},
                      RolledOutCase{"pb_20190404_mob_new_adfrequency1", 1, "interstitial_try_count", 1000},
                      RolledOutCase{"pb_20190404_mob_new_adfrequency1", 2, "interstitial_delay", 0},
                      RolledOutCase{"pb_20190404_mob_new_adfrequency1", 2, "rewarded_delay", 0},
                      RolledOutCase{"pb_20190501_unlimited_rewarded1", -2, "unlimited_rewarded", false},
                      RolledOutCase{"pb_20190501_unlimited_rewarded1", 1, "unlimited_rewarded", true},
                      RolledOutCase{"pb_20190501_interstitial_level_delay1", -2, "interstitial_level_delay", 1},
                      RolledOutCase{"pb_20190501_interstitial_level_delay1", 1, "interstitial_level_delay", 3},
                      RolledOutCase{"pb_20190601_fever", -2, "fever_enabled", true},
                      RolledOutCase{"pb_20190601_fever", 0, "fever_enabled", false},
                      RolledOutCase{"pb_20190816_staged_levels1", -2, "staged_levels", 0},
                      RolledOutCase{"pb_20190816_staged_levels1", 2, "staged_levels", 2},
                      // A stored group without a row keeps the defaults.
                      RolledOutCase{"pb_20190501_session_interstitial_delay1", 5, "session_interstitial_delay", 0}));

TEST_F(KestroABPrimitiveTest, TypedReadsOfAbsentOrOtherTypedKeysGiveDefaults) {
  // Level 9 is beyond the limit, so nothing is drawn and the values below do not depend on the
  // random state.
  KestroABPrimitive ab = Init(9);
  EXPECT_EQ(ab.GetInt("no_such_key"), 0);
  EXPECT_FALSE(ab.GetBool("no_such_key"));
  EXPECT_EQ(ab.GetFloat("no_such_key"), 0.0f);
  EXPECT_EQ(ab.GetLong("no_such_key"), 0);
  EXPECT_FALSE(ab.GetString("no_such_key").has_value());
  // Getters do not convert between types. The key holds true here, yet the integer read gives 0
  // rather than 1, and cam_fov read as a boolean gives false although it holds a non-zero number.
  EXPECT_EQ(ab.GetInt("fever_enabled"), 0) << "a boolean key read as an integer";
  EXPECT_FALSE(ab.GetBool("cam_fov")) << "an integer key read as a boolean";

  ab.SetAbValue("cam_fov", 90);
  ab.SetAbValue("label", std::string("hello"));
  // This value needs more than 32 bits, so it would be lost if the 64-bit type were narrowed on
  // the way in or out.
  ab.SetAbValue("big", int64_t{1} << 40);
  EXPECT_EQ(ab.GetInt("cam_fov"), 90);
  EXPECT_EQ(ab.GetString("label"), "hello");
  EXPECT_EQ(ab.GetLong("big"), int64_t{1} << 40);
}

TEST_F(KestroABPrimitiveTest, CurrentTestsListTheSetKeysInCatalogueOrder) {
  KestroABPrimitive ab = Init(9);
  const auto& tests = ab.currentTests();
  // There is one entry per test and key pair, so a test that sets several keys appears several
  // times: nine tests give twelve entries.
  ASSERT_EQ(tests.size(), 12u);
  EXPECT_EQ(tests.front(), "pb_20190404_mob_new_adfrequency1 interstitial_delay");
  EXPECT_EQ(tests[5], "pb_20190501_interstitial_level_delay1 interstitial_level_delay");
  EXPECT_EQ(tests[6], "pb_20190515_gameplay_type1 game_type");
  EXPECT_EQ(tests[7], "pb_20190515_gameplay_type1 game_speed");
  EXPECT_EQ(tests[8], "pb_20190601_fever fever_enabled");
  EXPECT_EQ(tests.back(), "pb_20190823_staged_levels2 staged_levels_2");
}

TEST_F(KestroABPrimitiveTest, PartialKeyStoresTheFirstMatchingTestForTheNextStart) {
  KestroABPrimitive ab = Init(9);
  LogCapture log;
  // This text occurs in the names of both staged tests, and the earlier one in the catalogue wins.
  // The longer text used further down matches only the later test.
  ab.SetAbWithPartialKey("staged_levels", 2);
  EXPECT_EQ(Prefs::GetInt("pb_20190816_staged_levels1", -2), 2) << "the first test whose name matches";
  EXPECT_FALSE(Prefs::HasKey("pb_20190816_staged_levels2"));
  EXPECT_TRUE(log.Contains("[Ab]  test name: pb_20190816_staged_levels1 to value 2. Kill the game to see the effect."));

  ab.SetAbWithPartialKey("staged_levels2", 1);
  EXPECT_EQ(Prefs::GetInt(StagedTest, -2), 1);
  EXPECT_EQ(ab.GetInt("staged_levels_2"), -1) << "the running value stays";
  // The second Init reads the stored 1 and keeps it although level 9 would not qualify for a draw,
  // because a stored group takes precedence over the level check.
  EXPECT_EQ(Init(9).GetInt("staged_levels_2"), 1) << "applies from the next start";

  ab.SetAbWithPartialKey("no_such_test", 1);
  EXPECT_TRUE(log.Contains("no_such_test"));
}

TEST_F(KestroABPrimitiveTest, LogShowsEachTestWithItsGroupLetterAndValues) {
  Prefs::SetInt(GameplayTest, 1);
  KestroABPrimitive ab = Init(9);
  // Capture begins after Init so that the counts below cover the output of Log alone.
  LogCapture log;
  ab.Log();
  // One separator is expected per test, three assigned plus six rolled out, and one key line per
  // entry of currentTests.
  EXPECT_EQ(log.Count("-------------"), 9u);
  EXPECT_EQ(log.Count("[Ab] key: "), 12u);
  const auto& lines = log.lines;
  auto at = std::find(lines.begin(), lines.end(), "[Ab] Test name: pb_20190515_gameplay_type1 => Group: B");
  ASSERT_NE(at, lines.end());
  // Guards the two reads that follow: without it, a log that stopped right after the heading would
  // be read past its end.
  ASSERT_LT(std::distance(lines.begin(), at) + 2, static_cast<long>(lines.size()));
  EXPECT_EQ(*(at + 1), "[Ab] key: game_type,  value: 1");
  EXPECT_EQ(*(at + 2), "[Ab] key: game_speed,  value: 0.56");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "[Ab] key: fever_enabled,  value: True"), lines.end());
}

TEST_F(KestroABPrimitiveTest, StoredGroupsAloneAssignNothingStoreNothingAndSendNothing) {
  KestroABPrimitive fresh;
  fresh.InitFromStoredGroups();
  EXPECT_TRUE(Prefs::Store().Entries().empty());
  EXPECT_EQ(pluxo::Analytics::QueuedCount(), 0u);
  // Init(9) writes -1 for the assigned tests as a side effect of this comparison, which is why the
  // store is emptied again straight afterwards.
  EXPECT_EQ(fresh.currentTests(), Init(9).currentTests()) << "the debug operations see every test";
  Prefs::DeleteAll();
  // Undecided reads as 0, unlike the -1 of a player whom Init has excluded.
  EXPECT_EQ(fresh.GetInt("level_data_2"), 0) << "not decided yet: the default";
  EXPECT_EQ(fresh.GetInt("game_type"), 0);
  EXPECT_TRUE(fresh.GetBool("fever_enabled")) << "rolled out";

  // All three assigned tests get a stored group, so the Init(0) below has nothing to draw. Its
  // values are then comparable with the read-only path, and the queue stays empty.
  Prefs::SetInt(GameplayTest, 2);
  Prefs::SetInt(LevelDataTest, -1);
  Prefs::SetInt(StagedTest, 1);
  KestroABPrimitive stored;
  stored.InitFromStoredGroups();
  KestroABPrimitive game = Init(0);  // what the game computes from the same store
  for (const char* key : {"game_type", "cam_fov", "level_data_2", "staged_levels_2", "interstitial_try_count"})
    EXPECT_EQ(stored.GetInt(key), game.GetInt(key)) << key;
  EXPECT_EQ(stored.GetFloat("game_speed"), game.GetFloat("game_speed"));
  EXPECT_EQ(pluxo::Analytics::QueuedCount(), 0u);
}

TEST_F(KestroABPrimitiveTest, PartialKeyFailsWhenTheStoreRefusesTheWrite) {
  // The process id keeps test processes running at the same time from sharing the file.
  const auto file = std::filesystem::temp_directory_path() / ("pluxo-ab-refused-" + std::to_string(::getpid()));
  std::filesystem::remove(file);
  ASSERT_TRUE(Prefs::Open(file));
  // Puts a known group on disk before the fault is in place, so the end of the test can tell "old
  // value kept" from "nothing there".
  Prefs::SetInt(GameplayTest, 0);
  Prefs::Close();
  KestroABPrimitive ab = Init(9);
  {
    // The fault lasts as long as this object, so the store is opened after it is created and
    // closed before the block ends.
    FaultyVfs full(file, FaultyVfs::Fault::DiskFull);
    ASSERT_TRUE(Prefs::Open(file));
    LogCapture log;
    EXPECT_FALSE(ab.SetAbWithPartialKey("gameplay", 1));
    EXPECT_TRUE(log.Contains("[Prefs] Cannot write")) << "the store's reason";
    EXPECT_FALSE(log.Contains("Kill the game to see the effect"));
    // The refused write must not linger in memory either: a read still gives the old group 0, not
    // the requested 1.
    EXPECT_EQ(Prefs::GetInt(GameplayTest, -2), 0);
    Prefs::Close();
  }
  std::filesystem::remove(file);
}

struct GroupTextCase {
  int stored;
  const char* shown;
};

class LogGroupTextTest : public KestroABPrimitiveTest, public ::testing::WithParamInterface<GroupTextCase> {};

// The known values keep their characters ('A' plus the value); anything else, from a store
// edited by hand or another version, shows as the number itself.
TEST_P(LogGroupTextTest, ShowsTheStoredGroup) {
  constexpr const char* FeverTest = "pb_20190601_fever";  // rolled out: Init leaves the stored value alone
  Prefs::SetInt(FeverTest, GetParam().stored);
  KestroABPrimitive ab = Init(9);
  LogCapture log;
  ab.Log();
  const std::string line = std::string("[Ab] Test name: ") + FeverTest + " => Group: " + GetParam().shown;
  // Whole lines are compared and exactly one must match, so a stored 3 cannot pass by being part
  // of a longer number.
  EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), line), 1) << line;
}

// 'A' is 65, so -2 gives 63, "?", and -1 gives 64, "@". Only -2 to 2 are shown that way: 61 would
// land on the printable character 126 but must appear as a number, and adding 65 to INT_MAX would
// overflow.
INSTANTIATE_TEST_SUITE_P(Stored, LogGroupTextTest,
                         ::testing::Values(GroupTextCase{-2, "?"}, GroupTextCase{-1, "@"}, GroupTextCase{0, "A"},
                                           GroupTextCase{1, "B"}, GroupTextCase{2, "C"}, GroupTextCase{3, "3"},
                                           GroupTextCase{-3, "-3"}, GroupTextCase{61, "61"},
                                           GroupTextCase{INT_MAX, "2147483647"},
                                           GroupTextCase{INT_MIN, "-2147483648"}));

}  // namespace
