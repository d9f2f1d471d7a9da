// The device model read from a browser's user agent, as it goes into a support mail.
#include "game/platform/user_agent_model.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// An empty model means that nothing could be read, which is not the same as an empty text. The
// name becomes the suffix of the test's name, so it must be unique and hold only letters, digits
// and underscores.
struct UserAgentCase {
  const char* name;
  const char* userAgent;
  std::optional<std::string> model;
};

class UserAgentModelTest : public ::testing::TestWithParam<UserAgentCase> {};

// The expected texts come from the parts between the first brackets, separated by semicolons. For
// "Linux; Android 9; SM-G960F Build/PPR1.180610.011" the leading Linux goes, the build suffix is
// cut off, and "Android 9 SM-G960F" remains.
TEST_P(UserAgentModelTest, NamesTheSystemAndDevice) {
  EXPECT_EQ(pluxo::DeviceModelFromUserAgent(GetParam().userAgent), GetParam().model);
}

// Further rules the cases pin down: Apple versions swap underscores for dots (17_1_2 becomes
// 17.1.2), and parts such as wv, rv:121.0, Win64 and X11 are dropped. A missing closing bracket
// still lets the text be read to its end, while missing or empty brackets give no model. Control
// characters are removed without a space in their place, so "Pix\r\nel\t7" becomes "Pixel7" and
// cannot break a line of the mail.
INSTANTIATE_TEST_SUITE_P(
    Browsers, UserAgentModelTest,
    ::testing::Values(
        UserAgentCase{"AndroidChrome",
                      "Mozilla/5.0 (Linux; Android 14; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) "
                      "Chrome/120.0.0.0 Mobile Safari/537.36",
                      "Android 14 Pixel 7"},
        UserAgentCase{"AndroidReduced",
                      "Mozilla/5.0 (Linux; Android 10; K) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Mobile "
                      "Safari/537.36",
                      "Android 10 K"},
        UserAgentCase{"AndroidBuildSuffix",
                      "Mozilla/5.0 (Linux; Android 9; SM-G960F Build/PPR1.180610.011) AppleWebKit/537.36",
                      "Android 9 SM-G960F"},
        UserAgentCase{"AndroidWebView", "Mozilla/5.0 (Linux; Android 12; wv) AppleWebKit/537.36", "Android 12"},
        UserAgentCase{"AndroidFirefox", "Mozilla/5.0 (Android 13; Mobile; rv:121.0) Gecko/121.0 Firefox/121.0",
                      "Android 13 Mobile"},
        UserAgentCase{"IPhone",
                      "Mozilla/5.0 (iPhone; CPU iPhone OS 17_1_2 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like "
                      "Gecko) Version/17.1 Mobile/15E148 Safari/604.1",
                      "iPhone iOS 17.1.2"},
        UserAgentCase{"IPad", "Mozilla/5.0 (iPad; CPU OS 16_6 like Mac OS X) AppleWebKit/605.1.15", "iPad iOS 16.6"},
        UserAgentCase{"Mac", "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15",
                      "Mac OS X 10.15.7"},
        UserAgentCase{"Windows", "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36", "Windows NT 10.0 x64"},
        UserAgentCase{"HeadlessLinux",
                      "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) HeadlessChrome/120.0 "
                      "Safari/537.36",
                      "Linux x86_64"},
        UserAgentCase{"ChromeOs", "Mozilla/5.0 (X11; CrOS x86_64 14541.0.0) AppleWebKit/537.36",
                      "CrOS x86_64 14541.0.0"},
        UserAgentCase{"Empty", "", std::nullopt}, UserAgentCase{"NoBrackets", "curl/8.5.0", std::nullopt},
        UserAgentCase{"Unclosed", "Mozilla/5.0 (Linux; Android 11; Nokia", "Android 11 Nokia"},
        UserAgentCase{"EmptyBrackets", "Mozilla/5.0 () Gecko", std::nullopt},
        UserAgentCase{"ControlCharacters", "Mozilla/5.0 (Linux; Android 14; Pix\r\nel\t7)", "Android 14 Pixel7"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
