/*
 * Checks that the desktop back end makes an advertising identifier once, stores it in a JSON file
 * and gives the same one back in later runs. A request leaves its answer with MainThreadHandover,
 * so a test sees it after RunPending. A new run is played by building another back end on the same
 * file, which makes the file the link between runs. The later tests damage the file or block its
 * path and check what is replaced, logged or refused.
 */
#include "game/platform/desktop_advertising_id_backend.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/platform/guid_text.hpp"
#include "game/platform/main_thread_handover.hpp"
#include "scene_fixture.hpp"

namespace fs = std::filesystem;
using pluxo::DesktopAdvertisingIdBackend;
using testing_support::LogCapture;

namespace {

// Holds copies of the callback's arguments, so a test can look at them after the callback has
// returned.
struct Answer {
  std::string advertisingId;
  bool trackingEnabled = false;
  std::string error;
};

class DesktopAdvertisingIdTest : public testing::Test {
 protected:
  void SetUp() override {
    pluxo::MainThreadHandover::RunPending();  // nothing left over from another test
    // The folder name holds the process id alone, so tests in one process share it and each must
    // start by clearing it.
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  // One run's request, answered as the main thread hands it over.
  std::optional<Answer> Request(DesktopAdvertisingIdBackend& backend) {
    // Stays empty until the callback fills it. The callback holds a reference to this local, so
    // RunPending has to come before the return.
    std::optional<Answer> answer;
    EXPECT_TRUE(
        backend.RequestAdvertisingIdentifierAsync([&](const std::string& id, bool tracking, const std::string& error) {
          answer = Answer{id, tracking, error};
        }));
    EXPECT_FALSE(answer) << "answered inside the request, not at the end of a frame";
    pluxo::MainThreadHandover::RunPending();
    return answer;
  }
  // The back end is destroyed on return, so nothing in memory reaches the next call and a repeated
  // identifier must come from the file.
  std::optional<Answer> RequestInNewRun() {
    DesktopAdvertisingIdBackend backend(file);
    return Request(backend);
  }
  // Reads the file directly, not through the back end. A missing file or member throws, which
  // fails the test.
  std::string StoredId() const {
    std::ifstream in(file);
    return nlohmann::json::parse(in).at(DesktopAdvertisingIdBackend::IdMember).get<std::string>();
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before a back
  // end opens the file.
  void WriteFile(const std::string& text) const { std::ofstream(file, std::ios::binary) << text; }

  fs::path folder = fs::temp_directory_path() / ("pluxo_advertising_id_" + std::to_string(::getpid()));
  // Built from folder, so it must stay declared after it: members are initialised in declaration
  // order.
  fs::path file = folder / DesktopAdvertisingIdBackend::FileName;
};

TEST_F(DesktopAdvertisingIdTest, TheFirstRequestMakesAnIdentifierThatLaterRunsKeep) {
  LogCapture log;
  const auto first = RequestInNewRun();
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->error.empty()) << first->error;
  EXPECT_TRUE(first->trackingEnabled);
  ASSERT_TRUE(pluxo::IsGuidText(first->advertisingId)) << first->advertisingId;
  // The GUID form is 8-4-4-4-12 digits, so index 14 (8 + 1 + 4 + 1) is the first digit of the
  // third group, the version. 4 marks a random GUID.
  EXPECT_EQ(first->advertisingId[14], '4');
  EXPECT_EQ(StoredId(), first->advertisingId);

  const auto second = RequestInNewRun();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->advertisingId, first->advertisingId);
  EXPECT_TRUE(log.lines.empty());
  // A leftover here would mean that a write was not finished by moving its temporary file into
  // place.
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));

  // Another machine (another data folder) gets an identifier of its own.
  const fs::path other = folder / "other" / DesktopAdvertisingIdBackend::FileName;
  DesktopAdvertisingIdBackend elsewhere(other);
  // The folder "other" does not exist yet, so this also checks that the request creates it.
  const auto third = Request(elsewhere);
  ASSERT_TRUE(third);
  EXPECT_TRUE(pluxo::IsGuidText(third->advertisingId));
  EXPECT_NE(third->advertisingId, first->advertisingId);
}

TEST_F(DesktopAdvertisingIdTest, OneRunAnswersEveryRequestWithTheSameIdentifier) {
  DesktopAdvertisingIdBackend backend(file);
  const auto first = Request(backend);
  // If the back end went back to the file for the second request, it would find none and have to
  // make a different identifier.
  fs::remove(file);  // the run keeps what it read
  const auto second = Request(backend);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->advertisingId, second->advertisingId);
}

TEST_F(DesktopAdvertisingIdTest, AFileWithoutAnIdentifierIsLoggedAndReplacedByANewOne) {
  const struct {
    const char* name;
    std::string text;
    const char* why;
  } cases[] = {
      {"empty", "", "not a JSON object"},
      {"cut short", R"({"advertisingId": "bd79371f-c50e-4c06)", "not a JSON object"},
      {"an array", R"(["bd79371f-c50e-4c06-bb47-5970cb5b1fd3"])", "not a JSON object"},
      {"no member", R"({"id": "bd79371f-c50e-4c06-bb47-5970cb5b1fd3"})", "no text \"advertisingId\""},
      {"a number", R"({"advertisingId": 7})", "no text \"advertisingId\""},
      {"not a GUID", R"({"advertisingId": "my-phone"})", "\"advertisingId\" is not in GUID form"},
  };
  for (const auto& c : cases) {
    WriteFile(c.text);
    // A capture per case keeps the count below to the lines of this one request.
    LogCapture log;
    const auto answer = RequestInNewRun();
    ASSERT_TRUE(answer) << c.name;
    EXPECT_TRUE(answer->error.empty()) << c.name << ": " << answer->error;
    EXPECT_TRUE(pluxo::IsGuidText(answer->advertisingId)) << c.name;
    // Has to be an ASSERT, because the next checks index lines[0].
    ASSERT_EQ(log.lines.size(), 1u) << c.name;
    EXPECT_NE(log.lines[0].find(c.why), std::string::npos) << c.name << ": " << log.lines[0];
    EXPECT_NE(log.lines[0].find("a new one replaces it"), std::string::npos) << log.lines[0];
    EXPECT_EQ(log.lines[0].find(answer->advertisingId), std::string::npos) << "the identifier is never logged";
    EXPECT_EQ(StoredId(), answer->advertisingId) << c.name;
    const auto next = RequestInNewRun();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->advertisingId, answer->advertisingId) << c.name << ": the new identifier is kept";
  }
}

TEST_F(DesktopAdvertisingIdTest, AnUpperCaseIdentifierWrittenByHandIsKeptAsItIs) {
  WriteFile(R"({"advertisingId": "4AD85277-3576-4955-97AE-46C648C9D56D"})");
  const auto answer = RequestInNewRun();
  ASSERT_TRUE(answer);
  // Compared as exact text: turning it into lower case would give a different identifier to
  // whoever compares strings.
  EXPECT_EQ(answer->advertisingId, "4AD85277-3576-4955-97AE-46C648C9D56D");
}

TEST_F(DesktopAdvertisingIdTest, APlaceThatCannotBeReadOrWrittenFailsTheRequestAndKeepsWhatIsThere) {
  // A folder where the file should be: nothing can be read, and it is left alone.
  fs::create_directories(file / "inside");
  auto answer = RequestInNewRun();
  ASSERT_TRUE(answer);
  EXPECT_TRUE(answer->advertisingId.empty());
  EXPECT_NE(answer->error.find("not a regular file"), std::string::npos) << answer->error;
  EXPECT_TRUE(fs::is_directory(file / "inside"));

  // A data folder that cannot be made: the identifier is not kept, so none is given.
  fs::remove_all(file);
  std::ofstream(folder / "blocker") << "a file, not a folder";
  // The path runs through a regular file, so no folder can be made there. Unlike permission bits,
  // this also stops a test run as root.
  DesktopAdvertisingIdBackend blocked(folder / "blocker" / DesktopAdvertisingIdBackend::FileName);
  answer = Request(blocked);
  ASSERT_TRUE(answer);
  EXPECT_TRUE(answer->advertisingId.empty());
  EXPECT_NE(answer->error.find("could not be kept"), std::string::npos) << answer->error;
}

}  // namespace
