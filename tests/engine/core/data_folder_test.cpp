/*
 * Tests how the data folder is chosen from an explicit path or the environment, how it is created,
 * and how start-up directs the log into it. ScopedEnv changes variables for one scope and restores
 * them, since the environment belongs to the whole process. The chosen path and the log file are
 * shared state as well, so the disk fixture detaches the log before it deletes its folder.
 */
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
    // The old value is copied before the change, because setenv and unsetenv can invalidate the
    // pointer from getenv. An unset variable leaves _old empty, and the destructor then clears it
    // again.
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
  // Just the pointer is kept, so the name must outlive the object; the tests pass string literals.
  const char* _name;
  std::optional<std::string> _old;
};

struct EnvCase {
  std::optional<std::string> pluxo, xdg, home;
  std::string expected;
};

TEST(DataFolder, DefaultPathFollowsTheEnvironment) {
  // An empty override counts as unset, and a relative XDG path is passed over in favour of the
  // home folder.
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
  // A refused folder must leave the earlier choice in place, which the next check confirms.
  EXPECT_FALSE(DataFolder::Use(root / "file"));
  EXPECT_EQ(DataFolder::Path(), root / "a" / "b");
}

TEST_F(DataFolderOnDisk, StartUpUsesTheChosenFolderAndWritesTheLogThere) {
  ScopedEnv pluxo("PLUXO_DATA_DIR", (root / "ignored").string());
  ASSERT_TRUE(DataFolder::StartUp(root / "data"));
  EXPECT_EQ(DataFolder::Path(), root / "data");
  Log::Info("data folder start-up marker");
  // Takes the log off the file before the test reads it back.
  Log::SetFile({});
  std::ifstream in(root / "data" / "pluxo.log");
  std::string text{std::istreambuf_iterator<char>(in), {}};
  EXPECT_NE(text.find("data folder start-up marker"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(root / "ignored"));
}

TEST_F(DataFolderOnDisk, StartUpWithoutAChoiceUsesTheEnvironmentAndKeepsItWhenAFolderCannotBeMade) {
  ScopedEnv pluxo("PLUXO_DATA_DIR", (root / "env").string());
  ASSERT_TRUE(DataFolder::StartUp({}));
  EXPECT_EQ(DataFolder::Path(), root / "env");
  EXPECT_TRUE(std::filesystem::exists(root / "env" / "pluxo.log"));
  std::ofstream(root / "file") << "x";
  // A regular file stands where the parent folder should be, so data cannot be created, and the
  // path from the first start-up must remain.
  EXPECT_FALSE(DataFolder::StartUp(root / "file" / "data"));
  EXPECT_EQ(DataFolder::Path(), root / "env");
}

}  // namespace
