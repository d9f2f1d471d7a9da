/*
 * Exercises analytics start-up, from parsing the settings to delivering events that were logged
 * before the back ends were ready. The fake platform records what each back end receives and
 * leaves their start-up answers to the test, which gives them by hand through CompleteInit and
 * pendingCheck and so decides the order in which they become ready. Attribution is followed
 * separately, across pause and resume.
 */
#include "game/bootstrap/kestro_behaviour.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/prefs/prefs.hpp"
#include "fake_analytics_backends.hpp"
#include "game/analytics/kestro_attribution.hpp"
#include "game/analytics/kestro_cloud_analytics.hpp"
#include "game/bootstrap/kestro_settings.hpp"
#include "scene_fixture.hpp"

using pluxo::Analytics;
using pluxo::DependencyStatus;
using pluxo::KestroSettings;
using testing_support::FakePlatform;
using testing_support::LogCapture;
using testing_support::SceneTest;

namespace {

TEST(KestroSettingsTest, ReadsTheTwoIdentifiersAndNeverLogsThem) {
  LogCapture log;
  KestroSettings settings = KestroSettings::Parse(R"({"SocialAppId": "app-123", "AttributionKey": "key-456"})");
  EXPECT_EQ(settings.SocialAppId, "app-123");
  EXPECT_EQ(settings.AttributionKey, "key-456");

  // One identifier has the wrong type and the other is absent; both come back empty instead of
  // failing the parse.
  settings = KestroSettings::Parse(R"({"SocialAppId": 5, "Other": "key-789"})");
  EXPECT_EQ(settings.SocialAppId, "");
  EXPECT_EQ(settings.AttributionKey, "");
  EXPECT_TRUE(log.Contains("SocialAppId is missing or not text"));

  settings = KestroSettings::Parse("not json {");
  EXPECT_EQ(settings.SocialAppId, "");
  EXPECT_TRUE(log.Contains("not a JSON object"));
  // The same capture spans all three parses. The prefix "key-" covers key-456 as well as key-789,
  // so the value of an unrecognised entry must stay out of the log too.
  for (const auto& line : log.lines) {
    EXPECT_EQ(line.find("app-123"), std::string::npos) << line;
    EXPECT_EQ(line.find("key-"), std::string::npos) << line;
  }
}

TEST(KestroSettingsTest, TheBuildsSettingsAssetHasBothIdentifiers) {
  const KestroSettings settings = KestroSettings::Load();
  EXPECT_FALSE(settings.SocialAppId.empty());
  EXPECT_FALSE(settings.AttributionKey.empty());
}

// Prefs outlive a single test, so they are wiped on both sides to keep one test's stored values
// out of the next.
class KestroBehaviourTest : public SceneTest {
 protected:
  void SetUp() override { engine::Prefs::DeleteAll(); }
  void TearDown() override { engine::Prefs::DeleteAll(); }

  pluxo::KestroBehaviour& Boot() {
    auto& bootstrap = scene.CreateObject("Kestro").AddComponent<pluxo::KestroBehaviour>();
    // One frame is run before returning, so callers see the state after the component's first run.
    Frames(1);
    return bootstrap;
  }

  FakePlatform platform;
};

TEST_F(KestroBehaviourTest, StartsEveryBackEndOnItsOwnObjectAndFlushesOnceBothAreReady) {
  // Logged before the component exists, so the event has to wait in the queue until both back ends
  // have answered.
  Analytics::Log("StartUpEvent", true);
  const auto& bootstrap = Boot();
  EXPECT_NE(scene.Find("KestroAttribution"), nullptr);
  EXPECT_NE(scene.Find("Analytics"), nullptr);
  EXPECT_NE(scene.Find("KestroCloudAnalytics"), nullptr);
  EXPECT_EQ(platform.b->appIds, (std::vector<std::string>{bootstrap.settings().SocialAppId}));
  EXPECT_EQ(platform.attribution->startKeys, (std::vector<std::string>{bootstrap.settings().AttributionKey}));
  EXPECT_EQ(platform.attribution->connects, 1);
  EXPECT_GE(platform.b->initCalls, 1);

  platform.b->CompleteInit();
  EXPECT_EQ(Analytics::QueuedCount(), 1u) << "back-end A has not answered";
  ASSERT_TRUE(platform.a->pendingCheck);
  // Answering the pending check is the second of the two answers; the queue is expected to drain
  // within the next two frames.
  platform.a->pendingCheck(DependencyStatus::Available);
  Frames(2);
  EXPECT_EQ(Analytics::QueuedCount(), 0u);
  EXPECT_NE(platform.b->Find("StartUpEvent"), nullptr);
  const auto names = platform.a->Names();
  // The order matters: the login has to reach back-end A ahead of the event that was queued before
  // it.
  EXPECT_EQ(names, (std::vector<std::string>{"login", "StartUpEvent"}));
}

TEST_F(KestroBehaviourTest, BackEndAWithMissingDependenciesIsStillHandedOver) {
  LogCapture log;
  Boot();
  platform.b->CompleteInit();
  // A failed check still counts as an answer. If it did not, the facade would never become ready
  // and back-end B would lose its events as well.
  platform.a->pendingCheck(DependencyStatus::UnavailableMissing);
  Frames(2);
  EXPECT_TRUE(Analytics::IsReady());
  EXPECT_TRUE(log.Contains("Could not resolve all dependencies: UnavailableMissing"));
  Analytics::Log("AfterStart", true);
  // Back-end A gets nothing at all, not even the login, while the same event goes through to
  // back-end B.
  EXPECT_TRUE(platform.a->events.empty());
  EXPECT_NE(platform.b->Find("AfterStart"), nullptr);
}

TEST_F(KestroBehaviourTest, AttributionConnectsAgainOnEveryResume) {
  Boot();
  ASSERT_EQ(platform.attribution->connects, 1);
  // Going into the background must not connect; only the return does, taking the count from 1 to
  // 2.
  scene.SendApplicationPause(true);
  EXPECT_EQ(platform.attribution->connects, 1);
  scene.SendApplicationPause(false);
  EXPECT_EQ(platform.attribution->connects, 2);
  EXPECT_EQ(platform.attribution->startKeys.size(), 1u) << "the SDK is started once";
}

}  // namespace
