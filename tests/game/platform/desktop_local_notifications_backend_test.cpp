/*
 * Checks the desktop back end that keeps notification channels and scheduled notifications in one
 * JSON file. Its constructor loads what an earlier run left, Initialize sets the channels, and
 * Schedule, CancelAll and DismissAll change the list and rewrite the file, which the tests then
 * read back. Three kinds of bad input are kept apart: a corrupt file is moved aside, a file that
 * cannot be read is left alone, and a record with a number out of range is dropped while its
 * neighbours stay.
 */
#include "game/platform/desktop_local_notifications_backend.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <set>

#include "scene_fixture.hpp"

namespace fs = std::filesystem;
using pluxo::DesktopLocalNotificationsBackend;
using pluxo::GameNotification;
using pluxo::NotificationChannel;
using testing_support::LogCapture;
using Clock = std::chrono::system_clock;

namespace {

// Gives each test its own folder and file path, with helpers to plant a file and to read the
// result without going through the back end.
class DesktopLocalNotificationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test name keeps tests of one process apart, and the process id keeps parallel processes
    // apart.
    folder = fs::temp_directory_path() / ("pluxo_notifications_" + std::to_string(::getpid()) + "_" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The folder is cleared but not created. Tests that start without WriteFile therefore also
    // show that the back end makes it.
    fs::remove_all(folder);
    file = folder / DesktopLocalNotificationsBackend::FileName;
  }
  void TearDown() override {
    std::error_code error;
    // Gives back the rights that removal needs. The error_code overloads keep a folder that was
    // never made from throwing here.
    fs::permissions(folder, fs::perms::owner_all, error);
    fs::remove_all(folder, error);
  }

  nlohmann::json Read() const {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
  }
  // Read in binary, so the comparison with the planted text is byte for byte.
  static std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void WriteFile(const std::string& text) const {
    fs::create_directories(folder);
    std::ofstream(file, std::ios::binary) << text;
  }
  // Names in the folder other than the notifications file itself.
  std::set<std::string> OtherFiles() const {
    // A directory is listed in no fixed order; the set sorts the names so they can be compared.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path() != file) names.insert(entry.path().filename().string());
    return names;
  }
  // Keeps the order of the file, which several tests compare as well as the ids themselves.
  static std::vector<int> Ids(const nlohmann::json& json) {
    std::vector<int> ids;
    for (const auto& n : json["notifications"]) ids.push_back(n["id"].get<int>());
    return ids;
  }
  // Leaves badgeNumber unset; a test that needs it sets it on the returned object.
  static GameNotification Notification(int id, Clock::time_point when, const std::string& title = "title") {
    GameNotification n;
    n.id = id;
    n.title = title;
    n.body = "body";
    n.group = "reminder_channel";
    n.deliveryTime = when;
    n.smallIcon = "iconsmall";
    n.largeIcon = "iconlarge";
    return n;
  }
  // NoSound and showsBadge are checked by name in the written file, so a change here must be
  // repeated in the first test.
  static NotificationChannel Channel() {
    NotificationChannel channel;
    channel.id = "reminder_channel";
    channel.name = "Reminder Channel";
    channel.showsBadge = true;
    channel.style = pluxo::NotificationStyle::NoSound;
    return channel;
  }

  fs::path folder;
  fs::path file;
};

TEST_F(DesktopLocalNotificationsTest, WritesChannelsAndScheduledNotificationsToTheFile) {
  DesktopLocalNotificationsBackend backend(file);
  EXPECT_FALSE(backend.IsInitialized());
  backend.Initialize({Channel()});
  EXPECT_TRUE(backend.IsInitialized());
  // A fixed whole second, so the number expected in the file is the same one given here.
  const auto when = Clock::from_time_t(2000000000);
  auto n = Notification(1001, when);
  n.badgeNumber = 3;
  // The second argument is what the file stores as "reschedule".
  backend.Schedule(n, true);

  const auto json = Read();
  ASSERT_EQ(json["channels"].size(), 1u);
  EXPECT_EQ(json["channels"][0]["id"], "reminder_channel");
  EXPECT_EQ(json["channels"][0]["style"], "NoSound");
  EXPECT_EQ(json["channels"][0]["showsBadge"], true);
  ASSERT_EQ(json["notifications"].size(), 1u);
  const auto& written = json["notifications"][0];
  EXPECT_EQ(written["id"], 1001);
  EXPECT_EQ(written["title"], "title");
  EXPECT_EQ(written["group"], "reminder_channel");
  EXPECT_EQ(written["deliveryTime"], 2000000000);
  EXPECT_EQ(written["badgeNumber"], 3);
  EXPECT_EQ(written["reschedule"], true);
}

TEST_F(DesktopLocalNotificationsTest, SchedulingAnIdAgainReplacesTheEarlierOne) {
  DesktopLocalNotificationsBackend backend(file);
  backend.Initialize({Channel()});
  const auto later = Clock::now() + std::chrono::hours(24);
  backend.Schedule(Notification(1001, later, "first"), false);
  backend.Schedule(Notification(1003, later), false);
  backend.Schedule(Notification(1001, later, "second"), false);

  const auto json = Read();
  // The old 1001 is removed and the new one goes to the end, so the order changes from 1001, 1003
  // to 1003, 1001.
  EXPECT_EQ(Ids(json), (std::vector<int>{1003, 1001}));
  EXPECT_EQ(json["notifications"][1]["title"], "second");
}

TEST_F(DesktopLocalNotificationsTest, CancelRemovesPendingAndDismissRemovesShown) {
  DesktopLocalNotificationsBackend backend(file);
  backend.Initialize({Channel()});
  const auto now = Clock::now();
  // The delivery time decides which call removes an entry: id 1 is an hour in the past and counts
  // as shown, id 2 is an hour ahead and counts as pending.
  backend.Schedule(Notification(1, now - std::chrono::hours(1)), false);
  backend.Schedule(Notification(2, now + std::chrono::hours(1)), false);

  backend.CancelAll();
  // CancelAll has taken id 2 and left id 1 for DismissAll.
  EXPECT_EQ(Ids(Read()), std::vector<int>{1});
  backend.DismissAll();
  EXPECT_TRUE(Read()["notifications"].empty());
  EXPECT_EQ(Read()["channels"].size(), 1u);
}

TEST_F(DesktopLocalNotificationsTest, AnUnwritableFileLogsAndKeepsThePreviousState) {
  DesktopLocalNotificationsBackend backend(file);
  backend.Initialize({Channel()});
  const auto later = Clock::now() + std::chrono::hours(24);
  backend.Schedule(Notification(1001, later), false);

  // A folder where the file should be makes every write fail.
  const fs::path blocked = folder / "blocked";
  fs::create_directories(blocked / DesktopLocalNotificationsBackend::FileName);
  DesktopLocalNotificationsBackend failing(blocked / DesktopLocalNotificationsBackend::FileName);
  LogCapture log;
  failing.Initialize({Channel()});
  EXPECT_FALSE(failing.IsInitialized());
  failing.Schedule(Notification(1003, later), false);
  // One line from Initialize and one from Schedule: the back end tries to write again even though
  // its first write failed.
  EXPECT_EQ(log.Count("[Notifications] Could not write"), 2u);

  // The working one still writes its whole list after another change.
  backend.Schedule(Notification(1003, later), false);
  EXPECT_EQ(Ids(Read()), (std::vector<int>{1001, 1003}));
}

TEST_F(DesktopLocalNotificationsTest, ANewRunReadsBackTheNotificationsOfTheLastOne) {
  const auto later = Clock::now() + std::chrono::hours(24);
  {
    // The block ends this back end's life before the next one is built, as the end of a process
    // would.
    DesktopLocalNotificationsBackend backend(file);
    backend.Initialize({Channel()});
    auto n = Notification(1001, later);
    n.badgeNumber = 2;
    backend.Schedule(n, true);
    backend.Schedule(Notification(1003, later), false);
  }
  DesktopLocalNotificationsBackend next(file);
  EXPECT_FALSE(next.IsInitialized());
  next.Initialize({Channel()});
  // This rewrites the whole file, so the older entries survive only if they were loaded first. The
  // new one follows them.
  next.Schedule(Notification(1007, later), false);

  const auto json = Read();
  EXPECT_EQ(Ids(json), (std::vector<int>{1001, 1003, 1007}));
  EXPECT_EQ(json["notifications"][0]["badgeNumber"], 2);
  EXPECT_EQ(json["notifications"][0]["reschedule"], true);
  // The file stores whole seconds, so the fraction in Clock::now() is cut off before comparing.
  EXPECT_EQ(json["notifications"][0]["deliveryTime"],
            std::chrono::duration_cast<std::chrono::seconds>(later.time_since_epoch()).count());
}

// The name becomes the last part of the test's name, so it must be unique in the list and free of
// spaces and punctuation.
struct CorruptFileCase {
  const char* name;
  const char* text;
};

// WithParamInterface adds GetParam to the existing fixture. TestWithParam would bring in a second
// ::testing::Test base.
class CorruptNotificationsFileTest : public DesktopLocalNotificationsTest,
                                     public ::testing::WithParamInterface<CorruptFileCase> {};

TEST_P(CorruptNotificationsFileTest, IsMovedAsideWithOneLogLineAndAFreshListStarts) {
  fs::create_directories(folder);
  std::ofstream(file) << GetParam().text;
  // Must exist before the back end, because loading and its log line happen in the constructor.
  LogCapture log;
  DesktopLocalNotificationsBackend backend(file);
  EXPECT_EQ(log.Count("[Notifications] Could not read"), 1u);
  auto aside = file;
  // += adds to the file name itself; / would name an entry inside a folder.
  aside += ".corrupt";
  ASSERT_TRUE(fs::exists(aside));
  std::ifstream in(aside);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), GetParam().text);

  backend.Initialize({Channel()});
  backend.Schedule(Notification(1001, Clock::now() + std::chrono::hours(1)), false);
  EXPECT_EQ(Ids(Read()), std::vector<int>{1001});
}

// The rows fail at different depths: no JSON at all, no "notifications" list, an id of the wrong
// type, and a record that lacks fields such as deliveryTime. Each makes the back end set the whole
// file aside, not just the record.
INSTANTIATE_TEST_SUITE_P(
    Files, CorruptNotificationsFileTest,
    ::testing::Values(CorruptFileCase{"NotJson", "{not json"}, CorruptFileCase{"NoList", R"({"channels": []})"},
                      CorruptFileCase{"WrongType", R"({"notifications": [{"id": "x"}]})"},
                      CorruptFileCase{"MissingField",
                                      R"({"notifications": [{"id": 1, "title": "t", "body": "b", "group": "g"}]})"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace

namespace {

TEST_F(DesktopLocalNotificationsTest, ACorruptFileNeverOverwritesAnEarlierBackup) {
  fs::create_directories(folder);
  const std::vector<std::string> corruptions = {"{first", "{second", "{third"};
  for (const auto& text : corruptions) {
    // The previous round moved the file away, so each round plants a new one under the original
    // name.
    WriteFile(text);
    // Construction is enough to move the file; no Initialize is needed.
    DesktopLocalNotificationsBackend backend(file);
  }
  EXPECT_EQ(OtherFiles(), (std::set<std::string>{"notifications.json.corrupt", "notifications.json.corrupt-2",
                                                 "notifications.json.corrupt-3"}));
  EXPECT_EQ(Contents(folder / "notifications.json.corrupt"), "{first");
  EXPECT_EQ(Contents(folder / "notifications.json.corrupt-2"), "{second");
  EXPECT_EQ(Contents(folder / "notifications.json.corrupt-3"), "{third");
}

// Runs `work` in a child process that, like a player's process, cannot read a file its mode
// denies it; the child's exit code.
int RunUnprivileged(const std::function<int()>& work) {
  const pid_t child = fork();
  if (child == 0) {
    // Root can read a file whatever its mode says, so the child gives up root first. The group has
    // to go before the user, since a process that has given up root may no longer change its
    // group. 100 reports that this failed.
    if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
    // _exit ends the child without static destructors or a flush of the buffers copied from the
    // parent, so the test program's own shutdown does not run twice.
    _exit(work());
  }
  int status = 0;
  waitpid(child, &status, 0);
  // -1 stands for a child that did not exit normally, such as one ended by a signal. It cannot be
  // mistaken for an exit code, which lies in 0 to 255.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(DesktopLocalNotificationsTest, AFileThatCannotBeReadIsLeftAsItIsAndTheRunGoesOnInMemory) {
  const std::string text = R"({"channels": [], "notifications": []})";
  WriteFile(text);
  fs::permissions(folder, fs::perms::all);  // the child may write and rename in the folder
  fs::permissions(file, fs::perms::none);
  // A failed EXPECT in the child would not reach the parent, so the result travels as bits in the
  // exit code: 1 for a wrong number of read errors, 2 for not initialised, 4 for an attempted
  // write. An exit code of 6 would mean the last two together.
  const int failed = RunUnprivileged([&] {
    LogCapture log;
    DesktopLocalNotificationsBackend backend(file);
    backend.Initialize({Channel()});
    backend.Schedule(Notification(1001, Clock::now() + std::chrono::hours(1)), false);
    backend.CancelAll();
    return (log.Count("[Notifications] Could not read") == 1 ? 0 : 1) | (backend.IsInitialized() ? 0 : 2) |
           (log.Contains("Could not write") ? 4 : 0);
  });
  EXPECT_EQ(failed, 0);
  // Without this the parent could not read the file back either, unless it runs as root.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Contents(file), text);
  EXPECT_TRUE(OtherFiles().empty()) << ::testing::PrintToString(OtherFiles());
}

// The value is JSON text, not a number, so a row can hold values that the matching C++ type could
// not.
struct OutOfRangeCase {
  const char* name;
  const char* member;
  const char* value;
};

class OutOfRangeNotificationTest : public DesktopLocalNotificationsTest,
                                   public ::testing::WithParamInterface<OutOfRangeCase> {};

// A stored number that does not fit would be undefined behaviour or change on the next rewrite.
TEST_P(OutOfRangeNotificationTest, IsDroppedWithALogLineAndTheOthersKept) {
  // Builds a valid record and then swaps one member's value in the text. Without a member name,
  // the record stays valid.
  auto record = [](int id, const std::string& member = "", const std::string& value = "") {
    nlohmann::json json = {{"id", id},
                           {"title", "t"},
                           {"body", "b"},
                           {"group", "g"},
                           {"deliveryTime", 2000000000},
                           {"smallIcon", "s"},
                           {"largeIcon", "l"},
                           {"badgeNumber", nullptr},
                           {"reschedule", false}};
    std::string text = json.dump();
    if (!member.empty()) {
      const std::string key = "\"" + member + "\":";
      // The position just after the colon. For "id" the text "id":1003, has its value from there
      // up to the comma, and 1003 is replaced by, say, 4294967297. Quotes and colon in the key
      // stop it from matching part of another name, and the brace ends the value of a last member.
      const auto at = text.find(key) + key.size();
      text.replace(at, text.find_first_of(",}", at) - at, value);
    }
    return text;
  };
  // The bad record stands between two good ones, so both the entry before it and the entry after
  // it must survive.
  WriteFile(R"({"channels": [], "notifications": [)" + record(1001) + "," +
            record(1003, GetParam().member, GetParam().value) + "," + record(1007) + "]}");
  LogCapture log;
  DesktopLocalNotificationsBackend backend(file);
  // With no line logged at all this check fails and front() would have nothing to return, hence
  // the test for empty.
  EXPECT_EQ(log.Count("[Notifications] Dropped"), 1u) << (log.lines.empty() ? "" : log.lines.front());
  EXPECT_TRUE(log.Contains(GetParam().member));
  EXPECT_EQ(log.Count("Could not read"), 0u);
  EXPECT_TRUE(OtherFiles().empty()) << "the file is not corrupt";
  backend.Initialize({Channel()});
  const auto json = Read();
  // Initialize has rewritten the file, so the dropped record is now gone from disk too.
  EXPECT_EQ(Ids(json), (std::vector<int>{1001, 1007}));
  EXPECT_EQ(json["notifications"][0]["deliveryTime"], 2000000000);
}

// 4294967297 is 2^32 + 1 and would turn into id 1 if cut to 32 bits; -2147483649 is one below the
// smallest int. The largest 64-bit number of seconds fits its own type but overflows once
// converted to the clock's finer ticks.
INSTANTIATE_TEST_SUITE_P(Numbers, OutOfRangeNotificationTest,
                         ::testing::Values(OutOfRangeCase{"IdAboveInt", "id", "4294967297"},
                                           OutOfRangeCase{"IdBelowInt", "id", "-2147483649"},
                                           OutOfRangeCase{"IdFraction", "id", "1003.5"},
                                           OutOfRangeCase{"HugeIdBeyondSixtyFourBits", "id", "18446744073709551615"},
                                           OutOfRangeCase{"BadgeAboveInt", "badgeNumber", "4294967297"},
                                           OutOfRangeCase{"TimeAsHugeFloat", "deliveryTime", "1e300"},
                                           OutOfRangeCase{"TimeBeyondTheClock", "deliveryTime", "9223372036854775807"},
                                           OutOfRangeCase{"TimeBeforeTheClock", "deliveryTime", "-9223372036854775808"},
                                           OutOfRangeCase{"TimeFraction", "deliveryTime", "2000000000.5"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(DesktopLocalNotificationsTest, NumbersAtTheEdgesOfTheirRangeAreKeptExactly) {
  // The conversion rounds down, so turning this back into clock ticks stays within range. With
  // 64-bit nanosecond ticks it is 9223372036.
  const long long lastSecond = std::chrono::duration_cast<std::chrono::seconds>(Clock::duration::max()).count();
  WriteFile(R"({"channels": [], "notifications": [{"id": 2147483647, "title": "t", "body": "b", "group": "g",
             "deliveryTime": )" +
            std::to_string(lastSecond) + R"(, "smallIcon": "s", "largeIcon": "l",
             "badgeNumber": -2147483648, "reschedule": true}]})");
  LogCapture log;
  DesktopLocalNotificationsBackend backend(file);
  // The message is evaluated only when the check fails, and then there is a line for front() to
  // return.
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
  backend.Initialize({Channel()});
  const auto json = Read();
  ASSERT_EQ(json["notifications"].size(), 1u);
  EXPECT_EQ(json["notifications"][0]["id"], 2147483647);
  EXPECT_EQ(json["notifications"][0]["badgeNumber"], -2147483648LL);
  EXPECT_EQ(json["notifications"][0]["deliveryTime"], lastSecond);
}

}  // namespace
