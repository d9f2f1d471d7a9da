// The desktop test ad network: its answers, its loads in the background (on a worker thread, or
// on the main loop as on the web) handed to the main thread, and the full-screen video that pays
// only once it has been sat through.
#include "game/platform/desktop_rewarded_video_network.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "background_work_mode.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text_label.hpp"
#include "game/ads/ads_components.hpp"
#include "game/platform/desktop_video_overlay.hpp"
#include "template_fixture.hpp"

using pluxo::BackgroundWork;
using pluxo::DesktopRewardedVideoNetwork;
using pluxo::DesktopVideoNetworkSettings;
using pluxo::DesktopVideoOverlay;
using pluxo::VideoNetworkAnswer;
using testing_support::LogCapture;

namespace {

constexpr const char* ZoneId = "11111111-2222-4333-8444-555555555555";

// Drives one network through its whole life and records each event it raises as a line of text, so
// a test can compare order and content in one vector. Derived classes choose the work mode; the
// tests advance frames themselves, and answers to loads arrive only while frames run.
class DesktopVideoNetworkFixture : public testing_support::TemplateTest {
 protected:
  // Where the network's loads run: on a worker thread, or on the main loop as on the web.
  virtual BackgroundWork::Mode WorkMode() const = 0;

  void SetUp() override {
    TemplateTest::SetUp();
    pluxo::RegisterAdsComponents();
    // The mode is set before a test can create the network, so its loads run where WorkMode says.
    // It is an optional filled here because a virtual call from the base constructor would not
    // reach the derived override.
    mode.emplace(WorkMode());
  }

  // A network answering `answer` at once, with a one-second video that closes itself after
  // half a second when it closes early; started with one zone named "Rewarded".
  DesktopRewardedVideoNetwork& Start(VideoNetworkAnswer answer, bool loadsOnItsOwn = false) {
    DesktopVideoNetworkSettings settings;
    settings.Answer = answer;
    // No delay, yet the answer still waits for a frame; the tests rely on that gap to look at the
    // state between Load and its event.
    settings.LoadSeconds = 0;
    settings.CountdownSeconds = 1;
    // Half of the countdown, so a video that closes early is gone well before the reward at one
    // second.
    settings.CloseEarlySeconds = 0.5;
    settings.NetworkName = "Desk";
    settings.Ecpm = 2.5;
    network = std::make_unique<DesktopRewardedVideoNetwork>(settings);
    StartAgain(loadsOnItsOwn);
    return *network;
  }
  // Starts the network as a new game scene does: the events go to this test.
  void StartAgain(bool loadsOnItsOwn = false) {
    // This local hides the member vector of the same name. The lambdas therefore go through
    // Record, which appends to the member.
    pluxo::RewardedVideoNetwork::Events events;
    events.loaded = [this](const std::string& zone, const std::string& name, double ecpm) {
      // The price is cut to three characters: 2.5 becomes "2.500000" and is recorded as "2.5",
      // which the expected strings contain.
      Record("loaded " + zone + " " + name + " " + std::to_string(ecpm).substr(0, 3));
    };
    events.failedToLoad = [this](const std::string& zone, const std::string& error) {
      Record("failedToLoad " + zone + " " + error);
    };
    events.shown = [this](const std::string& zone) { Record("shown " + zone); };
    events.failedToShow = [this](const std::string& zone, const std::string& error) {
      Record("failedToShow " + zone + " " + error);
    };
    events.completedWithReward = [this](const std::string& zone) { Record("completed " + zone); };
    events.closed = [this](const std::string& zone) { Record("closed " + zone); };
    network->Start({"0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d", {{"Rewarded", ZoneId}}, loadsOnItsOwn}, std::move(events),
                   scene);
  }
  void TearDown() override {
    // The network goes first, while the work mode it was created under and the scene it was
    // started with still exist.
    network.reset();
    mode.reset();
    TemplateTest::TearDown();
  }

  void Record(std::string event) {
    events.push_back(std::move(event));
    // The flag is never cleared within a test, so a single event from another thread is enough to
    // fail the later check.
    if (std::this_thread::get_id() != mainThread) offMainThread = true;
  }
  // Runs frames until the worker thread's answer has arrived (or two seconds have passed).
  void AwaitEvents(size_t count) {
    // The limit is real time, so a missing event ends in a failed expectation in the caller, not
    // in a hang. Nothing is reported here: callers must check the events themselves. The sleep
    // gives a worker time to finish, and the frame after it lets the answer be delivered. If
    // enough events are already there, no frame runs.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (events.size() < count && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      Frames(1);
    }
  }
  void LoadAndAwait() {
    network->Load(ZoneId);
    // The size is read after Load returns, which works because Load of a known zone raises nothing
    // inside the call. Use this only where an event is due: for a zone that is already loaded none
    // comes, and the wait runs its full two seconds.
    AwaitEvents(events.size() + 1);
  }
  // Valid only while a video is on screen, since overlay() is null before a show and after the
  // close.
  engine::Button& CloseButton() { return *network->overlay()->CloseButton.get(); }
  engine::Button& SkipButton() { return *network->overlay()->SkipButton.get(); }

  std::optional<testing_support::BackgroundWorkMode> mode;
  std::unique_ptr<DesktopRewardedVideoNetwork> network;
  std::vector<std::string> events;
  // Taken when the fixture is constructed, on the thread that then runs the test body and its
  // frames.
  std::thread::id mainThread = std::this_thread::get_id();
  bool offMainThread = false;
};

class DesktopVideoNetworkTest : public DesktopVideoNetworkFixture,
                                public ::testing::WithParamInterface<BackgroundWork::Mode> {
 protected:
  BackgroundWork::Mode WorkMode() const override { return GetParam(); }
};

// What a load answers, by the network's setting.
struct AnswerCase {
  // Becomes the first half of the generated test's name, so it must be unique among the cases and
  // hold only letters, digits or underscores.
  const char* name;
  VideoNetworkAnswer answer;
  // The full line Record is expected to produce, including the zone and either the network's name
  // and price or the error.
  const char* event;
  bool ready;
};

class LoadAnswerTest : public DesktopVideoNetworkFixture,
                       public ::testing::WithParamInterface<std::tuple<AnswerCase, BackgroundWork::Mode>> {
 protected:
  BackgroundWork::Mode WorkMode() const override { return std::get<1>(GetParam()); }
  const AnswerCase& Answer() const { return std::get<0>(GetParam()); }
};

TEST_P(LoadAnswerTest, ALoadIsAnsweredOnTheMainThreadAtTheEndOfAFrame) {
  Start(Answer().answer);
  network->Load(ZoneId);
  EXPECT_TRUE(events.empty()) << "never answered inside the call";
  // A zone still loading is not ready, even when the answer will be a fill.
  EXPECT_FALSE(network->IsReady(ZoneId));
  AwaitEvents(1);
  EXPECT_EQ(events, (std::vector<std::string>{std::string(Answer().event)}));
  EXPECT_FALSE(offMainThread);
  EXPECT_EQ(network->IsReady(ZoneId), Answer().ready);
}

// Four answers in two modes make eight tests. CloseEarly loads exactly as Fill does; the two
// differ only once the video is shown.
INSTANTIATE_TEST_SUITE_P(
    Answers, LoadAnswerTest,
    ::testing::Combine(
        ::testing::Values(
            AnswerCase{"Fill", VideoNetworkAnswer::Fill, "loaded 11111111-2222-4333-8444-555555555555 Desk 2.5", true},
            AnswerCase{"CloseEarly", VideoNetworkAnswer::CloseEarly,
                       "loaded 11111111-2222-4333-8444-555555555555 Desk 2.5", true},
            AnswerCase{"NoFill", VideoNetworkAnswer::NoFill,
                       "failedToLoad 11111111-2222-4333-8444-555555555555 No fill", false},
            AnswerCase{"LoadError", VideoNetworkAnswer::LoadError,
                       "failedToLoad 11111111-2222-4333-8444-555555555555 Network error: the request failed", false}),
        ::testing::Values(BackgroundWork::Mode::WorkerThread, BackgroundWork::Mode::MainLoop)),
    [](const auto& testInfo) {
      return std::string(std::get<0>(testInfo.param).name) + "_" +
             testing_support::BackgroundWorkModeName(std::get<1>(testInfo.param));
    });

TEST_P(DesktopVideoNetworkTest, ASecondLoadOfALoadingOrLoadedZoneAsksForNothingMore) {
  Start(VideoNetworkAnswer::Fill);
  network->Load(ZoneId);
  network->Load(ZoneId);
  // Waits for a second event that must not come, so this takes the full two seconds. By then the
  // first load has been answered, and the next Load meets a loaded zone instead of a loading one.
  AwaitEvents(2);
  network->Load(ZoneId);
  Frames(10);
  EXPECT_EQ(events.size(), 1u);
}

TEST_P(DesktopVideoNetworkTest, AnUnknownZoneFailsToLoadAndToShow) {
  Start(VideoNetworkAnswer::Fill);
  network->Load("Banner");
  network->Show("Banner");
  Frames(1);
  // Both failures arrive in the order of the calls, and each carries the text it was given, as
  // there is no known zone to name.
  EXPECT_EQ(events, (std::vector<std::string>{"failedToLoad Banner Unknown zone", "failedToShow Banner Unknown zone"}));
  EXPECT_EQ(network->overlay(), nullptr);
}

TEST_P(DesktopVideoNetworkTest, ShowingWithoutALoadedVideoFails) {
  Start(VideoNetworkAnswer::NoFill);
  LoadAndAwait();
  network->Show(ZoneId);
  Frames(1);
  // Only the last event is compared, because the failed load has already been recorded before it.
  EXPECT_EQ(events.back(), std::string("failedToShow ") + ZoneId + " No video is loaded");
  EXPECT_EQ(network->overlay(), nullptr);
}

// Follows one video along its one-second countdown: at 0.5 s it is still running, at 1.1 s the
// reward has been paid, and it then stays open until the close button is pressed. Skip and close
// swap places at the moment of the reward.
TEST_P(DesktopVideoNetworkTest, AVideoSatThroughPaysOnceAndClosesOnTheCloseButton) {
  Start(VideoNetworkAnswer::Fill);
  LoadAndAwait();
  events.clear();
  network->Show(ZoneId);
  ASSERT_NE(network->overlay(), nullptr);
  EXPECT_FALSE(network->IsReady(ZoneId)) << "the loaded video is used up";
  EXPECT_EQ(network->overlay()->ZoneText->text, "Rewarded") << "the zone's name, not its identifier";
  EXPECT_FALSE(CloseButton().gameObject().activeSelf());
  EXPECT_TRUE(SkipButton().gameObject().activeSelf());
  Seconds(0.5);
  EXPECT_EQ(events, (std::vector<std::string>{std::string("shown ") + ZoneId}));
  // Half a second is left, and the text rounds it up to 1.
  EXPECT_EQ(network->overlay()->CountdownText->text, "Reward in 1");
  Seconds(0.6);
  EXPECT_EQ(events.back(), std::string("completed ") + ZoneId);
  EXPECT_EQ(network->overlay()->CountdownText->text, "Reward earned");
  EXPECT_TRUE(CloseButton().gameObject().activeSelf());
  EXPECT_FALSE(SkipButton().gameObject().activeSelf());
  // Time well past the reward; the exact list below would show a second payment or a video that
  // closed by itself.
  Seconds(2);
  CloseButton().onClick.Invoke();
  Frames(2);
  EXPECT_EQ(events, (std::vector<std::string>{std::string("shown ") + ZoneId, std::string("completed ") + ZoneId,
                                              std::string("closed ") + ZoneId}));
  EXPECT_EQ(network->overlay(), nullptr);
  // The overlay must have left the scene too, not just been forgotten by the network.
  EXPECT_TRUE(scene.FindObjectsOfType<DesktopVideoOverlay>().empty());
  EXPECT_FALSE(offMainThread);
}

TEST_P(DesktopVideoNetworkTest, SkippingBeforeTheEndPaysNothing) {
  Start(VideoNetworkAnswer::Fill);
  LoadAndAwait();
  events.clear();
  network->Show(ZoneId);
  // A tenth of a second short of the reward. The further second after the skip passes the original
  // end of the countdown, so a payment left running would show up.
  Seconds(0.9);
  SkipButton().onClick.Invoke();
  Seconds(1);
  EXPECT_EQ(events, (std::vector<std::string>{std::string("shown ") + ZoneId, std::string("closed ") + ZoneId}));
}

TEST_P(DesktopVideoNetworkTest, AVideoThatClosesEarlyPaysNothing) {
  Start(VideoNetworkAnswer::CloseEarly);
  LoadAndAwait();
  events.clear();
  network->Show(ZoneId);
  // Just past the early close at 0.5 s. The second that follows goes beyond the point at which the
  // reward would have come.
  Seconds(0.6);
  EXPECT_EQ(network->overlay(), nullptr);
  Seconds(1);
  EXPECT_EQ(events, (std::vector<std::string>{std::string("shown ") + ZoneId, std::string("closed ") + ZoneId}));
}

TEST_P(DesktopVideoNetworkTest, ASecondShowWhileOneIsOnScreenFails) {
  Start(VideoNetworkAnswer::Fill);
  LoadAndAwait();
  network->Show(ZoneId);
  // The first show has already used up the loaded video, yet the expected error is the one about
  // the screen: that check takes precedence over the missing video.
  network->Show(ZoneId);
  Frames(1);
  EXPECT_EQ(events.back(), std::string("failedToShow ") + ZoneId + " A video is on screen already");
  EXPECT_EQ(scene.FindObjectsOfType<DesktopVideoOverlay>().size(), 1u);
}

TEST_P(DesktopVideoNetworkTest, ThePauseHoldsTheCountdown) {
  Start(VideoNetworkAnswer::Fill);
  LoadAndAwait();
  events.clear();
  network->Show(ZoneId);
  Seconds(0.5);
  network->SetPaused(true);
  // Without the pause the countdown would have ended long ago. After it, 0.6 s is enough only
  // because the 0.5 s already watched still counts: 1.1 s in all.
  Seconds(3);
  EXPECT_EQ(events.size(), 1u) << "not paid while the application is in the background";
  network->SetPaused(false);
  Seconds(0.6);
  EXPECT_EQ(events.back(), std::string("completed ") + ZoneId);
}

TEST_P(DesktopVideoNetworkTest, ANetworkThatLoadsOnItsOwnLoadsAtStartAndAfterEachClose) {
  Start(VideoNetworkAnswer::Fill, /*loadsOnItsOwn=*/true);
  // No test code calls Load here, so this first event comes from the start itself.
  AwaitEvents(1);
  ASSERT_TRUE(network->IsReady(ZoneId));
  network->Show(ZoneId);
  Frames(1);
  // The video is skipped, which shows that the next load follows the close and does not depend on
  // a reward.
  SkipButton().onClick.Invoke();
  AwaitEvents(4);  // shown, closed, loaded again
  EXPECT_EQ(events.back(), std::string("loaded ") + ZoneId + " Desk 2.5");
  EXPECT_TRUE(network->IsReady(ZoneId));
}

TEST_P(DesktopVideoNetworkTest, DestroyClosesTheVideoAndDropsPendingLoads) {
  Start(VideoNetworkAnswer::Fill);
  LoadAndAwait();
  network->Show(ZoneId);
  Frames(1);
  // Drops the loaded and shown events, leaving only what Destroy causes: a close without a
  // payment.
  events.clear();
  network->Destroy();
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{std::string("closed ") + ZoneId}));
  EXPECT_EQ(network->overlay(), nullptr);
  network->Load(ZoneId);
  // Leaves time for a worker to answer, and the frames after it would deliver that answer or run
  // main-loop work, so an unchanged count means the load was ignored.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  Frames(3);
  EXPECT_EQ(events.size(), 1u) << "no loads after the quit";
}

TEST_P(DesktopVideoNetworkTest, AStartAfterTheQuitLoadsAgain) {
  Start(VideoNetworkAnswer::Fill);
  network->Destroy();
  network->Load(ZoneId);  // after the quit: asks for nothing, and leaves the zone free to load
  // Restarts the same object; Start would build a new one and hide any state left by Destroy. Had
  // the load after the quit marked the zone as loading, the next one would be taken for a
  // duplicate and no event would come.
  StartAgain();
  LoadAndAwait();
  EXPECT_EQ(events, (std::vector<std::string>{std::string("loaded ") + ZoneId + " Desk 2.5"}));
  EXPECT_TRUE(network->IsReady(ZoneId));
}

TEST_P(DesktopVideoNetworkTest, EventsOfANetworkThatIsGoneAreDropped) {
  Start(VideoNetworkAnswer::Fill);
  network->Load(ZoneId);
  // Destroyed before any frame has run, so the load is still unanswered. The callbacks point at
  // this fixture, which lives on, and a late answer would therefore be recorded.
  network.reset();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  Frames(3);
  EXPECT_TRUE(events.empty());
}

TEST_P(DesktopVideoNetworkTest, TheStartLogNamesNoIdentifier) {
  // Created before the start so that it captures the start message.
  LogCapture log;
  Start(VideoNetworkAnswer::Fill);
  // Nothing has been loaded, hence one known zone and none ready.
  network->OpenTestSuite({ZoneId});
  EXPECT_TRUE(log.Contains("[DesktopVideoNetwork] Started with 1 zone(s), answering fill"));
  EXPECT_TRUE(log.Contains("Test suite: 1 zone(s), 1 known, 0 ready"));
  for (const std::string& line : log.lines) {
    // Searching for just the first group of each identifier also catches a shortened one in the
    // log.
    EXPECT_EQ(line.find("0a1b2c3d"), std::string::npos) << line;
    EXPECT_EQ(line.find("11111111"), std::string::npos) << line;
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, DesktopVideoNetworkTest,
                         ::testing::Values(BackgroundWork::Mode::WorkerThread, BackgroundWork::Mode::MainLoop),
                         [](const auto& testInfo) { return testing_support::BackgroundWorkModeName(testInfo.param); });

}  // namespace
