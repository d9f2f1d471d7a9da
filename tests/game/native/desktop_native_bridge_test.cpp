#include "game/platform/desktop_native_bridge.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "scene_fixture.hpp"

namespace {

// A line that is not valid JSON makes parse throw, which fails the calling test.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& path) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

class DesktopNativeBridgeTest : public ::testing::Test {
 protected:
  // The test's own name is part of the path, so tests do not read each other's output. Nothing
  // here creates the folder; the bridge has to do so when it writes.
  std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                 ("pluxo_native_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // Must stay declared after `folder`, since members are initialized in order of declaration.
  std::filesystem::path file = folder / pluxo::DesktopNativeBridge::FileName;
  ~DesktopNativeBridgeTest() override { std::filesystem::remove_all(folder); }
};

TEST_F(DesktopNativeBridgeTest, WritesEachObjectAndVibrationAsAJsonLine) {
  pluxo::DesktopNativeBridge bridge(file, {});
  auto id = bridge.NewObject("some.Vibrations", *bridge.CurrentActivity());
  // An id of 0 stands for an object that could not be made.
  ASSERT_NE(id, 0u);
  EXPECT_TRUE(bridge.CallMethod(id, "vibrate", pluxo::NativeArgument{128}));
  // The bridge is still alive here, so each line must have reached the file by the time its call
  // returns.
  auto lines = ReadLines(file);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["call"], "new");
  EXPECT_EQ(lines[0]["activity"], "DesktopActivity");
  EXPECT_EQ(lines[1]["call"], "vibrate");
  EXPECT_EQ(lines[1]["class"], "some.Vibrations");
  EXPECT_EQ(lines[1]["argument"], 128);
}

// Returns the raw text of a line, counted from 0, because parsing would hide differences in
// spacing, key order and escapes.
std::string LineOf(const std::filesystem::path& path, int index) {
  std::ifstream in(path);
  std::string line;
  for (int i = 0; i <= index; ++i) std::getline(in, line);
  return line;
}

struct CallCase {
  const char* className;
  const char* method;
  pluxo::NativeArgument argument;
};

// The base fixture already derives from Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DesktopNativeBridgeCallLine : public DesktopNativeBridgeTest, public ::testing::WithParamInterface<CallCase> {};

// A method call's line is assembled by hand; it must read exactly as the JSON library writes it.
TEST_P(DesktopNativeBridgeCallLine, ReadsAsTheJsonLibraryWritesIt) {
  const CallCase& c = GetParam();
  pluxo::DesktopNativeBridge bridge(file, {});
  const auto id = bridge.NewObject(c.className, "A");
  ASSERT_TRUE(bridge.CallMethod(id, c.method, c.argument));
  const std::string line = LineOf(file, 1);
  const nlohmann::ordered_json read = nlohmann::ordered_json::parse(line);
  // The time cannot be known beforehand and is taken from the line itself. ordered_json keeps the
  // keys in the order given, so the comparison covers key order too.
  nlohmann::ordered_json expected{{"time", read["time"]}, {"call", c.method}, {"class", c.className}, {"object", id}};
  std::visit([&expected](const auto& value) { expected["argument"] = value; }, c.argument);
  // Indent -1 means one compact line, and false leaves non-ASCII text unescaped. The replace
  // handler turns invalid UTF-8 into U+FFFD, where the default handler would throw.
  EXPECT_EQ(line, expected.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
  EXPECT_EQ(read["time"].get<std::string>().size(), std::string("2026-01-01T00:00:00.000Z").size());
}

// The last two cases stress the escaping: a quote, newline, tab, backslash and control character,
// then a valid two-byte character followed by the byte 0xff, which is never valid in UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopNativeBridgeCallLine,
    ::testing::Values(CallCase{"some.Vibrations", "vibrate", pluxo::NativeArgument{255}},
                      CallCase{"some.Vibrations", "vibrate", pluxo::NativeArgument{-7}},
                      CallCase{"some.Popup", "show", pluxo::NativeArgument{std::string("Pluxo Ball")}},
                      CallCase{"odd\"Class", "say\nit", pluxo::NativeArgument{std::string("tab\there \\ \x01")}},
                      CallCase{"some.Popup", "show", pluxo::NativeArgument{std::string("caf\xc3\xa9 \xff")}}));

TEST_F(DesktopNativeBridgeTest, AMethodOnAnUnknownObjectFailsWithALogLine) {
  pluxo::DesktopNativeBridge bridge(file, {});
  testing_support::LogCapture log;
  EXPECT_FALSE(bridge.CallMethod(42, "vibrate", pluxo::NativeArgument{1}));
  EXPECT_TRUE(log.Contains("never made"));
  // A refused call writes nothing, and building the bridge alone does not create the file either.
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(DesktopNativeBridgeTest, StaticCallsFailAndTheApiLevelComesFromTheSettings) {
  pluxo::DesktopNativeBridge bridge(file, pluxo::DesktopDeviceSettings::Parse(R"({"Activity":"A","SdkInt":26})"));
  EXPECT_FALSE(bridge.IsAndroid());
  EXPECT_FALSE(bridge.CallStatic("some.Class", "run"));
  EXPECT_EQ(bridge.StaticIntField("android.os.Build$VERSION", "SDK_INT"), 26);
  // Fields other than SDK_INT give an empty result, not a made-up value.
  EXPECT_FALSE(bridge.StaticIntField("android.os.Build$VERSION", "RELEASE"));
  EXPECT_EQ(bridge.CurrentActivity(), "A");
}

struct SettingsCase {
  const char* json;
  const char* activity;
  int sdkInt;
  const char* logged;
};

class DesktopDeviceSettingsParse : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(DesktopDeviceSettingsParse, KeepsDefaultsForBadFields) {
  testing_support::LogCapture log;
  auto settings = pluxo::DesktopDeviceSettings::Parse(GetParam().json);
  EXPECT_EQ(settings.Activity, GetParam().activity);
  EXPECT_EQ(settings.SdkInt, GetParam().sdkInt);
  EXPECT_TRUE(log.Contains(GetParam().logged));
}

// Fields fail one by one. In the last case the string "21" is not converted, so SdkInt stays at
// its default 33 while the valid Activity "X" is kept. Text that is not JSON leaves both defaults.
INSTANTIATE_TEST_SUITE_P(Cases, DesktopDeviceSettingsParse,
                         ::testing::Values(SettingsCase{"not json", "DesktopActivity", 33, "not a JSON object"},
                                           SettingsCase{R"({"SdkInt": 21})", "DesktopActivity", 21,
                                                        "Activity is missing"},
                                           SettingsCase{R"({"Activity": "X", "SdkInt": "21"})", "X", 33,
                                                        "SdkInt is missing or not an integer"}));

}  // namespace
