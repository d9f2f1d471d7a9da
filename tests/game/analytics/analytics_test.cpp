/*
 * Drives the static analytics hub against fake back ends and checks which events reach back-ends A
 * and B, under which names and with which parameters. Generic events, milestones and retention
 * events wait in a queue until B is initialised and A's component has been handed over, while
 * plain level events are sent at once to whichever back end is ready or dropped. Counters and
 * retention days live in Prefs, so tests seed them there before calling the hub. Most tests about
 * event content call MakeReady first and then read the events recorded by the fake platform.
 */
#include "game/analytics/analytics.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/prefs.hpp"
#include "fake_analytics_backends.hpp"
#include "game/analytics/kestro_cloud_analytics.hpp"
#include "game/economy/skin_data.hpp"
#include "game/platform/main_thread_handover.hpp"
#include "scene_fixture.hpp"

using engine::Prefs;
using pluxo::Analytics;
using pluxo::AnalyticsParams;
using pluxo::AnalyticsValue;
using pluxo::CloudParameter;
using pluxo::DependencyStatus;
using pluxo::KestroCloudAnalytics;
using pluxo::RewardType;
using testing_support::FakePlatform;
using testing_support::LogCapture;
using testing_support::SceneTest;

namespace {

class AnalyticsTest : public SceneTest {
 protected:
  // Launch counts and retention days persist in Prefs, so a leftover value would shift the
  // thresholds of the next test; they are wiped on both sides of each test.
  void SetUp() override { Prefs::DeleteAll(); }
  void TearDown() override { Prefs::DeleteAll(); }

  // Back-end A's component, ready or not, handed to the hub; back-end B as asked.
  KestroCloudAnalytics& MakeCloud(DependencyStatus status = DependencyStatus::Available) {
    // The component is only built here; the caller passes it to SetCloudAnalytics, which lets a
    // test choose when the hub learns of it.
    auto& cloud = scene.CreateObject("cloud").AddComponent<KestroCloudAnalytics>();
    cloud.Init([](bool) {});
    // Init leaves its dependency check pending in the fake, and this call answers it. The answer
    // takes effect at the end of a frame, so without the following frame the component would still
    // be unready.
    platform.a->pendingCheck(status);
    Frames(1);
    return cloud;
  }
  void MakeReady() {
    platform.b->initialized = true;
    Analytics::SetCloudAnalytics(&MakeCloud());
    // Becoming ready records events of its own, such as A's login. Clearing both lists afterwards
    // lets tests count from index 0.
    platform.a->events.clear();
    platform.b->events.clear();
  }
  std::vector<std::string> BNames() const { return platform.b->Names(); }

  FakePlatform platform;
};

TEST_F(AnalyticsTest, GenericEventsWaitInTheQueueUntilBothBackEndsAreReady) {
  LogCapture log;
  Analytics::Log("ABTestEnter", "pb_test", std::string("B"));
  Analytics::OnLevelStarted(0);  // not a generic path: dropped, never queued
  Analytics::Log("Milestone", true);
  Analytics::Log("Bare", false);
  EXPECT_EQ(Analytics::QueuedCount(), 3u);
  EXPECT_TRUE(log.Contains("[Analytics] Adding ABTestEnter to queue"));
  EXPECT_TRUE(log.Contains("A ready: False, B ready: False"));

  platform.b->initialized = true;
  // Setting the flag does not tell the hub anything, so the queue check is asked for by hand. It
  // must leave all three events in place while A is absent.
  Analytics::CheckQueue();
  EXPECT_EQ(Analytics::QueuedCount(), 3u) << "back-end A not handed over yet";

  auto& cloud = MakeCloud();
  Analytics::SetCloudAnalytics(&cloud);
  EXPECT_EQ(Analytics::QueuedCount(), 0u);
  EXPECT_TRUE(log.Contains("[Analytics] Starting to process queue"));
  EXPECT_EQ(BNames(), (std::vector<std::string>{"ABTestEnter", "Milestone", "Bare"}));
  const auto& enter = platform.b->events[0].parameters;
  // The level is appended after the event's own parameter. Milestone was logged with true and
  // carries the level alone; Bare was logged with false and carries nothing.
  EXPECT_EQ(enter, (AnalyticsParams{{"pb_test", std::string("B")}, {"level", 0}}));
  EXPECT_EQ(platform.b->events[1].parameters, (AnalyticsParams{{"level", 0}}));
  EXPECT_TRUE(platform.b->events[2].parameters.empty());
  EXPECT_TRUE(log.Contains("[Analytics] Sending ABTestEnter, [pb_test, B], [level, 0]"));

  // Back-end A got the same events with typed parameters, after its login event.
  EXPECT_EQ(platform.a->Names(), (std::vector<std::string>{"login", "ABTestEnter", "Milestone", "Bare"}));
  // The level that B receives as a 32-bit integer reaches A widened to 64 bits.
  EXPECT_EQ(platform.a->events[1].parameters,
            (std::vector<CloudParameter>{{"pb_test", std::string("B")}, {"level", int64_t{0}}}));
}

TEST_F(AnalyticsTest, QueueFlushesWhenBackEndBComesLastToo) {
  Analytics::Log("Early", true);
  Analytics::SetCloudAnalytics(&MakeCloud());
  // A is ready and handed over, yet one ready back end is not enough to release the queue.
  EXPECT_EQ(Analytics::QueuedCount(), 1u);
  auto& component = scene.CreateObject("Analytics").AddComponent<Analytics>();
  (void)component;
  // Adding the component started B's initialisation, which stays open until the test completes it.
  // Completion activates the app first and flushes second, hence the activation event ahead of
  // Early.
  ASSERT_EQ(platform.b->initCalls, 1);
  platform.b->CompleteInit();
  EXPECT_EQ(Analytics::QueuedCount(), 0u);
  EXPECT_EQ(platform.b->activations, 1);
  EXPECT_EQ(BNames(), (std::vector<std::string>{pluxo::AnalyticsBackendB::EventActivatedApp, "Early"}));
}

TEST_F(AnalyticsTest, CreationWithBAlreadyInitialisedActivatesAndFlushesAtOnce) {
  platform.b->initialized = true;
  Analytics::Log("Early", true);
  Analytics::SetCloudAnalytics(&MakeCloud());
  // With B already up, the hand-over of A is the last missing condition and empties the queue
  // before any Analytics component exists.
  EXPECT_EQ(Analytics::QueuedCount(), 0u);
  scene.CreateObject("Analytics").AddComponent<Analytics>();
  // The component skips initialisation for a back end that is already initialised but still
  // activates it.
  EXPECT_EQ(platform.b->initCalls, 0);
  EXPECT_EQ(platform.b->activations, 1);
}

TEST_F(AnalyticsTest, MissingDependenciesOfBackEndALeaveBStillReporting) {
  LogCapture log;
  platform.b->initialized = true;
  // ready starts as true so that the false checked below can only have come from the callback.
  bool answered = false, ready = true;
  auto& cloud = scene.CreateObject("cloud").AddComponent<KestroCloudAnalytics>();
  cloud.Init([&](bool isReady) {
    answered = true;
    ready = isReady;
  });
  platform.a->pendingCheck(DependencyStatus::UnavailableMissing);
  EXPECT_FALSE(answered) << "the answer is handed to the main thread at the end of a frame";
  Frames(1);
  ASSERT_TRUE(answered);
  EXPECT_FALSE(ready);
  EXPECT_FALSE(cloud.isInit());
  EXPECT_TRUE(log.Contains("UnavailableMissing"));

  // A component that failed its check can still be handed over. The level start then goes to B
  // alone, and A records nothing, not even a login.
  Analytics::SetCloudAnalytics(&cloud);
  Analytics::OnLevelStarted(3);
  EXPECT_TRUE(platform.a->events.empty());
  EXPECT_EQ(BNames(), (std::vector<std::string>{"LevelStarted"}));
}

TEST_F(AnalyticsTest, DependencyAnswerFromAWorkerThreadRunsOnTheMainThread) {
  std::thread::id answeredOn;
  auto& cloud = scene.CreateObject("cloud").AddComponent<KestroCloudAnalytics>();
  cloud.Init([&](bool) { answeredOn = std::this_thread::get_id(); });
  std::thread worker([&] { platform.a->pendingCheck(DependencyStatus::Available); });
  worker.join();
  // A default-constructed id stands for no thread, so equality here shows that the callback has
  // not run, although the worker has already finished.
  EXPECT_EQ(answeredOn, std::thread::id());
  Frames(1);
  EXPECT_EQ(answeredOn, std::this_thread::get_id());
  EXPECT_TRUE(cloud.isInit());
}

TEST_F(AnalyticsTest, OneParameterEventsToBackEndAByValueType) {
  auto& cloud = MakeCloud();
  // Drops the login event, so that index 0 is the first event logged below.
  platform.a->events.clear();
  cloud.LogEvent("text", "p", std::string("x"));
  cloud.LogEvent("int", "p", int32_t{5});
  // 2 to the 40th does not fit in 32 bits, so a narrowing on the way to A would change the value.
  cloud.LogEvent("long", "p", int64_t{1} << 40);
  cloud.LogEvent("bare", "p", AnalyticsValue{});
  // Float and bool values suppress the whole event on this path, whereas the empty value above
  // still sends its event, without parameters.
  cloud.LogEvent("float", "p", 1.5f);
  cloud.LogEvent("bool", "p", true);
  ASSERT_EQ(platform.a->Names(), (std::vector<std::string>{"text", "int", "long", "bare"}));
  EXPECT_EQ(platform.a->events[0].parameters, (std::vector<CloudParameter>{{"p", std::string("x")}}));
  EXPECT_EQ(platform.a->events[1].parameters, (std::vector<CloudParameter>{{"p", int32_t{5}}}));
  EXPECT_EQ(platform.a->events[2].parameters, (std::vector<CloudParameter>{{"p", int64_t{1} << 40}}));
  EXPECT_TRUE(platform.a->events[3].parameters.empty());
}

TEST_F(AnalyticsTest, CloudParametersKeepOrderWidenAndDropUnsupported) {
  const AnalyticsParams params{
      {"d", 2.5},        {"f", 0.25f}, {"s", std::string("t")}, {"gone", AnalyticsValue{}}, {"l", int64_t{-7}},
      {"i", int32_t{9}}, {"b", true}};
  // Unlike the one-parameter path, the list conversion keeps floats, as doubles, and widens 32-bit
  // integers. Only the empty value and the bool drop out. 0.25 is exact in binary, so the widened
  // float compares equal.
  EXPECT_EQ(Analytics::ToCloudParameters(params),
            (std::vector<CloudParameter>{
                {"d", 2.5}, {"f", 0.25}, {"s", std::string("t")}, {"l", int64_t{-7}}, {"i", int64_t{9}}}));
}

// A stored count before the call and the counter event expected once the call has added one: 4
// becomes 5 and sends LevelStartCount5.
struct CounterCase {
  int before;
  const char* event;  // nullptr: none
};

class LevelStartCounterTest : public AnalyticsTest, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(LevelStartCounterTest, MilestoneStartsSendTheirCountOnce) {
  MakeReady();
  Prefs::SetInt("LevelStartCount", GetParam().before);
  Analytics::OnLevelStarted(7);
  EXPECT_EQ(Prefs::GetInt("LevelStartCount", 0), GetParam().before + 1);
  std::vector<std::string> expected{"LevelStarted"};
  if (GetParam().event) expected.push_back(GetParam().event);
  // The comparison covers the full list, so it also fixes the order, with the counter event after
  // the regular one, and rules out extra events.
  EXPECT_EQ(BNames(), expected);
  EXPECT_EQ(platform.a->Names().front(), pluxo::AnalyticsBackendA::EventLevelStart);
}

// The cases step across the thresholds: stored counts 3, 4 and 5 become 4, 5 and 6, and only 5
// sends. Likewise 49 sends as 50, while 50 becomes 51 and stays silent.
INSTANTIATE_TEST_SUITE_P(Counts, LevelStartCounterTest,
                         ::testing::Values(CounterCase{0, nullptr}, CounterCase{3, nullptr},
                                           CounterCase{4, "LevelStartCount5"}, CounterCase{5, nullptr},
                                           CounterCase{9, "LevelStartCount10"}, CounterCase{24, "LevelStartCount25"},
                                           CounterCase{49, "LevelStartCount50"}, CounterCase{50, nullptr}));

TEST_F(AnalyticsTest, FifthLevelStartSendsItsCounterOnceAcrossRealStarts) {
  MakeReady();
  for (int i = 0; i < 6; ++i) Analytics::OnLevelStarted(i);
  size_t counters = 0;
  // rfind with position 0 matches only at the start of the name, and the comparison adds 0 or 1.
  // Six starts take the count from 0 to 6, passing 5 once.
  for (const auto& name : BNames()) counters += name.rfind("LevelStartCount", 0) == 0;
  EXPECT_EQ(counters, 1u);
  ASSERT_NE(platform.b->Find("LevelStartCount5"), nullptr);
  // The fifth start was called with level 4, but the counter event reports level 0: it does not
  // take the level from the call's argument.
  EXPECT_EQ(platform.b->Find("LevelStartCount5")->parameters, (AnalyticsParams{{"level", 0}}));
}

class RewardedCounterTest : public AnalyticsTest, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(RewardedCounterTest, EarnedVideosSendTheirCount) {
  MakeReady();
  Prefs::SetInt("RewardedCount", GetParam().before);
  Analytics::OnRewardedVideoShown();
  EXPECT_EQ(Prefs::GetInt("RewardedCount", 0), GetParam().before + 1);
  std::vector<std::string> expected{"VideoShown"};
  if (GetParam().event) expected.push_back(GetParam().event);
  EXPECT_EQ(BNames(), expected);
  const auto& shown = platform.b->events.front();
  EXPECT_EQ(shown.valueToSum, 1.0f);
  EXPECT_EQ(shown.parameters, (AnalyticsParams{{"adId", std::string("Rewarded")}, {"level", 0}}));
}

// Rewarded videos report the counts 1, 2, 3 and 5, so the stored values 3 and 5, which become 4
// and 6, add no event.
INSTANTIATE_TEST_SUITE_P(Counts, RewardedCounterTest,
                         ::testing::Values(CounterCase{0, "RewardedCount1"}, CounterCase{1, "RewardedCount2"},
                                           CounterCase{2, "RewardedCount3"}, CounterCase{3, nullptr},
                                           CounterCase{4, "RewardedCount5"}, CounterCase{5, nullptr}));

// Levels are counted from zero while the event names count from one, so passing level 19 sends
// Level20Passed.
struct MilestoneCase {
  int level;
  const char* event;
};

class MilestoneTest : public AnalyticsTest, public ::testing::WithParamInterface<MilestoneCase> {};

TEST_P(MilestoneTest, PassedLevelsSendTheirMilestone) {
  MakeReady();
  Analytics::OnLevelPassed(GetParam().level);
  std::vector<std::string> expected{"LevelPassed", pluxo::AnalyticsBackendB::EventAchievedLevel};
  if (GetParam().event) expected.push_back(GetParam().event);
  EXPECT_EQ(BNames(), expected);
  EXPECT_EQ(platform.b->events[0].parameters, (AnalyticsParams{{"level", GetParam().level}}));
  EXPECT_FALSE(platform.b->events[0].valueToSum.has_value());
}

// Negative levels still send the two regular events but match no milestone. Level 20, just past a
// threshold, does the same.
INSTANTIATE_TEST_SUITE_P(Levels, MilestoneTest,
                         ::testing::Values(MilestoneCase{0, "FirstLevelPassed"}, MilestoneCase{1, nullptr},
                                           MilestoneCase{2, "ThirdLevelPassed"}, MilestoneCase{4, "Level5Passed"},
                                           MilestoneCase{6, "Level7Passed"}, MilestoneCase{9, "Level10Passed"},
                                           MilestoneCase{19, "Level20Passed"}, MilestoneCase{20, nullptr},
                                           MilestoneCase{49, "Level50Passed"}, MilestoneCase{-1, nullptr},
                                           MilestoneCase{-2, nullptr}));

TEST_F(AnalyticsTest, MilestoneBeforeReadinessIsQueuedWithItsLevel) {
  Analytics::OnLevelPassed(19);
  EXPECT_TRUE(BNames().empty());
  // Only the milestone is kept. The regular LevelPassed and achieved-level events of the same call
  // are dropped, as the list after the flush confirms.
  EXPECT_EQ(Analytics::QueuedCount(), 1u);
  platform.b->initialized = true;
  Analytics::SetCloudAnalytics(&MakeCloud());
  EXPECT_EQ(Analytics::QueuedCount(), 0u);
  ASSERT_EQ(BNames(), (std::vector<std::string>{"Level20Passed"}));
  // The 19 passed in survives only in the event's name; the level parameter is 0.
  EXPECT_EQ(platform.b->events[0].parameters, (AnalyticsParams{{"level", 0}}));
}

TEST_F(AnalyticsTest, RetentionDaysAfterTheFirstRun) {
  MakeReady();
  // The day number is passed in, so the test needs no clock. The first call stores 1000 as the day
  // that later calls are measured from.
  Analytics::SendRetentionConversion(1000);
  EXPECT_EQ(Prefs::GetInt("RetentionD", -1), 1000);
  EXPECT_TRUE(BNames().empty()) << "the first run only stores its day";

  Analytics::SendRetentionConversion(1001);
  // The difference is 1 again, and a repeated difference sends nothing.
  Analytics::SendRetentionConversion(1001);  // opened twice on the next day
  EXPECT_EQ(BNames(), (std::vector<std::string>{"RetentionD1"}));
  EXPECT_EQ(platform.b->events[0].parameters, (AnalyticsParams{{"level", 0}}));

  Analytics::SendRetentionConversion(1004);
  EXPECT_EQ(BNames().size(), 1u) << "a gap of four days sends nothing";
  EXPECT_EQ(Prefs::GetInt("RetentionDDiff", -1), 4);

  // Day 1003 gives a difference of 3, smaller than the 4 just stored, and still sends. What
  // matters is that it changed, not that it grew.
  Analytics::SendRetentionConversion(1003);
  EXPECT_EQ(BNames().back(), "RetentionD3");
}

TEST_F(AnalyticsTest, RetentionBeforeReadinessIsQueuedWithoutParameters) {
  // Seeding the first day makes this call a later run: 502 - 500 = 2, hence RetentionD2.
  Prefs::SetInt("RetentionD", 500);
  Analytics::SendRetentionConversion(502);
  EXPECT_EQ(Analytics::QueuedCount(), 1u);
  platform.b->initialized = true;
  Analytics::SetCloudAnalytics(&MakeCloud());
  ASSERT_EQ(BNames(), (std::vector<std::string>{"RetentionD2"}));
  // A retention event sent when ready carries the level; one that went through the queue has no
  // parameters.
  EXPECT_TRUE(platform.b->events[0].parameters.empty());
}

TEST_F(AnalyticsTest, RetentionRunsOncePerProcessWhenTheHubFirstRuns) {
  scene.CreateObject("Analytics").AddComponent<Analytics>();
  scene.CreateObject("Analytics2").AddComponent<Analytics>();
  Frames(1);
  EXPECT_EQ(Prefs::GetInt("RetentionD", -1), Analytics::RetentionDayNumber());
  // Each component initialises back-end C, in contrast to the retention check, which the two
  // share.
  EXPECT_EQ(platform.c->initCalls, 2);
  // Moves the first day back by one, so a second check would find a difference of 1. With neither
  // back end ready its event would have to show up in the queue.
  Prefs::SetInt("RetentionD", Analytics::RetentionDayNumber() - 1);
  scene.CreateObject("Analytics3").AddComponent<Analytics>();
  Frames(1);
  EXPECT_EQ(Analytics::QueuedCount(), 0u) << "the check ran once already";
}

TEST_F(AnalyticsTest, RetentionDayNumberCountsFromTheFirstOfJanuary2019) {
  // 23 December 2026 lies 2913 days after 1 January 2019; the clock must be past that.
  EXPECT_GE(Analytics::RetentionDayNumber(), 2913);
  // The upper bound leaves fifty years of room yet fails if the result is in seconds or
  // milliseconds instead of days.
  EXPECT_LT(Analytics::RetentionDayNumber(), 2913 + 365 * 50);
}

TEST(AnalyticsPieceName, ReportedAsDifficultyAndNumber) {
  // A space followed by # turns into an underscore and the bracketed tail is removed, so "Hard
  // #12" gives "Hard_12". Medium#4 has no space before its # and stays as it is, and a name that
  // is only a bracketed part becomes empty.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Easy #3(Clone)", "Easy_3"}, {"Hard #12", "Hard_12"}, {"N-A", "N-A"},
      {"A #1 #2(x)(y)", "A_1_2"},   {"(Clone)", ""},         {"Medium#4", "Medium#4"},
  };
  for (const auto& [name, reported] : cases) EXPECT_EQ(Analytics::ReportedPieceName(name), reported) << name;
}

TEST_F(AnalyticsTest, LevelFailedReportsLevelAndPiece) {
  MakeReady();
  LogCapture log;
  Analytics::OnLevelFailed(5, "Hard #2(Clone)");
  EXPECT_TRUE(log.Contains("Sending Analytics: OnLevelFailed: 5"));
  ASSERT_EQ(BNames(), (std::vector<std::string>{"LevelFailed"}));
  EXPECT_EQ(platform.b->events[0].parameters, (AnalyticsParams{{"level", 5}, {"piece", std::string("Hard_2")}}));
  // A receives the failure under its own event name, not under the one used for B.
  EXPECT_EQ(platform.a->Names(), (std::vector<std::string>{"level_failed"}));
}

// One rewarded-video call and the source text it must report. The skin and the menu flag vary
// separately from the reward type, to show when each of them counts.
struct SourceCase {
  RewardType type;
  bool withSkin;
  bool fromMenu;
  const char* source;  // nullptr: nothing sent
};

class RewardedShownTest : public AnalyticsTest, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(RewardedShownTest, SourceNamesTheReward) {
  MakeReady();
  const pluxo::SkinData skin{"Galaxy", pluxo::SkinType::Hole};
  const SourceCase& c = GetParam();
  Analytics::OnRewardedShown(c.type, c.withSkin ? &skin : nullptr, c.fromMenu);
  if (!c.source) {
    EXPECT_TRUE(BNames().empty());
    return;
  }
  ASSERT_EQ(BNames(), (std::vector<std::string>{"RewardedShown"}));
  const auto& params = platform.b->events[0].parameters;
  // The list check above ends the test if no event was sent, so index 0 exists here. std::get
  // throws if the source is not held as a string.
  EXPECT_EQ(std::get<std::string>(*params.Find("source")), c.source);
  EXPECT_NE(params.Find("gem_balance"), nullptr);
  // The skin's name is sent only for a skin reward that was given a skin; a skin passed along with
  // another reward type is ignored.
  if (c.type == RewardType::Skin && c.withSkin)
    EXPECT_EQ(std::get<std::string>(*params.Find("skin_name")), "Galaxy");
  else
    EXPECT_EQ(params.Find("skin_name"), nullptr);
  EXPECT_EQ(platform.b->events[0].valueToSum, 1.0f);
}

// The menu flag picks between the two skin sources, and a missing skin does not change the source.
// The value 7, cast to the enum, matches no handled reward and sends nothing.
INSTANTIATE_TEST_SUITE_P(Sources, RewardedShownTest,
                         ::testing::Values(SourceCase{RewardType::Skin, true, true, "skin_page"},
                                           SourceCase{RewardType::Skin, true, false, "skin_level_end"},
                                           SourceCase{RewardType::Skin, false, true, "skin_page"},
                                           SourceCase{RewardType::Continue, true, false, "second_chance"},
                                           SourceCase{RewardType::GemMultiplier, false, false, "gem_multiplier_1"},
                                           SourceCase{static_cast<RewardType>(7), false, false, nullptr}));

TEST_F(AnalyticsTest, SkinEventsNeedASkin) {
  MakeReady();
  // A null skin is accepted and makes both calls do nothing.
  Analytics::OnSkinSelected(nullptr);
  Analytics::OnSkinPurchase(nullptr);
  EXPECT_TRUE(BNames().empty());
  const pluxo::SkinData skin{"Stripes", pluxo::SkinType::Ball};
  Analytics::OnSkinSelected(&skin);
  Analytics::OnSkinPurchase(&skin);
  ASSERT_EQ(BNames(), (std::vector<std::string>{"SkinSelected", "SkinPurchase"}));
  EXPECT_EQ(platform.b->events[0].parameters, (AnalyticsParams{{"skin_name", std::string("Stripes")}, {"level", 0}}));
  // A purchase reports the gem balance after the level; a selection leaves it out.
  EXPECT_EQ(platform.b->events[1].parameters,
            (AnalyticsParams{{"skin_name", std::string("Stripes")}, {"level", 0}, {"gem_balance", 0}}));
}

TEST_F(AnalyticsTest, BonusEventsCarryGemCountsAndBalance) {
  MakeReady();
  Analytics::OnBonusLevelStart(-1, 40);
  Analytics::OnBonusLevelEnd(3, 7, true);
  Analytics::OnBonusLevelEnd(3, 7, false);
  ASSERT_EQ(BNames(), (std::vector<std::string>{"BonusLevelStart", "BonusLevelEnd", "BonusLevelEnd"}));
  EXPECT_EQ(platform.b->events[0].parameters, (AnalyticsParams{{"level", -1}, {"gem_count", 40}, {"gem_balance", 0}}));
  // With true, the 7 gems are added to the stored balance of 0 before reporting; with false, the
  // stored 0 is reported unchanged.
  EXPECT_EQ(std::get<int32_t>(*platform.b->events[1].parameters.Find("gem_balance")), 7) << "estimated balance";
  EXPECT_EQ(std::get<int32_t>(*platform.b->events[2].parameters.Find("gem_balance")), 0);
}

TEST_F(AnalyticsTest, ReadyBareEventGoesToBothBackEnds) {
  MakeReady();
  LogCapture log;
  // With both back ends ready the event bypasses the queue, and false leaves out the level
  // parameter.
  Analytics::Log("Plain", false);
  EXPECT_TRUE(log.Contains("Sending Analytics: Plain"));
  EXPECT_EQ(BNames(), (std::vector<std::string>{"Plain"}));
  EXPECT_EQ(platform.a->Names(), (std::vector<std::string>{"Plain"}));
  EXPECT_TRUE(platform.a->events[0].parameters.empty());
}

}  // namespace
