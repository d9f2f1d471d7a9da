/*
 * Checks when DebugTools adds a device console and what it logs on the way. Init may add one at
 * once in a developer build, and asks the platform for the advertising identifier; a second
 * decision falls when the answer arrives. A fake platform holds the request back until the test
 * answers it, so the state before and after can be checked separately. The developer-build flag
 * and the installed platform are global state, which the fixture puts back after each test.
 */
#include "game/devtools/debug_tools.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/assets/asset_database.hpp"
#include "engine/ui/device_console.hpp"
#include "engine/ui/scene_registry.hpp"
#include "fake_advertising_id_backend.hpp"
#include "game/game_scene/game_scene_components.hpp"
#include "game/platform/developer_build.hpp"
#include "game/platform/platform_services.hpp"
#include "scene_fixture.hpp"

using testing_support::FakeAdvertisingIdBackend;
using testing_support::LogCapture;

namespace {

// Well formed but not in the allowed list, so a refusal is due to the list and not to the
// identifier's form.
const std::string Unlisted = "0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9";

// Swaps the case of the hexadecimal letters and leaves digits and hyphens alone: "3aF-" becomes
// "3Af-". The result differs only if the text has at least one letter.
std::string DifferentCase(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'f')
      c = static_cast<char>(c - 'a' + 'A');
    else if (c >= 'A' && c <= 'F')
      c = static_cast<char>(c - 'A' + 'a');
  return text;
}

class DebugToolsTest : public testing_support::SceneTest {
 protected:
  void SetUp() override {
    // The console template can only be built from registered component types, so this comes before
    // any Init.
    pluxo::RegisterGameSceneComponents();
    pluxo::PlatformServices::Install(platform);
  }
  void TearDown() override {
    // Undoes a Force made by the test; without it the next test would inherit the forced build
    // kind.
    pluxo::DeveloperBuild::UseBuiltIn();
    pluxo::PlatformServices::Reset();
  }

  size_t Consoles() const { return engine::SceneRegistry<engine::DeviceConsole>::Of(scene).size(); }

  // The test keeps its own reference so that it can answer the request after the platform has been
  // installed.
  std::shared_ptr<FakeAdvertisingIdBackend> platform = std::make_shared<FakeAdvertisingIdBackend>();
};

// What one run of Init and the platform's answer leaves behind.
struct AnswerCase {
  const char* name;
  bool developerBuild;
  // The device's identifier; "allowed" and "allowed-other-case" stand for the first allowed one.
  std::string advertisingId;
  // Text here makes the request fail even when an identifier comes with it.
  std::string error;
  // Counted after Init but before the answer, so it shows what the developer build alone adds.
  size_t consolesAtOnce;
  size_t consolesAfterAnswer;
  std::vector<std::string> log;  // every line, in order; "{id}" is the identifier answered
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class DebugToolsAnswers : public DebugToolsTest, public testing::WithParamInterface<AnswerCase> {};

TEST_P(DebugToolsAnswers, AddConsolesAndLogAsThePlatformAnswers) {
  const AnswerCase& c = GetParam();
  // Forced before Init, which decides on the first console during the call.
  pluxo::DeveloperBuild::Force(c.developerBuild);
  LogCapture log;
  pluxo::DebugTools::Init();
  ASSERT_EQ(pluxo::DebugTools::AllowedIds.size(), 5u);
  std::string id = c.advertisingId;
  // The list is read after Init and its first entry is used, so the cases need not repeat a real
  // identifier.
  if (id == "allowed") id = pluxo::DebugTools::AllowedIds.front();
  if (id == "allowed-other-case") id = DifferentCase(pluxo::DebugTools::AllowedIds.front());
  EXPECT_EQ(Consoles(), c.consolesAtOnce);
  // Fatal, as the answer below needs a waiting request.
  ASSERT_EQ(platform->pending.size(), 1u) << "the identifier is asked for once";

  platform->Answer(id, c.error);
  EXPECT_EQ(Consoles(), c.consolesAfterAnswer);
  std::vector<std::string> expected;
  for (std::string line : c.log) {
    // Puts the answered identifier in place of the four characters "{id}", so the expected lines
    // can be compared whole and in order.
    if (auto at = line.find("{id}"); at != std::string::npos) line.replace(at, 4, id);
    expected.push_back(line);
  }
  EXPECT_EQ(log.lines, expected);
  const bool idLogged = std::any_of(c.log.begin(), c.log.end(),
                                    [](const std::string& line) { return line.find("{id}") != std::string::npos; });
  // Where no expected line names the identifier, none may contain it. An empty one is left out
  // because find would match it at position 0 of each line.
  if (!id.empty() && !idLogged) {
    for (const std::string& line : log.lines) EXPECT_EQ(line.find(id), std::string::npos) << "logged: " << line;
  }
}

const std::string DeveloperLine = "This is developer build. Adding debug tools.";
const std::string Added = "Added Device Console";
const std::string Recognised = "Recognized adId, adding debug tools. {id}";

// The two sources of a console add up: an allowed device with a developer build has 1 at once and
// 2 after the answer, while a release build goes from 0 to 1. Identifiers are compared with case,
// so the same one in other letters adds and logs nothing. An empty identifier counts as a failure
// even without a message, which leaves the logged line ending after the colon and space.
INSTANTIATE_TEST_SUITE_P(
    Cases, DebugToolsAnswers,
    testing::Values(
        AnswerCase{"DeveloperBuildOnAnAllowedDeviceAddsTheConsoleTwice",
                   true,
                   "allowed",
                   "",
                   1,
                   2,
                   {DeveloperLine, Added, Recognised, Added}},
        AnswerCase{
            "ReleaseBuildOnAnAllowedDeviceAddsItWhenTheAnswerArrives", false, "allowed", "", 0, 1, {Recognised, Added}},
        AnswerCase{"ACaseOnlyDifferenceIsNotRecognised", false, "allowed-other-case", "", 0, 0, {}},
        AnswerCase{"ReleaseBuildOnAnUnlistedDeviceAddsAndLogsNothing", false, Unlisted, "", 0, 0, {}},
        AnswerCase{
            "DeveloperBuildOnAnUnlistedDeviceAddsOnlyTheFirst", true, Unlisted, "", 1, 1, {DeveloperLine, Added}},
        AnswerCase{"AFailedRequestIsLoggedWithItsMessage",
                   false,
                   "",
                   "Limit ad tracking is on",
                   0,
                   0,
                   {"Error getting adId: Limit ad tracking is on"}},
        AnswerCase{"AnErrorWithAnIdentifierStillFails",
                   false,
                   "allowed",
                   "service gone",
                   0,
                   0,
                   {"Error getting adId: service gone"}},
        AnswerCase{"AnEmptyIdentifierWithoutAMessageFails", false, "", "", 0, 0, {"Error getting adId: "}}),
    [](const testing::TestParamInfo<AnswerCase>& shown) { return std::string(shown.param.name); });

TEST_F(DebugToolsTest, APlatformWithoutAdvertisingIdentifiersIsLoggedAndTheDeveloperBuildStillGetsItsConsole) {
  platform->supported = false;
  // Both runs share one scene: the release run adds nothing and the developer run adds one, hence
  // the single console at the end.
  for (bool developer : {false, true}) {
    pluxo::DeveloperBuild::Force(developer);
    LogCapture log;
    pluxo::DebugTools::Init();
    // This line comes first in both runs, so the platform is asked before the developer build adds
    // its console.
    std::vector<std::string> expected = {"Error getting adId. Platform does not support Advertising Identifiers."};
    if (developer) expected.insert(expected.end(), {DeveloperLine, Added});
    EXPECT_EQ(log.lines, expected) << (developer ? "developer build" : "release build");
  }
  EXPECT_EQ(Consoles(), 1u);
}

TEST_F(DebugToolsTest, AConsoleTemplateThatIsMissingIsNotReportedAsAdded) {
  auto& assets = engine::AssetDatabase::Instance();
  const std::filesystem::path previous = assets.root();
  // The process id in the name keeps test processes that run side by side out of each other's
  // folder.
  const auto empty = std::filesystem::temp_directory_path() / ("pluxo_no_assets_" + std::to_string(::getpid()));
  std::filesystem::create_directories(empty);
  assets.SetRoot(empty);
  // Templates loaded earlier would otherwise still be served from the cache, and the empty folder
  // would go unnoticed.
  assets.ClearCache();
  LogCapture log;
  pluxo::DebugTools::AddDeviceConsole();
  // The database is shared by the whole test program, so root and cache are put back before the
  // checks and before the folder is deleted.
  assets.SetRoot(previous);
  assets.ClearCache();
  std::filesystem::remove_all(empty);
  EXPECT_EQ(Consoles(), 0u);
  EXPECT_FALSE(log.Contains(Added));
  EXPECT_TRUE(log.Contains("DeviceConsole_Dark")) << "the missing template is named";
}

}  // namespace
