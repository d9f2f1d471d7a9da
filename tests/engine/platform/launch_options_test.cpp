#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/launch_options.hpp"

using namespace engine;

namespace {

struct Good {
  std::vector<std::string> args;
  RunMode mode;
  int frames;
  std::string screenshot;
  std::string dataDir;
};

class LaunchOptionsGood : public ::testing::TestWithParam<Good> {
 protected:
  void SetUp() override { unsetenv("SDL_VIDEODRIVER"); }
};

}  // namespace

TEST_P(LaunchOptionsGood, AreParsed) {
  const Good& g = GetParam();
  LaunchOptions o;
  std::string error;
  ASSERT_TRUE(ParseLaunchOptions(g.args, o, error)) << error;
  EXPECT_EQ(o.application.mode, g.mode);
  EXPECT_EQ(o.application.frames, g.frames);
  EXPECT_EQ(o.application.screenshotPath, g.screenshot);
  EXPECT_EQ(o.dataDir, g.dataDir);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LaunchOptionsGood,
    ::testing::Values(
        Good{{}, RunMode::Window, 0, "", ""}, Good{{"--headless", "--frames", "120"}, RunMode::Headless, 120, "", ""},
        Good{{"--offscreen", "--screenshot", "out.png"}, RunMode::Offscreen, 1, "out.png", ""},
        Good{{"--screenshot", "a.png", "--frames", "30"}, RunMode::Window, 30, "a.png", ""},
        Good{{"--data-dir", "/tmp/pluxo data", "--headless"}, RunMode::Headless, 0, "", "/tmp/pluxo data"}));

TEST(LaunchOptionsBad, AreRefusedWithAReason) {
  const std::vector<std::vector<std::string>> cases = {
      {"--frames"},      {"--frames", "0"},    {"--frames", "-3"}, {"--frames", "12x"},
      {"--screenshot"},  {"--screenshot", ""}, {"--size", "540"},  {"--size", "0x960"},
      {"--size", "axb"}, {"--data-dir"},       {"--fly"}};
  for (const auto& args : cases) {
    LaunchOptions o;
    std::string error;
    EXPECT_FALSE(ParseLaunchOptions(args, o, error)) << args[0] << (args.size() > 1 ? " " + args[1] : "");
    EXPECT_FALSE(error.empty());
  }
}

TEST(LaunchOptionsSize, SetsTheWindowSize) {
  LaunchOptions o;
  std::string error;
  ASSERT_TRUE(ParseLaunchOptions({"--size", "1080x1920", "--fullscreen"}, o, error));
  EXPECT_EQ(o.application.window.width, 1080);
  EXPECT_EQ(o.application.window.height, 1920);
  EXPECT_TRUE(o.application.window.fullscreen);
}

TEST(LaunchOptionsEnvironment, OffscreenVideoDriverSelectsOffscreenUnlessHeadlessIsAsked) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  LaunchOptions a, b;
  std::string error;
  ASSERT_TRUE(ParseLaunchOptions({}, a, error));
  ASSERT_TRUE(ParseLaunchOptions({"--headless"}, b, error));
  unsetenv("SDL_VIDEODRIVER");
  EXPECT_EQ(a.application.mode, RunMode::Offscreen);
  EXPECT_EQ(b.application.mode, RunMode::Headless);
}

TEST(LaunchOptionsAppFlags, SwitchesAndValuesGoToTheAppInOrder) {
  std::vector<std::string> seen;
  const std::vector<LaunchFlag> flags = {
      {"--wave", false, [&](const std::string& v, std::string&) { return seen.push_back("wave[" + v + "]"), true; }},
      {"--name", true, [&](const std::string& v, std::string&) { return seen.push_back("name[" + v + "]"), true; }},
  };
  LaunchOptions o;
  std::string error;
  ASSERT_TRUE(ParseLaunchOptions({"--name", "--headless", "--wave", "--headless"}, o, error, flags)) << error;
  EXPECT_EQ(seen, (std::vector<std::string>{"name[--headless]", "wave[]"})) << "a value is taken as it stands";
  EXPECT_EQ(o.application.mode, RunMode::Headless);
}

TEST(LaunchOptionsAppFlags, AMissingOrRefusedValueFailsWithTheAppsReason) {
  const std::vector<LaunchFlag> flags = {{"--count", true, [](const std::string& v, std::string& error) {
                                            if (v == "3") return true;
                                            error = "--count wants 3";
                                            return false;
                                          }}};
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  const Case cases[] = {{{"--count"}, "--count needs a value"},
                        {{"--count", "4"}, "--count wants 3"},
                        {{"--counts", "3"}, "unknown flag \"--counts\""}};
  for (const Case& c : cases) {
    LaunchOptions o;
    std::string error;
    EXPECT_FALSE(ParseLaunchOptions(c.args, o, error, flags)) << c.args[0];
    EXPECT_EQ(error, c.error);
  }
}
