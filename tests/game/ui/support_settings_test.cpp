// The support address from its settings asset, and what a mail to a missing address does.
#include "game/ui/support_settings.hpp"

#include <gtest/gtest.h>

#include "engine/assets/asset_database.hpp"
#include "fake_analytics_backends.hpp"
#include "fake_native_bridge.hpp"
#include "game/ui/mail.hpp"
#include "scene_fixture.hpp"

using pluxo::SupportSettings;
using testing_support::LogCapture;

namespace {

// One asset text with what parsing must keep and log. An address and a log line exclude each
// other: a row has one or the other.
struct SettingsCase {
  const char* name;
  const char* json;
  const char* address;  // what is kept; empty when nothing is
  const char* logged;   // the one line, or nullptr for none
};

class SupportSettingsParse : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(SupportSettingsParse, KeepsOnlyAPlainAddressAndLogsOnceOtherwise) {
  // Has to exist before Parse runs, since it collects the lines logged during its lifetime.
  LogCapture log;
  const SupportSettings settings = SupportSettings::Parse(GetParam().json);
  EXPECT_EQ(settings.SupportMailAddress, GetParam().address);
  if (GetParam().logged) {
    // An ASSERT, because the checks below call front(), which needs at least one line.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.Contains(GetParam().logged)) << log.lines.front();
    EXPECT_EQ(log.lines.front().find('\n'), std::string::npos) << "one line, whatever the asset holds";
  } else {
    // The streamed front() is evaluated only if the check fails, and then the list is not empty.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
  }
}

// The first three bad rows hold no usable text under the key and share one message; the last two
// hold a text that is refused as an address. In the raw string the `\n` is still two characters,
// and the JSON parser turns it into a real line break. That is how a break could get into the log
// message.
INSTANTIATE_TEST_SUITE_P(
    Assets, SupportSettingsParse,
    ::testing::Values(
        SettingsCase{"Plain", R"({"SupportMailAddress": "help@pluxoball.example"})", "help@pluxoball.example", nullptr},
        SettingsCase{"Missing", R"({"note": "no address"})", "", "No \"SupportMailAddress\" text"},
        SettingsCase{"NotAText", R"({"SupportMailAddress": 12})", "", "No \"SupportMailAddress\" text"},
        SettingsCase{"NotJson", "SupportMailAddress=help@pluxoball.example", "", "No \"SupportMailAddress\" text"},
        SettingsCase{"WithAQuery", R"({"SupportMailAddress": "help@pluxoball.example?bcc=x@evil.example"})", "",
                     "is not a plain mail address"},
        SettingsCase{"WithALineBreak", R"({"SupportMailAddress": "help@pluxoball.example\nBcc: x@evil.example"})", "",
                     "is not a plain mail address"}),
    [](const auto& param) { return std::string(param.param.name); });

// Reads the asset shipped with the game, so an edit that empties or garbles the address fails
// here. It has no fixture, hence the asset root is set in the test.
TEST(SupportSettings, TheGamesAssetHoldsAPlainAddress) {
  engine::AssetDatabase::Instance().SetRoot("assets");
  LogCapture log;
  EXPECT_FALSE(SupportSettings::Load().SupportMailAddress.empty());
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

TEST(SupportSettings, AMailToNoUsableAddressIsLoggedOnOneLineAndOpensNothing) {
  testing_support::FakePlatform platform;
  auto native = testing_support::InstallFakeNativeBridge();
  // Off Android, so that an opened mail would turn up among the fake platform's links.
  native->android = false;
  // An empty address, one that starts with a byte that never occurs in UTF-8, and one with a line
  // break. The escape `\xff` ends before the "h", which is not a hex digit.
  for (const char* address : {"", "\xffhelp@pluxoball.example", "help@pluxoball.example\r\nBcc: x@evil.example"}) {
    // A new capture for each address, so the count of one line holds per address and not for all
    // three together.
    LogCapture log;
    EXPECT_FALSE(pluxo::Mail::SendMail(address, "Pluxo Ball (TicketId: T1234560 2)", "text"));
    ASSERT_EQ(log.lines.size(), 1u) << address;
    EXPECT_EQ(log.lines.front().find_first_of("\r\n"), std::string::npos) << log.lines.front();
  }
  // Checked once after the loop, as the list covers all three attempts.
  EXPECT_TRUE(platform.links->opened.empty());
  testing_support::UninstallNativeBridge();
}

}  // namespace
