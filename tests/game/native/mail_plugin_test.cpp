// The native mail plugin's call: four texts in order, failures answered, not thrown.
#include "game/native/mail_plugin.hpp"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "fake_native_bridge.hpp"
#include "game/platform/desktop_native_bridge.hpp"
#include "scene_fixture.hpp"

using pluxo::NativeArgument;
using pluxo::KestroNative::MailPlugin;

namespace {

// GoogleTest builds a new fixture for each test, so the fake bridge is installed as the member is
// initialised, before the test body, and uninstalled in the destructor. No test sees calls
// recorded by another.
class MailPluginTest : public ::testing::Test {
 protected:
  std::shared_ptr<testing_support::FakeNativeBridge> fake = testing_support::InstallFakeNativeBridge();
  ~MailPluginTest() override { testing_support::UninstallNativeBridge(); }
};

TEST_F(MailPluginTest, CallsTheStaticSendMailWithAddressSubjectBodyAndChooserTitle) {
  // A result that is present but holds JSON null counts as success. It differs from the empty
  // optional that the next test uses for failure.
  fake->staticResult = nlohmann::json(nullptr);  // a void method
  EXPECT_TRUE(MailPlugin::SendMail("support@pluxoball.example", "Subject", "Body\nline"));
  ASSERT_EQ(fake->staticCallsWithArguments.size(), 1u);
  const auto& call = fake->staticCallsWithArguments.front();
  EXPECT_EQ(call.className, "com.mycompany.mail.Plugin");
  EXPECT_EQ(call.method, "sendMail");
  // SendMail gets three texts, and the fourth, the chooser's title, is its own addition. The
  // comparison also fixes the order.
  const std::vector<NativeArgument> expected{std::string("support@pluxoball.example"), std::string("Subject"),
                                             std::string("Body\nline"), std::string("Send via...")};
  EXPECT_EQ(call.arguments, expected);
}

TEST_F(MailPluginTest, AFailedOrThrowingCallIsAnsweredFalseAndLoggedWithoutTheTexts) {
  // Two failures are tried: an empty result, then a bridge told to throw. The log capture is made
  // inside the loop, so the count of one applies to each round.
  for (bool throws : {false, true}) {
    fake->staticResult = std::nullopt;
    fake->throwOnCall = throws;
    testing_support::LogCapture log;
    EXPECT_FALSE(MailPlugin::SendMail("support@pluxoball.example", "Secret subject", "Private body"));
    EXPECT_EQ(log.Count("sendMail failed"), 1u);
    EXPECT_FALSE(log.Contains("Private body"));
    EXPECT_FALSE(log.Contains("Secret subject"));
  }
}

TEST(DesktopNativeBridgeTextCalls, FailAsOffTheDeviceAndWriteNothing) {
  const auto file = std::filesystem::temp_directory_path() / ("pluxo_bridge_text_" + std::to_string(::getpid()));
  std::filesystem::remove(file);
  pluxo::DesktopNativeBridge bridge(file, {});
  const std::array<NativeArgument, 2> arguments{std::string("a player's comment"), 3};
  EXPECT_EQ(bridge.CallStatic("com.mycompany.mail.Plugin", "sendMail", arguments), std::nullopt);
  // The file may be missing or empty, but must hold no bytes. Existence is tested first because
  // file_size throws for a missing file.
  EXPECT_FALSE(std::filesystem::exists(file) && std::filesystem::file_size(file) > 0);
  std::filesystem::remove(file);
}

}  // namespace
