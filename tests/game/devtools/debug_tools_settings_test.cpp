/*
 * Checks how the debug tools' settings text becomes a list of allowed identifiers, and that the
 * settings asset itself loads without a log line. The table of cases drives one parameterised
 * test: Parse must keep well-formed entries in order and log one line for each entry it drops, or
 * a single line when there is no list to read. The asset test then goes through Load and holds the
 * result to the same form.
 */
#include "game/devtools/debug_tools_settings.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/platform/guid_text.hpp"
#include "scene_fixture.hpp"

using pluxo::DebugToolsSettings;
using testing_support::LogCapture;

namespace {

struct SettingsCase {
  const char* name;
  std::string json;
  std::vector<std::string> allowed;
  std::vector<std::string> logFragments;  // one per line logged, in order
};

// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

class DebugToolsSettingsParse : public testing::TestWithParam<SettingsCase> {};

TEST_P(DebugToolsSettingsParse, KeepsTheEntriesInGuidFormAndLogsTheRest) {
  const SettingsCase& c = GetParam();
  LogCapture log;
  EXPECT_EQ(DebugToolsSettings::Parse(c.json).AllowedIds, c.allowed);
  // Fatal on a mismatch, since the loop below uses one index for both lists.
  ASSERT_EQ(log.lines.size(), c.logFragments.size());
  for (size_t i = 0; i < log.lines.size(); ++i)
    EXPECT_NE(log.lines[i].find(c.logFragments[i]), std::string::npos) << log.lines[i];
}

const std::string Lower = "bd79371f-c50e-4c06-bb47-5970cb5b1fd3";
const std::string Upper = "4AD85277-3576-4955-97AE-46C648C9D56D";

// The bad entries each break one rule. ShortEntry ends in 11 digits where 12 belong;
// NotHexadecimal starts with a g; HyphenMisplaced and NoHyphens still have 36 characters, so
// length alone cannot accept them. In NotText the logged number is the place in the list, 0 for 42
// and 1 for null, and the good entry after them is kept. Text that is not JSON gives the same
// message as a missing list.
INSTANTIATE_TEST_SUITE_P(
    Cases, DebugToolsSettingsParse,
    testing::Values(
        SettingsCase{"EitherCase", R"({"AllowedIds": [")" + Lower + R"(", ")" + Upper + R"("]})", {Lower, Upper}, {}},
        SettingsCase{"ShortEntry",
                     R"({"AllowedIds": ["bd79371f-c50e-4c06-bb47-5970cb5b1fd", ")" + Upper + R"("]})",
                     {Upper},
                     {"[DebugTools] AllowedIds entry 0 \"bd79371f-c50e-4c06-bb47-5970cb5b1fd\" is not an identifier"}},
        SettingsCase{"NotHexadecimal", R"({"AllowedIds": ["gd79371f-c50e-4c06-bb47-5970cb5b1fd3"]})", {}, {"entry 0"}},
        SettingsCase{"HyphenMisplaced", R"({"AllowedIds": ["bd79371fc-50e-4c06-bb47-5970cb5b1fd3"]})", {}, {"entry 0"}},
        SettingsCase{"NoHyphens", R"({"AllowedIds": ["bd79371fc50e4c06bb475970cb5b1fd30000"]})", {}, {"entry 0"}},
        SettingsCase{"BracesAround", R"({"AllowedIds": ["{)" + Lower + R"(}"]})", {}, {"entry 0"}},
        SettingsCase{
            "NotText", R"({"AllowedIds": [42, null, ")" + Lower + R"("]})", {Lower}, {"entry 0 42", "entry 1 null"}},
        SettingsCase{"NoList", R"({"AllowedIds": ")" + Lower + R"("})", {}, {"no list AllowedIds"}},
        SettingsCase{"Missing", R"({})", {}, {"no list AllowedIds"}},
        SettingsCase{"NotJson", "AllowedIds: none", {}, {"no list AllowedIds"}}),
    [](const testing::TestParamInfo<SettingsCase>& shown) { return std::string(shown.param.name); });

TEST(DebugToolsSettingsAsset, HoldsFiveTestDevicesInGuidFormWithoutComplaint) {
  LogCapture log;
  const DebugToolsSettings settings = DebugToolsSettings::Load();
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
  // Adding or removing a test device means changing this count, and the one in the debug tools
  // test.
  ASSERT_EQ(settings.AllowedIds.size(), 5u);
  for (const std::string& id : settings.AllowedIds) EXPECT_TRUE(pluxo::IsGuidText(id)) << id;
}

}  // namespace
