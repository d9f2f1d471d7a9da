/*
 * Checks the reminder notifications from their delivery times up to a cold start of the
 * application. NotificationManager builds the reminders and passes them through
 * GameNotificationsManager to a backend, here a fake that records the calls in order. Losing focus
 * schedules the reminders, and regaining it cancels and dismisses them, but only once the first
 * run has initialised the channel; before that the reset is held back in waitingForInitialize. The
 * backend and the native bridge are installed in PlatformServices for each test and removed
 * afterwards.
 */
#include "game/notifications/notification_manager.hpp"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cctype>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/application.hpp"
#include "engine/runtime/attach_engine_systems.hpp"
#include "fake_local_notifications_backend.hpp"
#include "fake_native_bridge.hpp"
#include "game/platform/platform_services.hpp"
#include "scene_fixture.hpp"

using pluxo::GameNotificationsManager;
using pluxo::NotificationManager;
using testing_support::FakeLocalNotificationsBackend;
using testing_support::LogCapture;
using testing_support::SceneTest;
using Clock = std::chrono::system_clock;

namespace {

// std::tm counts years from 1900 and months from 0. A tm_isdst of -1 lets mktime work out whether
// daylight saving applies, and mktime also carries overflowing days into the next month, which the
// delivery cases below rely on.
Clock::time_point LocalTime(int year, int month, int day, int hour, int minute, int second = 0) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;
  return Clock::from_time_t(std::mktime(&local));
}

class NotificationManagerTest : public SceneTest {
 protected:
  void SetUp() override {
    backend = std::make_shared<FakeLocalNotificationsBackend>();
    pluxo::PlatformServices::Install(backend);
    native = std::make_shared<testing_support::FakeNativeBridge>();
    // Level 30 is above the limit for emoji, so they are shown unless a test lowers it.
    native->sdkInt = 30;
    pluxo::PlatformServices::Install(native);
  }
  void TearDown() override {
    // The null pointers need their type spelled out, since it selects which service is removed; a
    // bare nullptr would fit both overloads.
    pluxo::PlatformServices::Install(std::shared_ptr<pluxo::LocalNotificationsBackend>());
    pluxo::PlatformServices::Install(std::shared_ptr<pluxo::NativeBridge>());
  }

  // The reminder component next to the package's manager, as the scene places them.
  NotificationManager& Create(bool withManager = true) {
    auto& object = scene.CreateObject("Notifications");
    auto& reminders = object.AddComponent<NotificationManager>();
    // The pointer is wired by hand here. Leaving it out gives the case of a reminder component
    // that has no manager.
    if (withManager) reminders.manager = &object.AddComponent<GameNotificationsManager>();
    return reminders;
  }

  std::shared_ptr<FakeLocalNotificationsBackend> backend;
  std::shared_ptr<testing_support::FakeNativeBridge> native;
};

// `dayAfter` is added to 10 June 2026, and `expectedDay` is counted from the start of June, so it
// may run past 30.
struct DeliveryCase {
  const char* name;
  int hour, minute;
  int dayAfter;
  int expectedDay, expectedHour, expectedMinute;
};

class CalculateDateAfterDayTest : public ::testing::TestWithParam<DeliveryCase> {};

// Times from 9:00 to 22:59 are kept. Anything earlier moves up to 9:00 on the target day, and
// 23:00 or later moves to 9:00 on the day after it.
TEST_P(CalculateDateAfterDayTest, MovesNightTimesToNineInTheMorning) {
  const auto& c = GetParam();
  const auto delivery =
      NotificationManager::CalculateDateAfterDay(c.dayAfter, LocalTime(2026, 6, 10, c.hour, c.minute));
  EXPECT_EQ(delivery, LocalTime(2026, 6, c.expectedDay, c.expectedHour, c.expectedMinute)) << c.name;
}

// 23:30 plus one day lands on the 11th, too late in the evening, so it becomes the 12th at 9:00.
// 7:00 plus one day stays on the 11th and only moves to 9:00. In the last case 10 + 35 + 1 = 46,
// which mktime reads as 16 July.
INSTANTIATE_TEST_SUITE_P(Cases, CalculateDateAfterDayTest,
                         ::testing::Values(DeliveryCase{"late evening", 23, 30, 1, 12, 9, 0},
                                           DeliveryCase{"just before midnight", 23, 59, 1, 12, 9, 0},
                                           DeliveryCase{"early morning", 7, 0, 1, 11, 9, 0},
                                           DeliveryCase{"midnight", 0, 0, 1, 11, 9, 0},
                                           DeliveryCase{"just before nine", 8, 59, 3, 13, 9, 0},
                                           DeliveryCase{"afternoon", 15, 0, 1, 11, 15, 0},
                                           DeliveryCase{"nine sharp", 9, 0, 7, 17, 9, 0},
                                           DeliveryCase{"last daytime minute", 22, 59, 14, 24, 22, 59},
                                           DeliveryCase{"late evening, far day", 23, 10, 35, 46, 9, 0}),
                         [](const auto& testInfo) {
                           // GoogleTest accepts only letters, digits and underscores in parameter
                           // names, so "nine sharp" becomes "nine_sharp". The cast to unsigned
                           // char is needed because isalnum is undefined for negative values.
                           std::string name = testInfo.param.name;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

TEST(CalculateDateAfterDayMonthEndTest, CrossesIntoTheNextMonthAndYear) {
  // Both rules cross the year here: one day after 31 December is 1 January, and 23:30 pushes that
  // on to 2 January at 9:00.
  EXPECT_EQ(NotificationManager::CalculateDateAfterDay(1, LocalTime(2026, 12, 31, 23, 30)),
            LocalTime(2027, 1, 2, 9, 0));
  // Days are counted on the calendar, so noon stays noon. In a time zone whose clocks change
  // between the two dates, adding 28 times 24 hours would miss by an hour.
  EXPECT_EQ(NotificationManager::CalculateDateAfterDay(28, LocalTime(2026, 2, 10, 12, 0)),
            LocalTime(2026, 3, 10, 12, 0));
}

TEST_F(NotificationManagerTest, TemplatesAreFilledAtCreation) {
  auto& reminders = Create();
  // No frame has run yet, so the templates must be in place as soon as the component is added.
  ASSERT_EQ(reminders.templates.size(), 3u);
  EXPECT_EQ(reminders.templates[0].Title, "Pluxo Ball");
  // The "#emoji" mark stays in the stored text and is replaced only when a reminder is sent. It
  // may stand in the body, as here, or in the title, as in the second template.
  EXPECT_EQ(reminders.templates[0].Body, "Need a Break? Collect some cubes #emoji");
  EXPECT_EQ(reminders.templates[0].Emoji, "\xF0\x9F\x91\x8B");
  EXPECT_EQ(reminders.templates[1].Title, "Ready for a challenge #emoji");
  EXPECT_EQ(reminders.templates[1].Body, "Lots of cubes waiting for you!");
  EXPECT_EQ(reminders.templates[1].Emoji, "\xF0\x9F\x98\x8E");
  EXPECT_EQ(reminders.templates[2].Title, "Long time no see!");
  EXPECT_EQ(reminders.templates[2].Body, "Check out the new things to collect! #emoji");
  EXPECT_EQ(reminders.templates[2].Emoji, "\xF0\x9F\x94\xA5");
}

TEST_F(NotificationManagerTest, SchedulesSixRemindersWithFixedIdsAndTemplates) {
  auto& reminders = Create();
  // SetReminderNotifications reads the clock itself, so the exact delivery time is unknown. Taking
  // the time on both sides gives bounds, and they hold because a later start never yields an
  // earlier delivery.
  const auto before = Clock::now();
  reminders.SetReminderNotifications();
  const auto after = Clock::now();

  const std::vector<int> days = {1, 3, 7, 14, 28, 35};
  // There are three templates for six reminders: the first two are used once each and the last
  // serves all the others.
  const std::vector<std::string> titles = {"Pluxo Ball",        "Ready for a challenge \xF0\x9F\x98\x8E",
                                           "Long time no see!", "Long time no see!",
                                           "Long time no see!", "Long time no see!"};
  const std::string lastBody = "Check out the new things to collect! \xF0\x9F\x94\xA5";
  ASSERT_EQ(backend->scheduled.size(), days.size());
  for (size_t i = 0; i < days.size(); ++i) {
    const auto& [n, reschedule] = backend->scheduled[i];
    SCOPED_TRACE("reminder " + std::to_string(i));
    // The id comes from the day, 1001 for the first day up to 1035 for day 35, so it is the same
    // each time the reminders are scheduled.
    EXPECT_EQ(n.id, 1000 + days[i]);
    EXPECT_EQ(n.title, titles[i]);
    EXPECT_EQ(n.group, "reminder_channel");
    EXPECT_EQ(n.smallIcon, "iconsmall");
    EXPECT_EQ(n.largeIcon, "iconlarge");
    EXPECT_FALSE(n.badgeNumber.has_value());
    EXPECT_FALSE(reschedule);
    EXPECT_GE(n.deliveryTime, NotificationManager::CalculateDateAfterDay(days[i], before));
    EXPECT_LE(n.deliveryTime, NotificationManager::CalculateDateAfterDay(days[i], after));
    if (i >= 2) {
      EXPECT_EQ(n.body, lastBody);
    }
  }
  EXPECT_EQ(backend->scheduled[0].notification.body, "Need a Break? Collect some cubes \xF0\x9F\x91\x8B");
  EXPECT_EQ(backend->scheduled[1].notification.body, "Lots of cubes waiting for you!");
}

struct ApiLevelCase {
  int apiLevel;
  bool emoji;
  std::string secondTitle;
};

class EmojiByApiLevelTest : public NotificationManagerTest, public ::testing::WithParamInterface<ApiLevelCase> {};

TEST_P(EmojiByApiLevelTest, EmojiShowOnlyAboveLevelTwentyFive) {
  // Set before the component is created, so that no earlier answer about the level can be in use.
  native->sdkInt = GetParam().apiLevel;
  auto& reminders = Create();
  EXPECT_EQ(reminders.emoji(), GetParam().emoji);
  reminders.SetReminderNotifications();
  ASSERT_EQ(backend->scheduled.size(), 6u);
  EXPECT_EQ(backend->scheduled[1].notification.title, GetParam().secondTitle);
  for (const auto& entry : backend->scheduled) {
    // Whether or not the emoji is shown, the mark itself must never reach the user.
    EXPECT_EQ(entry.notification.title.find("#emoji"), std::string::npos);
    EXPECT_EQ(entry.notification.body.find("#emoji"), std::string::npos);
  }
}

// 25 and 26 are the two sides of the limit. Without emoji the mark is simply removed, which leaves
// the space before it at the end of the title.
INSTANTIATE_TEST_SUITE_P(Levels, EmojiByApiLevelTest,
                         ::testing::Values(ApiLevelCase{21, false, "Ready for a challenge "},
                                           ApiLevelCase{25, false, "Ready for a challenge "},
                                           ApiLevelCase{26, true, "Ready for a challenge \xF0\x9F\x98\x8E"},
                                           ApiLevelCase{34, true, "Ready for a challenge \xF0\x9F\x98\x8E"}));

TEST_F(NotificationManagerTest, SendNotificationFillsDefaultsForEmptyChannelAndIcons) {
  auto& reminders = Create();
  const auto when = LocalTime(2026, 6, 10, 12, 0);
  // The badge number and the reschedule flag pass through unchanged: 4 and true here, no badge and
  // false in the next call, which also shows that a channel and icons given by the caller win over
  // the defaults.
  reminders.SendNotification(7, "t", "b", when, 4, true, "", "", "");
  reminders.SendNotification(8, "t2", "b2", when, std::nullopt, false, "other", "small", "large");

  ASSERT_EQ(backend->scheduled.size(), 2u);
  const auto& first = backend->scheduled[0];
  EXPECT_EQ(first.notification.id, 7);
  EXPECT_EQ(first.notification.title, "t");
  EXPECT_EQ(first.notification.body, "b");
  EXPECT_EQ(first.notification.deliveryTime, when);
  EXPECT_EQ(first.notification.group, "reminder_channel");
  EXPECT_EQ(first.notification.smallIcon, "iconsmall");
  EXPECT_EQ(first.notification.largeIcon, "iconlarge");
  EXPECT_EQ(first.notification.badgeNumber, 4);
  EXPECT_TRUE(first.reschedule);
  const auto& second = backend->scheduled[1];
  EXPECT_EQ(second.notification.group, "other");
  EXPECT_EQ(second.notification.smallIcon, "small");
  EXPECT_EQ(second.notification.largeIcon, "large");
  EXPECT_FALSE(second.notification.badgeNumber.has_value());
  EXPECT_FALSE(second.reschedule);
}

TEST_F(NotificationManagerTest, FirstRunInitialisesTheReminderChannel) {
  Create();
  Frames(1);
  ASSERT_EQ(backend->channels.size(), 1u);
  const auto& channel = backend->channels[0];
  EXPECT_EQ(channel.id, "reminder_channel");
  EXPECT_EQ(channel.name, "Reminder Channel");
  EXPECT_EQ(channel.description, "Reminder notifications");
  EXPECT_TRUE(channel.showsBadge);
  EXPECT_FALSE(channel.showLights);
  EXPECT_TRUE(channel.enableVibration);
  EXPECT_FALSE(channel.highPriority);
  EXPECT_EQ(channel.style, pluxo::NotificationStyle::NoSound);
  EXPECT_EQ(channel.lockScreenVisibility, pluxo::LockScreenVisibility::Public);
  EXPECT_TRUE(channel.vibrationPattern.empty());
  // With no focus event before the first run there is nothing to reset, so Initialize stands
  // alone.
  EXPECT_EQ(backend->calls, std::vector<std::string>{"Initialize"});
}

TEST_F(NotificationManagerTest, LeavingSchedulesAndComingBackCancelsThenDismisses) {
  auto& reminders = Create();
  // The first frame initialises the channel. Without it, coming back would only defer the reset,
  // as the next test shows.
  Frames(1);
  LogCapture log;
  scene.SendApplicationFocus(false);
  EXPECT_EQ(log.Count("[NotificationManager] SetReminderNotifications"), 1u);
  EXPECT_EQ(backend->scheduled.size(), 6u);

  // Dropping the earlier entries leaves just what regaining focus adds, with the cancel of pending
  // reminders before the dismissal of shown ones.
  backend->calls.clear();
  scene.SendApplicationFocus(true);
  EXPECT_EQ(log.Count("[NotificationManager] ResetAllNotifications"), 1u);
  EXPECT_EQ(backend->calls, (std::vector<std::string>{"CancelAll", "DismissAll"}));
  EXPECT_FALSE(reminders.waitingForInitialize);
}

TEST_F(NotificationManagerTest, ComingBackBeforeInitialisationDefersTheResetToIt) {
  auto& reminders = Create();
  LogCapture log;
  reminders.OnApplicationFocus(true);
  // Focus came before the first run, so the wish to reset is only noted and the backend is left
  // alone.
  EXPECT_TRUE(reminders.waitingForInitialize);
  EXPECT_TRUE(backend->calls.empty());
  EXPECT_EQ(log.Count("[NotificationManager] ResetAllNotifications"), 0u);

  Frames(1);
  // The held-back reset runs in the same frame, straight after Initialize.
  EXPECT_EQ(backend->calls, (std::vector<std::string>{"Initialize", "CancelAll", "DismissAll"}));
  EXPECT_EQ(log.Count("[NotificationManager] ResetAllNotifications"), 1u);
  EXPECT_FALSE(reminders.waitingForInitialize);

  // Further frames add no calls, so the deferred reset happens once.
  Frames(2);
  EXPECT_EQ(backend->calls.size(), 3u);
}

TEST_F(NotificationManagerTest, WithoutAManagerNothingIsSentAndOneWarningIsLogged) {
  LogCapture log;
  auto& reminders = Create(false);
  Frames(1);
  EXPECT_EQ(log.Count("[NotificationManager] No notifications manager is set"), 1u);
  reminders.OnApplicationFocus(false);
  reminders.OnApplicationFocus(true);
  EXPECT_TRUE(backend->calls.empty());
  // Without a manager the initialisation never happens, so the reset stays pending, and neither
  // focus change reaches the backend.
  EXPECT_TRUE(reminders.waitingForInitialize);
}

}  // namespace

// A cold start: the window's first focus arrives in the first frame, through the window's event
// path, before the component's first run; last session's reminders are cleared all the same.
TEST_F(NotificationManagerTest, AColdStartClearsLastSessionsReminders) {
  engine::ApplicationSettings settings;
  settings.mode = engine::RunMode::Offscreen;
  settings.window.width = 90;
  settings.window.height = 160;
  engine::Application app(settings);
  // Machines without an offscreen OpenGL context skip the test instead of failing it.
  if (!app.Open()) GTEST_SKIP() << "No offscreen OpenGL context could be created";
  // Uses its own scene, tied to the application, in place of the fixture's. Declared after `app`,
  // it is destroyed first, while the application still exists.
  engine::Scene game;
  engine::AttachEngineSystems(game, app);
  auto& object = game.CreateObject("Notifications");
  auto& reminders = object.AddComponent<NotificationManager>();
  reminders.manager = &object.AddComponent<GameNotificationsManager>();
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  // The event carries the id of the real window, as a focus event from the system would.
  focus.window.windowID = SDL_GetWindowID(app.window()->sdlWindow());
  // Queued before the frame runs, so the event is already waiting when RunOneFrame starts and the
  // component has not had its first run.
  SDL_PushEvent(&focus);
  LogCapture log;
  app.RunOneFrame(game);
  // The order matches the deferred reset: had focus been handled without waiting, the cancel would
  // come before Initialize or be lost.
  EXPECT_EQ(backend->calls, (std::vector<std::string>{"Initialize", "CancelAll", "DismissAll"}));
  EXPECT_EQ(log.Count("[NotificationManager] ResetAllNotifications"), 1u);
  EXPECT_FALSE(reminders.waitingForInitialize);
}
