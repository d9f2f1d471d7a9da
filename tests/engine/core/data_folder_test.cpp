#include "engine/core/data_folder.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/core/log.hpp"

using namespace engine;

namespace {

// Sets or clears an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : _name(name) {
    if (const char* old = std::getenv(name)) _old = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (_old)
      setenv(_name, _old->c_str(), 1);
    else
      unsetenv(_name);
  }

 private:
  const char* _name;
  std::optional<std::string> _old;
};

struct FlagCase {
  std::vector<std::string> args;
  bool present;
  bool valid;
  std::string folder;
  std::vector<std::string> rest;
};

TEST(DataFolder, TakeFlagRemovesTheFlagAndKeepsTheRest) {
  const std::vector<FlagCase> cases = {
      {{"prefs", "list"}, false, true, "", {"prefs", "list"}},
      {{"--data-dir", "/tmp/a", "prefs", "list"}, true, true, "/tmp/a", {"prefs", "list"}},
      {{"prefs", "--data-dir=/tmp/b", "get", "k"}, true, true, "/tmp/b", {"prefs", "get", "k"}},
      {{"--data-dir", "/tmp/a", "--data-dir", "/tmp/c"}, true, true, "/tmp/c", {}},
      {{"prefs", "--data-dir"}, true, false, "", {"prefs"}},
      {{"--data-dir=", "x"}, true, false, "", {"x"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    std::vector<std::string> args = c.args;
    auto result = DataFolder::TakeFlag(args);
    EXPECT_EQ(result.present, c.present);
    EXPECT_EQ(result.valid, c.valid);
    EXPECT_EQ(result.folder, std::filesystem::path(c.folder));
    EXPECT_EQ(args, c.rest);
  }
}

struct EnvCase {
  std::optional<std::string> pluxo, xdg, home;
  std::string expected;
};

TEST(DataFolder, DefaultPathFollowsTheEnvironment) {
  const std::vector<EnvCase> cases = {
      {"/data/override", "/xdg", "/home/u", "/data/override"},
      {std::nullopt, "/xdg", "/home/u", "/xdg/pluxo-ball"},
      {"", "/xdg", "/home/u", "/xdg/pluxo-ball"},
      {std::nullopt, "relative/xdg", "/home/u", "/home/u/.local/share/pluxo-ball"},
      {std::nullopt, std::nullopt, "/home/u", "/home/u/.local/share/pluxo-ball"},
  };
  for (auto& c : cases) {
    ScopedEnv pluxo("PLUXO_DATA_DIR", c.pluxo), xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
    EXPECT_EQ(DataFolder::DefaultPath(), std::filesystem::path(c.expected)) << c.expected;
  }
}

class DataFolderOnDisk : public ::testing::Test {
 protected:
  std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("pluxo-data-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override { std::filesystem::remove_all(root); }
  void TearDown() override {
    Log::SetFile({});
    std::filesystem::remove_all(root);
  }
};

TEST_F(DataFolderOnDisk, UseCreatesTheFolderAndRefusesAFile) {
  ASSERT_TRUE(DataFolder::Use(root / "a" / "b"));
  EXPECT_TRUE(std::filesystem::is_directory(root / "a" / "b"));
  EXPECT_EQ(DataFolder::Path(), root / "a" / "b");
  std::ofstream(root / "file") << "x";
  EXPECT_FALSE(DataFolder::Use(root / "file"));
  EXPECT_EQ(DataFolder::Path(), root / "a" / "b");
}

TEST_F(DataFolderOnDisk, StartUpFromMainArgumentsUsesTheFlagAndWritesTheLogThere) {
  const std::string folder = (root / "data").string();
  std::string a0 = "pluxo-tool", a1 = "prefs", a2 = "--data-dir", a3 = folder, a4 = "list";
  char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), a4.data(), nullptr};
  int argc = 5;
  ScopedEnv pluxo("PLUXO_DATA_DIR", (root / "ignored").string());
  ASSERT_TRUE(DataFolder::StartUp(argc, argv));
  ASSERT_EQ(argc, 3);
  EXPECT_STREQ(argv[1], "prefs");
  EXPECT_STREQ(argv[2], "list");
  EXPECT_EQ(argv[3], nullptr);
  EXPECT_EQ(DataFolder::Path(), root / "data");
  Log::Info("data folder start-up marker");
  Log::SetFile({});
  std::ifstream in(root / "data" / "pluxo.log");
  std::string text{std::istreambuf_iterator<char>(in), {}};
  EXPECT_NE(text.find("data folder start-up marker"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(root / "ignored"));
}

TEST_F(DataFolderOnDisk, StartUpWithoutFlagUsesTheEnvironmentAndRefusesAMissingValue) {
  ScopedEnv pluxo("PLUXO_DATA_DIR", (root / "env").string());
  std::vector<std::string> args = {"prefs"};
  ASSERT_TRUE(DataFolder::StartUp(args));
  EXPECT_EQ(DataFolder::Path(), root / "env");
  EXPECT_TRUE(std::filesystem::exists(root / "env" / "pluxo.log"));
  std::vector<std::string> missing = {"prefs", "--data-dir"};
  EXPECT_FALSE(DataFolder::StartUp(missing));
  EXPECT_EQ(DataFolder::Path(), root / "env");
}

}  // namespace
