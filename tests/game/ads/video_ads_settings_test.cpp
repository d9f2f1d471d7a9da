// The rewarded-video configuration of the SDK settings asset, and the desktop network's own
// settings asset and launch flag.
#include "game/ads/video_ads_settings.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "engine/assets/asset_database.hpp"
#include "game/bootstrap/kestro_settings.hpp"
#include "game/platform/desktop_video_network_settings.hpp"
#include "game/platform/guid_text.hpp"
#include "game/platform/video_network_options.hpp"
#include "scene_fixture.hpp"

using pluxo::DesktopVideoNetworkSettings;
using pluxo::VideoAdsSettings;
using pluxo::VideoNetworkAnswer;
using testing_support::LogCapture;

namespace {

// Checks how two kinds of settings are read from JSON: the identifiers of the rewarded-video
// service, and the answer and timings of the desktop network. In both, a bad field is left empty
// or keeps its default, one line is logged for it and reading goes on; for the identifiers that
// line must not repeat the value. A launch flag can also force the desktop network's answer. That
// forced answer is static state, so the tests that load the asset clear it with
// ForceAnswer(std::nullopt) to see the asset's own.
VideoAdsSettings ParseVideoAds(const std::string& json) { return VideoAdsSettings::Parse(nlohmann::json::parse(json)); }

TEST(VideoAdsSettings, TheShippedAssetHoldsGuidIdentifiersForBothPlatforms) {
  engine::AssetDatabase::Instance().SetRoot("assets");
  const pluxo::KestroSettings settings = pluxo::KestroSettings::Load();
  for (const VideoAdsSettings::Platform* platform : {&settings.VideoAds.Android, &settings.VideoAds.Ios}) {
    EXPECT_TRUE(pluxo::IsGuidText(platform->AppId));
    // An ASSERT and not an EXPECT, because at() on the next line throws when the zone is missing.
    ASSERT_EQ(platform->Zones.count(VideoAdsSettings::RewardedZone), 1u);
    EXPECT_TRUE(pluxo::IsGuidText(platform->Zones.at(VideoAdsSettings::RewardedZone)));
  }
  EXPECT_TRUE(pluxo::IsAppKeyText(settings.VideoAds.AltAppKey));
  // Notices when one platform's identifiers have been copied over the other's.
  EXPECT_NE(settings.VideoAds.Android, settings.VideoAds.Ios);
}

// A field in the wrong form is left out with one line that names the field, never the value.
TEST(VideoAdsSettings, IdentifiersNotInTheirFormAreLeftOutAndNotLogged) {
  LogCapture log;
  const VideoAdsSettings settings = ParseVideoAds(R"({
    "Android": {"AppId": "secret-app-id", "Zones": {"Rewarded": "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d",
                                                    "Banner": "secret-zone"}},
    "iOS": "secret-section",
    "AltAppKey": "secret-key"
  })");
  EXPECT_EQ(settings.Android.AppId, "");
  // Fields are dropped one by one: the good zone stays, although the zone beside it and the AppId
  // above it are refused.
  EXPECT_EQ(settings.Android.Zones,
            (std::map<std::string, std::string>{{"Rewarded", "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d"}}));
  // A section that is a string and not an object gives an empty platform, as if it were not there.
  EXPECT_EQ(settings.Ios, VideoAdsSettings::Platform{});
  EXPECT_EQ(settings.AltAppKey, "");
  EXPECT_EQ(log.Count("VideoAds.Android.AppId is missing or not a GUID"), 1u);
  EXPECT_EQ(log.Count("VideoAds.Android.Zones.Banner is not a GUID"), 1u);
  EXPECT_EQ(log.Count("VideoAds.iOS is missing or not an object"), 1u);
  EXPECT_EQ(log.Count("AltAppKey is missing or not 8 hexadecimal digits"), 1u);
  // The refused values all contain "secret", so this one search covers each of them.
  for (const std::string& line : log.lines) EXPECT_EQ(line.find("secret"), std::string::npos) << line;
}

TEST(VideoAdsSettings, AnAppKeyIsEightHexadecimalDigits) {
  // Seven and nine digits miss the length by one on either side. The entries with a g and with a
  // hyphen have eight characters, so they show that length alone is not enough.
  const struct {
    const char* text;
    bool key;
  } cases[] = {{"a263f04f", true},  {"A263F04F", true}, {"a263f04", false}, {"a263f04f0", false},
               {"a263g04f", false}, {"", false},        {"a263-04f", false}};
  for (const auto& c : cases) EXPECT_EQ(pluxo::IsAppKeyText(c.text), c.key) << '"' << c.text << '"';
}

TEST(VideoAdsSettings, NoSectionShowsNoVideos) {
  LogCapture log;
  // A default-constructed nlohmann::json is null and plays the missing section here; it must give
  // empty settings and one line, not an exception.
  const VideoAdsSettings settings = VideoAdsSettings::Parse(nlohmann::json());
  EXPECT_EQ(settings.Android, VideoAdsSettings::Platform{});
  EXPECT_EQ(log.Count("VideoAds is missing or not an object"), 1u);
}

TEST(DesktopVideoNetworkSettings, TheShippedAssetAnswersWithAVideo) {
  engine::AssetDatabase::Instance().SetRoot("assets");
  // Clears an answer that an earlier test may have forced, which would hide the one in the asset.
  DesktopVideoNetworkSettings::ForceAnswer(std::nullopt);
  LogCapture log;
  const DesktopVideoNetworkSettings settings = DesktopVideoNetworkSettings::Load();
  EXPECT_EQ(settings.Answer, VideoNetworkAnswer::Fill);
  EXPECT_GT(settings.CountdownSeconds, 0);
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

TEST(DesktopVideoNetworkSettings, FieldsReadAndBadOnesKeepTheirDefaults) {
  // The expected timings are taken from here, so the table still holds if the default seconds
  // change. The default answer, Fill, is written out in the rows.
  const DesktopVideoNetworkSettings defaults;
  const struct {
    const char* json;
    VideoNetworkAnswer answer;
    double loadSeconds;
    double countdownSeconds;
    const char* logged;  // nullptr: nothing
  } cases[] = {
      {R"({"Answer": "no-fill", "LoadSeconds": 0.25, "CountdownSeconds": 3})", VideoNetworkAnswer::NoFill, 0.25, 3,
       nullptr},
      {R"({"Answer": "load-error"})", VideoNetworkAnswer::LoadError, defaults.LoadSeconds, defaults.CountdownSeconds,
       nullptr},
      {R"({"Answer": "close-early", "LoadSeconds": 0})", VideoNetworkAnswer::CloseEarly, 0, defaults.CountdownSeconds,
       nullptr},
      {R"({"Answer": "always"})", VideoNetworkAnswer::Fill, defaults.LoadSeconds, defaults.CountdownSeconds,
       "Answer is not one of fill, no-fill, load-error, close-early"},
      {R"({"Answer": 2})", VideoNetworkAnswer::Fill, defaults.LoadSeconds, defaults.CountdownSeconds,
       "Answer is not one of"},
      {R"({"LoadSeconds": -1})", VideoNetworkAnswer::Fill, defaults.LoadSeconds, defaults.CountdownSeconds,
       "LoadSeconds is not a number of seconds of at least 0"},
      {R"({"CountdownSeconds": "five"})", VideoNetworkAnswer::Fill, defaults.LoadSeconds, defaults.CountdownSeconds,
       "CountdownSeconds is not a number of seconds"},
      {R"([1, 2])", VideoNetworkAnswer::Fill, defaults.LoadSeconds, defaults.CountdownSeconds,
       "The settings are not a JSON object"},
      {R"({"Answer": )", VideoNetworkAnswer::Fill, defaults.LoadSeconds, defaults.CountdownSeconds,
       "The settings are not a JSON object"},
  };
  for (const auto& c : cases) {
    LogCapture log;
    // The last two rows fail in different ways: [1, 2] is valid JSON but no object, while the text
    // that breaks off after "Answer" is no JSON at all. Both must give the defaults and the same
    // line, without an exception.
    const DesktopVideoNetworkSettings settings = DesktopVideoNetworkSettings::Parse(c.json);
    EXPECT_EQ(settings.Answer, c.answer) << c.json;
    EXPECT_EQ(settings.LoadSeconds, c.loadSeconds) << c.json;
    EXPECT_EQ(settings.CountdownSeconds, c.countdownSeconds) << c.json;
    // One line for a refused input and none for a good one, so a default that is kept never goes
    // unnoticed.
    EXPECT_EQ(log.lines.size(), c.logged ? 1u : 0u) << c.json;
    if (c.logged) {
      EXPECT_TRUE(log.Contains(c.logged)) << c.json;
    }
  }
}

TEST(DesktopVideoNetworkSettings, TheLaunchFlagOverridesTheAssetsAnswer) {
  engine::AssetDatabase::Instance().SetRoot("assets");
  const struct {
    const char* flag;
    VideoNetworkAnswer answer;
  } cases[] = {{"fill", VideoNetworkAnswer::Fill},
               {"no-fill", VideoNetworkAnswer::NoFill},
               {"load-error", VideoNetworkAnswer::LoadError},
               {"close-early", VideoNetworkAnswer::CloseEarly}};
  for (const auto& c : cases) {
    CLI::App app;
    std::optional<VideoNetworkAnswer> answer;
    pluxo::AddVideoNetworkOptions(app, answer);
    std::vector<std::string> args = {"--video-answer", c.flag};
    // CLI11 takes a vector of arguments last one first, so "--video-answer", "no-fill" has to be
    // passed as "no-fill", "--video-answer".
    std::reverse(args.begin(), args.end());
    app.parse(args);
    ASSERT_EQ(answer, c.answer) << c.flag;
    DesktopVideoNetworkSettings::ForceAnswer(answer);
    // The asset's own answer is Fill, so it is the other three rows that prove the flag wins over
    // it.
    EXPECT_EQ(DesktopVideoNetworkSettings::Load().Answer, c.answer) << c.flag;
  }
  // Undoes the last forced answer for the tests that follow; the check after it shows that the
  // asset's answer counts again.
  DesktopVideoNetworkSettings::ForceAnswer(std::nullopt);
  EXPECT_EQ(DesktopVideoNetworkSettings::Load().Answer, VideoNetworkAnswer::Fill);
}

TEST(DesktopVideoNetworkSettings, AnUnknownFlagValueIsRefused) {
  CLI::App app;
  std::optional<VideoNetworkAnswer> answer;
  pluxo::AddVideoNetworkOptions(app, answer);
  // Already in the reversed order that parse expects, the value before its flag.
  std::vector<std::string> args = {"sometimes", "--video-answer"};
  EXPECT_THROW(app.parse(args), CLI::ParseError);
  // A refused value must leave the option empty, so that there is no answer to force.
  EXPECT_FALSE(answer.has_value());
}

}  // namespace
