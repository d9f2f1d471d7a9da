#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

struct RunResult {
  int exitCode = -1;
  std::string out;  // stdout and stderr together
};

// Runs the built pluxo with `args` (no shell) in `folder`, with its data in that folder too.
RunResult RunPluxo(const std::vector<std::string>& args, const std::filesystem::path& folder) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    dup2(fds[1], STDOUT_FILENO);
    dup2(fds[1], STDERR_FILENO);
    close(fds[0]);
    close(fds[1]);
    if (chdir(folder.c_str()) != 0) _exit(126);
    setenv("PLUXO_DATA_DIR", (folder / "data").c_str(), 1);
    std::vector<char*> argv;
    std::string pluxo = PLUXO_PATH;
    argv.push_back(pluxo.data());
    std::vector<std::string> copies = args;
    for (auto& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(pluxo.c_str(), argv.data());
    _exit(127);
  }
  close(fds[1]);
  RunResult result;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) result.out.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// An empty working folder: no assets, so no game scene to load.
class PluxoLaunch : public ::testing::Test {
 protected:
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("pluxo-launch-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
};

}  // namespace

TEST_F(PluxoLaunch, BadFlagsEndWithTheReasonTheUsageAndCodeTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {"--autoplay", "--levels", "5-2"},
      {"--idle"},
      {"--autoplay", "--attempts", "0"},
      {"--headless", "--autoplay", "--frames", "10"},
      {"--speed"},
  };
  for (const auto& args : cases) {
    const RunResult r = RunPluxo(args, folder);
    EXPECT_EQ(r.exitCode, 2) << args[0] << ": " << r.out;
    EXPECT_EQ(r.out.rfind("pluxo: ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("usage: pluxo"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("--autoplay"), std::string::npos) << "the game's flags are listed too";
  }
}

TEST_F(PluxoLaunch, HelpListsTheGamesFlags) {
  const RunResult r = RunPluxo({"--help"}, folder);
  EXPECT_EQ(r.exitCode, 0);
  for (const char* flag : {"--autoplay", "--levels", "--attempts", "--seed", "--report", "--idle"})
    EXPECT_NE(r.out.find(flag), std::string::npos) << flag;
}

TEST_F(PluxoLaunch, AnAutoplaySessionWithoutTheGameSceneSaysSoAndFails) {
  const RunResult r = RunPluxo({"--headless", "--autoplay", "--report", "report.json"}, folder);
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.out.find("pluxo: the game scene \"GameScene\" cannot be loaded"), std::string::npos) << r.out;
  EXPECT_FALSE(std::filesystem::exists(folder / "report.json")) << "no report of a session that never ran";
  EXPECT_FALSE(std::filesystem::exists(folder / "data" / "prefs.sqlite"))
      << "the session keeps its own data, not the player's";
}
