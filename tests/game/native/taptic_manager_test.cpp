/*
 * Checks haptic feedback, the rate popup, the static call helper and the API level lookup against
 * a fake native bridge. Calls go through the static game classes into the fake, which records
 * created objects and method calls and can be told to fail, throw or report that it is not on a
 * device. The first haptic call makes the vibration object and later ones reuse its id. Failures
 * are expected to end in a log line and a default value, not in an exception.
 */
#include "game/native/taptic_manager.hpp"

#include <gtest/gtest.h>

#include "fake_native_bridge.hpp"
#include "game/native/android_version.hpp"
#include "game/native/jni_util.hpp"
#include "game/native/kestro_android_vibrations.hpp"
#include "game/native/kestro_rate_popup.hpp"
#include "scene_fixture.hpp"

using pluxo::KestroNative::ImpactFeedback;
using pluxo::KestroNative::NotificationFeedback;
using pluxo::KestroNative::TapticManager;
using pluxo::KestroNative::RatePopup::KestroAndroidVibrations;
using pluxo::KestroNative::RatePopup::KestroRatePopup;
using pluxo::KestroNative::Utils::JniUtil;

namespace {

// The classes under test are used through static methods, so each test depends on starting with no
// vibration object kept from the one before. The fake goes in when the fixture is built and comes
// out when it is destroyed.
class NativeBridgeTest : public ::testing::Test {
 protected:
  std::shared_ptr<testing_support::FakeNativeBridge> fake = testing_support::InstallFakeNativeBridge();
  ~NativeBridgeTest() override { testing_support::UninstallNativeBridge(); }
};

TEST_F(NativeBridgeTest, FirstHapticCallCreatesTheVibrationObjectOnceAndLaterCallsReuseIt) {
  TapticManager::Selection();
  TapticManager::Impact(ImpactFeedback::Heavy);
  TapticManager::Notification(NotificationFeedback::Error);
  // Three feedback calls, yet one object: creation is tied to the first call, and all three
  // vibrations go to id 1.
  ASSERT_EQ(fake->created, std::vector<std::string>{KestroAndroidVibrations::ClassName});
  ASSERT_EQ(fake->calls.size(), 3u);
  for (const auto& call : fake->calls) EXPECT_EQ(call.object, 1u);
}

struct AmplitudeCase {
  const char* name;
  // A plain function pointer is enough, because the lambdas in the table capture nothing.
  void (*call)();
  int amplitude;
};

class HapticAmplitude : public NativeBridgeTest, public ::testing::WithParamInterface<AmplitudeCase> {};

TEST_P(HapticAmplitude, MapsToTheNativeAmplitude) {
  GetParam().call();
  EXPECT_EQ(fake->Amplitudes(), std::vector<int>{GetParam().amplitude});
}

// Three strengths cover all the feedback kinds: 1, 128 and 255. Success, Warning and Error share
// the amplitudes of Light, Medium and Heavy, and Selection uses the lightest.
INSTANTIATE_TEST_SUITE_P(
    Feedback, HapticAmplitude,
    ::testing::Values(AmplitudeCase{"Light", [] { TapticManager::Impact(ImpactFeedback::Light); }, 1},
                      AmplitudeCase{"Medium", [] { TapticManager::Impact(ImpactFeedback::Medium); }, 128},
                      AmplitudeCase{"Heavy", [] { TapticManager::Impact(ImpactFeedback::Heavy); }, 255},
                      AmplitudeCase{"Success", [] { TapticManager::Notification(NotificationFeedback::Success); }, 1},
                      AmplitudeCase{"Warning", [] { TapticManager::Notification(NotificationFeedback::Warning); }, 128},
                      AmplitudeCase{"Error", [] { TapticManager::Notification(NotificationFeedback::Error); }, 255},
                      AmplitudeCase{"Selection", [] { TapticManager::Selection(); }, 1}),
    [](const auto& param) { return std::string(param.param.name); });

class VibrateIntensity : public NativeBridgeTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(VibrateIntensity, WrapsModuloThree) {
  // Vibrate does not create the object itself, so Init has to come first when TapticManager is not
  // used.
  KestroAndroidVibrations::Init();
  KestroAndroidVibrations::Vibrate(GetParam().first);
  EXPECT_EQ(fake->Amplitudes(), std::vector<int>{GetParam().second});
}

// The intensity picks from 1, 128 and 255 by its remainder modulo 3, so 3 gives 1 and 5 gives 255.
// For -1 the expected choice is the last one, 255, although the C++ expression -1 % 3 is -1, so a
// plain remainder used as an index would not do.
INSTANTIATE_TEST_SUITE_P(Intensities, VibrateIntensity,
                         ::testing::Values(std::pair{0, 1}, std::pair{1, 128}, std::pair{2, 255}, std::pair{3, 1},
                                           std::pair{5, 255}, std::pair{-1, 255}));

TEST_F(NativeBridgeTest, WithoutAnActivityNothingIsMadeOrVibratedAndNothingIsRetried) {
  fake->activity.reset();
  testing_support::LogCapture log;
  TapticManager::Impact(ImpactFeedback::Medium);
  TapticManager::Impact(ImpactFeedback::Medium);
  EXPECT_TRUE(fake->created.empty());
  EXPECT_TRUE(fake->calls.empty());
  // Two impacts but one log line: the failed start is remembered and not tried again on the second
  // call.
  EXPECT_EQ(log.Count("No current activity"), 1u);
}

TEST_F(NativeBridgeTest, AnObjectThatCannotBeMadeLeavesVibrateDoingNothing) {
  fake->failNewObject = true;
  TapticManager::Selection();
  // Selection goes on to vibrate even though creation failed, so Vibrate must cope with a missing
  // object.
  EXPECT_FALSE(KestroAndroidVibrations::HasObject());
  EXPECT_TRUE(fake->calls.empty());
}

TEST_F(NativeBridgeTest, VibrateBeforeInitDoesNothing) {
  KestroAndroidVibrations::Vibrate(1);
  EXPECT_TRUE(fake->calls.empty());
}

TEST_F(NativeBridgeTest, AThrowingNativeCallIsLoggedNotPropagated) {
  fake->throwOnCall = true;
  testing_support::LogCapture log;
  EXPECT_NO_THROW(TapticManager::Selection());
  EXPECT_NO_THROW(JniUtil::StaticCall("finish", "some.Class"));
  // The arguments are the method, the default and the class. The call throws inside the fake and
  // the caller gets its default 4 back.
  EXPECT_EQ(JniUtil::StaticCall<int>("count", 4, "some.Class"), 4);
  EXPECT_TRUE(log.Contains("[Vibrations] vibrate failed"));
  EXPECT_TRUE(log.Contains("[JniUtil] some.Class.count failed"));
}

TEST_F(NativeBridgeTest, StaticCallOffTheDeviceGivesTheDefaultWithoutTouchingTheNativeSide) {
  fake->android = false;
  EXPECT_EQ(JniUtil::StaticCall<int>("count", 4, "some.Class"), 4);
  JniUtil::StaticCall("finish", "some.Class");
  // Off the device the default is returned before the bridge is asked, so the fake counts no
  // static call.
  EXPECT_EQ(fake->staticCalls, 0);
}

TEST_F(NativeBridgeTest, StaticCallOnTheDeviceGivesTheResultOrTheDefaultWhenItFailsOrHasAnotherType) {
  EXPECT_EQ(JniUtil::StaticCall<int>("count", 4, "some.Class"), 7);
  // The fake answers with the integer 7. Asked for a string, the helper treats the type mismatch
  // like a failure and gives the default "none".
  EXPECT_EQ(JniUtil::StaticCall<std::string>("name", "none", "some.Class"), "none");
  fake->staticResult.reset();
  EXPECT_EQ(JniUtil::StaticCall<int>("count", 4, "some.Class"), 4);
}

TEST_F(NativeBridgeTest, SdkIntReadsTheVersionFieldAndFallsBackToZero) {
  EXPECT_EQ(pluxo::KestroNative::AndroidVersion::SDK_INT(), 31);
  fake->sdkInt.reset();
  testing_support::LogCapture log;
  // 0 is below every real API level, so checks for a minimum level fail when the version is
  // unknown.
  EXPECT_EQ(pluxo::KestroNative::AndroidVersion::SDK_INT(), 0);
  EXPECT_TRUE(log.Contains("SDK_INT could not be read"));
}

TEST_F(NativeBridgeTest, RatePopupMakesItsObjectOnceAndShowsTheProductName) {
  KestroRatePopup::ShowRatePopup();
  KestroRatePopup::ShowRatePopup();
  // The popup object is kept between calls as the vibration object is: two shows, one creation.
  EXPECT_EQ(fake->created, std::vector<std::string>{KestroRatePopup::AndroidClassName});
  ASSERT_EQ(fake->calls.size(), 2u);
  EXPECT_EQ(fake->calls[0].method, "show");
  EXPECT_EQ(std::get<std::string>(fake->calls[0].argument), "Pluxo Ball");
}

}  // namespace
