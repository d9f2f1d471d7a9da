// The native side and local notifications of a platform that has neither (a browser): each call
// is one log line, nothing is written or kept, and the game's callers carry on.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>

#include <nlohmann/json.hpp>

#include "game/platform/log_only_native_bridge.hpp"
#include "game/platform/log_only_notifications_backend.hpp"
#include "scene_fixture.hpp"

using pluxo::LogOnlyNativeBridge;
using pluxo::LogOnlyNotificationsBackend;
using pluxo::NativeArgument;
using testing_support::LogCapture;

namespace {

constexpr const char* Vibrations = "com.pellvarquinto.kestronativeandroid.Vibrations";

// The capture begins after the activity has been read, so the four lines are exactly the two
// objects made and the two calls on the first of them. Handles are non-zero and differ from each
// other, and a call's line carries the class name found through its handle.
TEST(LogOnlyNativeBridge, EachObjectMadeAndEachMethodCalledIsOneLogLine) {
  LogOnlyNativeBridge bridge;
  EXPECT_FALSE(bridge.IsAndroid());
  ASSERT_EQ(bridge.CurrentActivity(), std::string(LogOnlyNativeBridge::Activity));
  LogCapture log;
  const auto first = bridge.NewObject(Vibrations, *bridge.CurrentActivity());
  const auto second = bridge.NewObject("com.example.Other", *bridge.CurrentActivity());
  EXPECT_NE(first, 0u);
  EXPECT_NE(first, second);
  EXPECT_TRUE(bridge.CallMethod(first, "vibrate", NativeArgument{128}));
  EXPECT_TRUE(bridge.CallMethod(first, "vibrate", NativeArgument{1}));
  ASSERT_EQ(log.lines.size(), 4u);
  EXPECT_EQ(log.Count(std::string("[NativeBridge] new ") + Vibrations), 1u);
  EXPECT_EQ(log.Count(std::string("[NativeBridge] vibrate 128 on ") + Vibrations), 1u);
  EXPECT_EQ(log.Count(std::string("[NativeBridge] vibrate 1 on ") + Vibrations), 1u);
}

// The capture starts after the object is made, so its single line belongs to the call. The call is
// still logged and still succeeds, but the words of a text argument stay out of the log, unlike
// the numbers in the test above.
TEST(LogOnlyNativeBridge, ATextArgumentIsNotLogged) {
  LogOnlyNativeBridge bridge;
  const auto popup = bridge.NewObject("com.example.RatePopup", "BrowserPage");
  LogCapture log;
  EXPECT_TRUE(bridge.CallMethod(popup, "show", NativeArgument{std::string("my secret words")}));
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].find("secret"), std::string::npos) << log.lines[0];
}

// No object has been made on this bridge, so 7 is a handle it never gave out. The caller gets
// false and one warning, not an exception.
TEST(LogOnlyNativeBridge, AMethodOfAnObjectNeverMadeFailsWithAWarning) {
  LogOnlyNativeBridge bridge;
  LogCapture log;
  EXPECT_FALSE(bridge.CallMethod(7, "vibrate", NativeArgument{1}));
  EXPECT_EQ(log.Count("called on an object that was never made"), 1u);
}

// Unlike calls on objects, static calls report failure and leave no line, whether they carry
// arguments or not. The capture is opened before the first of them and checked last, so it covers
// the field reads too.
TEST(LogOnlyNativeBridge, StaticCallsFailQuietlyAndTheApiLevelIsZero) {
  LogOnlyNativeBridge bridge;
  LogCapture log;
  const std::array<NativeArgument, 2> arguments{std::string("someone@example.com"), std::string("body")};
  EXPECT_FALSE(bridge.CallStatic("com.mycompany.mail.Plugin", "sendMail", arguments));
  EXPECT_FALSE(bridge.CallStatic("com.example.Thing", "get"));
  EXPECT_EQ(bridge.StaticIntField("android.os.Build$VERSION", "SDK_INT"), 0);
  EXPECT_FALSE(bridge.StaticIntField("android.os.Build$VERSION", "RELEASE"));
  EXPECT_TRUE(log.lines.empty());
}

TEST(LogOnlyNotifications, EachCallIsOneLogLineAndInitialisesOnce) {
  LogOnlyNotificationsBackend backend;
  EXPECT_FALSE(backend.IsInitialized());
  LogCapture log;
  pluxo::NotificationChannel channel;
  channel.id = "reminder_channel";
  backend.Initialize({channel});
  EXPECT_TRUE(backend.IsInitialized());
  pluxo::GameNotification reminder;
  reminder.id = 1001;
  reminder.title = "Come back";
  // This is 20454 days of 86400 seconds after the Unix epoch, a midnight in UTC, which is why the
  // expected line shows a time of all zeros.
  reminder.deliveryTime = std::chrono::system_clock::time_point(std::chrono::seconds(1767225600));
  backend.Schedule(reminder, false);
  // Without an id the log line changes its wording from "notification 1001" to "a notification",
  // which lets the two Schedule calls be counted apart.
  reminder.id.reset();
  backend.Schedule(reminder, true);
  backend.CancelAll();
  backend.DismissAll();
  // One line for each of the five calls made since the capture began. The reschedule wording
  // counted below is therefore part of a Schedule line and not a line of its own.
  ASSERT_EQ(log.lines.size(), 5u);
  EXPECT_EQ(log.Count("[Notifications] Initialised with 1 channel(s) (reminder_channel)"), 1u);
  EXPECT_EQ(log.Count("[Notifications] Scheduled notification 1001 \"Come back\" for 2026-01-01T00:00:00Z"), 1u);
  EXPECT_EQ(log.Count("[Notifications] Scheduled a notification \"Come back\""), 1u);
  EXPECT_EQ(log.Count("with the reschedule flag"), 1u);
  EXPECT_EQ(log.Count("[Notifications] Cancelled"), 1u);
  EXPECT_EQ(log.Count("[Notifications] Dismissed"), 1u);
}

}  // namespace
