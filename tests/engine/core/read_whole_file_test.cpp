/*
 * Checks that ReadWholeFile returns bytes untouched, tells an empty file from a missing one and
 * gives its reason through the error argument. Each test works in its own folder, named after
 * process and test and created afresh.
 */
#include "engine/core/read_whole_file.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

class ReadWholeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = std::filesystem::temp_directory_path() / ("pluxo-read-" + std::to_string(::getpid()) + "-" + info->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  std::filesystem::path folder;
};

TEST_F(ReadWholeFileTest, ReturnsEveryByteUnchanged) {
  // The explicit length keeps the embedded null, where construction from the bare literal would
  // stop: 4 + 2 + 3 + 1 + 3 + 1 = 14.
  const std::string bytes("line\r\nnul\0end\xff", 14);
  {
    // The enclosing block closes the stream, so the bytes are flushed before they are read back.
    std::ofstream out(folder / "data.bin", std::ios::binary);
    out << bytes;
  }
  std::string error;
  std::optional<std::string> text = ReadWholeFile(folder / "data.bin", error);
  ASSERT_TRUE(text.has_value()) << error;
  EXPECT_EQ(*text, bytes);
  EXPECT_TRUE(error.empty());
}

TEST_F(ReadWholeFileTest, EmptyFileIsEmptyText) {
  std::ofstream(folder / "empty.txt").close();
  std::string error;
  std::optional<std::string> text = ReadWholeFile(folder / "empty.txt", error);
  ASSERT_TRUE(text.has_value()) << error;
  EXPECT_EQ(*text, "");
}

TEST_F(ReadWholeFileTest, MissingFileSaysItCannotBeOpened) {
  std::string error;
  EXPECT_FALSE(ReadWholeFile(folder / "absent.json", error).has_value());
  EXPECT_EQ(error, "cannot be opened");
}

}  // namespace
