/*
 * Checks how a recording is stored as JSON: what is written must be read back unchanged, and what
 * is not a recording must be refused with a reason. Each test works in a folder of its own, writes
 * files either through RecordingFile or as raw text, and reads them back. Failures come back as a
 * false or empty result with the reason in the error string. Relative paths are resolved against
 * the data folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/data_folder.hpp"
#include "game/devtools/recorder/recording_file.hpp"

namespace {

namespace fs = std::filesystem;
using pluxo::PluxoEditorInput;
using pluxo::RecordingFile;

class RecordingFileTest : public ::testing::Test {
 protected:
  // Process id and test name together keep tests apart, even when several processes run at once.
  // The member is set before SetUp, which empties and creates the folder.
  fs::path folder = fs::temp_directory_path() / ("pluxo-recording-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override {
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  // The stream is a temporary, so the file is flushed and closed by the end of the statement. An
  // existing file is cut to nothing first.
  void Save(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

  // Values chosen to expose lossy storage: a start step beyond a signed 32-bit integer, the
  // largest unsigned 32-bit seed, and coordinates such as 0.1 and -3.0e-7 that need enough digits,
  // a sign and an exponent to survive as text.
  static RecordingFile Sample() {
    RecordingFile r;
    r.Level = 12;
    r.StartStep = 4000000000ull;
    r.Seed = 4294967295u;
    r.Input.Inputs = {
        {{123.456f, 0.1f, 0}, true, true}, {{-3.0e-7f, 1919.99f, 0}, false, true}, {{1, 2, 0}, false, false}};
    return r;
  }
};

void ExpectSame(const RecordingFile& a, const RecordingFile& b) {
  EXPECT_EQ(a.Level, b.Level);
  EXPECT_EQ(a.StartStep, b.StartStep);
  EXPECT_EQ(a.Seed, b.Seed);
  // Sizes are asserted first so that the loop cannot index past the end of b.
  ASSERT_EQ(a.Input.Inputs.size(), b.Input.Inputs.size());
  for (size_t i = 0; i < a.Input.Inputs.size(); ++i) EXPECT_EQ(a.Input.Inputs[i], b.Input.Inputs[i]) << "entry " << i;
}

TEST_F(RecordingFileTest, WrittenAndReadBackToTheLastBit) {
  for (bool seeded : {true, false}) {
    SCOPED_TRACE(seeded ? "seeded" : "unseeded");
    RecordingFile written = Sample();
    // A recording without a seed must come back without one, not with a seed of 0.
    if (!seeded) written.Seed.reset();
    // Neither subfolder exists in the first round, so Write has to create them. The second round
    // replaces the file of the first.
    const fs::path file = folder / "deep" / "er" / "run.json";
    std::string error;
    ASSERT_TRUE(written.Write(file, error)) << error;
    EXPECT_FALSE(fs::exists(file.string() + ".tmp")) << "nothing is left beside it";
    const auto read = RecordingFile::Read(file, error);
    ASSERT_TRUE(read) << error;
    ExpectSame(*read, written);
  }
}

TEST_F(RecordingFileTest, AWriteReplacesAnEarlierRecordingWhole) {
  const fs::path file = folder / "run.json";
  // Far longer than the new recording: if any of the old text stayed behind the new, the file
  // would no longer parse as JSON.
  Save(file, std::string(100000, 'x'));
  RecordingFile shorter;
  shorter.Input.Inputs = {{{1, 1, 0}, true, true}};
  std::string error;
  ASSERT_TRUE(shorter.Write(file, error)) << error;
  const auto read = RecordingFile::Read(file, error);
  ASSERT_TRUE(read) << error;
  ExpectSame(*read, shorter);
}

TEST_F(RecordingFileTest, AWriteThatCannotBeMadeSaysWhyAndLeavesNothing) {
  // A regular file stands where the target's parent folder would have to be, so that folder cannot
  // be made.
  Save(folder / "file", "a file, not a folder");
  std::string error;
  EXPECT_FALSE(Sample().Write(folder / "file" / "run.json", error));
  EXPECT_NE(error.find("file"), std::string::npos) << error;
  EXPECT_FALSE(Sample().Write(folder, error)) << "a folder is not overwritten";
  EXPECT_TRUE(fs::is_directory(folder));
}

TEST_F(RecordingFileTest, WhatIsNotARecordingIsRefusedWithItsReason) {
  // The reason is only a fragment that the error must contain, which leaves the rest of the
  // wording free.
  struct Case {
    const char* name;
    std::string text;
    const char* reason;
  };
  // A valid entry shared by two cases. In the cut-short case the closing brackets are left off
  // after it; in the other it is entry 0, so that the number 7 after it is reported as input 1,
  // counted from zero.
  const std::string entry = R"({"Mouse": [1, 2, 0], "IsMouseDown": false, "IsMouse": true})";
  // The numeric cases sit just past a limit or far beyond it: 4294967296 is 2 to the 32nd, one
  // more than a 32-bit field can hold, and 1e300 is a valid double but far above the largest
  // float, about 3.4e38.
  const Case cases[] = {
      {"empty", "", "is not JSON"},
      {"cut short", R"({"Level": 0, "StartStep": 3, "Inputs": [)" + entry, "is not JSON"},
      {"a list", "[]", "is not a JSON object"},
      {"no level", R"({"StartStep": 3, "Inputs": []})", "\"Level\""},
      {"a level past 32 bits", R"({"Level": 4294967296, "StartStep": 3, "Inputs": []})", "\"Level\" out of range"},
      {"a fractional level", R"({"Level": 1.5, "StartStep": 3, "Inputs": []})", "\"Level\""},
      {"a negative start step", R"({"Level": 0, "StartStep": -1, "Inputs": []})", "\"StartStep\" out of range"},
      {"a seed past 32 bits", R"({"Level": 0, "StartStep": 3, "Seed": 4294967296, "Inputs": []})",
       "\"Seed\" out of range"},
      {"no inputs", R"({"Level": 0, "StartStep": 3})", "\"Inputs\""},
      {"inputs not a list", R"({"Level": 0, "StartStep": 3, "Inputs": {}})", "\"Inputs\""},
      {"an entry not an object", R"({"Level": 0, "StartStep": 3, "Inputs": [)" + entry + ", 7]}", "input 1"},
      {"two coordinates",
       R"({"Level": 0, "StartStep": 3, "Inputs": [{"Mouse": [1, 2], "IsMouseDown": false, "IsMouse": true}]})",
       "\"Mouse\""},
      {"a coordinate past float",
       R"({"Level": 0, "StartStep": 3, "Inputs": [{"Mouse": [1e300, 2, 0], "IsMouseDown": false, "IsMouse": true}]})",
       "\"Mouse\""},
      {"a text flag",
       R"({"Level": 0, "StartStep": 3, "Inputs": [{"Mouse": [1, 2, 0], "IsMouseDown": "no", "IsMouse": true}]})",
       "\"IsMouseDown\""},
      {"no held flag", R"({"Level": 0, "StartStep": 3, "Inputs": [{"Mouse": [1, 2, 0], "IsMouseDown": false}]})",
       "\"IsMouse\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = folder / "bad.json";
    Save(file, c.text);
    std::string error;
    EXPECT_FALSE(RecordingFile::Read(file, error));
    // Each refusal must name the file as well as the reason.
    EXPECT_NE(error.find(file.string() + " is not a recording"), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST_F(RecordingFileTest, AMissingFileOrAFolderIsRefusedByName) {
  std::string error;
  EXPECT_FALSE(RecordingFile::Read(folder / "none.json", error));
  EXPECT_NE(error.find("none.json does not exist"), std::string::npos) << error;
  // The folder does exist, so it gets a different message from the missing file.
  EXPECT_FALSE(RecordingFile::Read(folder, error));
  EXPECT_NE(error.find("is not a regular file"), std::string::npos) << error;
}

TEST_F(RecordingFileTest, ARelativePathIsTakenInsideTheDataFolder) {
  // The data folder is set first because Resolve joins relative paths to it.
  ASSERT_TRUE(engine::DataFolder::Use(folder));
  EXPECT_EQ(RecordingFile::Resolve("runs/a.json"), folder / "runs/a.json");
  // Paths compare by their text, so this also shows that the ".." is not folded away.
  EXPECT_EQ(RecordingFile::Resolve("../a.json"), folder / "../a.json") << "the user's own path, as given";
  EXPECT_EQ(RecordingFile::Resolve("/tmp/a.json"), fs::path("/tmp/a.json"));
}

}  // namespace
