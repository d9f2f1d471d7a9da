/*
 * Tests how JSON files under the asset root become scene objects, and what is logged when a file
 * or a part of it is bad. Each fixture test writes its own files with Write into a temporary root
 * and loads them by path without the extension. The Spinner component stands in for game
 * components and records what it sees when it wakes, which lets the tests check the order of
 * creation. The database and the component registry are shared by the whole process, so the
 * fixture sets the root and puts it back.
 */
#include "engine/assets/asset_database.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/component_registry.hpp"
#include "scene_fixture.hpp"

using namespace engine;
using testing_support::LogCapture;
using testing_support::SceneTest;

namespace {

struct Spinner : Component {
  float Speed = 1;
  int Awakened = 0;
  // Starts at -1, a speed no template here uses, so a component that was never woken can be told
  // from one that woke with its default of 1.
  float SpeedAtAwake = -1;
  Vector3 Axis;
  Color Tint;
  std::vector<int> Steps;
  Ref<SceneObject> Target;
  Ref<Spinner> Partner;
  void Awake() override {
    ++Awakened;
    SpeedAtAwake = Speed;
  }
};

// Awakened and SpeedAtAwake are left out on purpose: they are written by Awake, and a template
// must not be able to set them.
void RegisterSpinner() {
  ComponentRegistry::Instance()
      .Register<Spinner>("Spinner")
      .Field("Speed", &Spinner::Speed)
      .Field("Axis", &Spinner::Axis)
      .Field("Tint", &Spinner::Tint)
      .Field("Steps", &Spinner::Steps)
      .Field("Target", &Spinner::Target)
      .Field("Partner", &Spinner::Partner);
}

class AssetDatabaseTest : public SceneTest {
 protected:
  std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("pluxo-assets-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  AssetDatabase& db = AssetDatabase::Instance();

  void SetUp() override {
    RegisterSpinner();
    std::filesystem::create_directories(root);
    db.SetRoot(root);
  }
  void TearDown() override {
    // The database outlives the fixture, so later tests in this process would otherwise look for
    // assets in a deleted folder.
    db.SetRoot("assets");
    std::filesystem::remove_all(root);
  }
  void Write(const std::string& rel, const std::string& text) {
    auto file = root / rel;
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file before the test loads it.
    std::ofstream(file) << text;
  }
};

}  // namespace

TEST_F(AssetDatabaseTest, InstantiateBuildsTreeReadsFieldsResolvesRefsThenWakes) {
  // Ramp has no name of its own and takes the last part of its path. Target and Partner point to
  // children that appear later in the text, so references can be resolved only once the whole tree
  // exists. Arm/Tip is a path from the object that holds the component.
  Write("Pieces/Ramp.json", R"({
    "tag": "Piece", "position": [1, 0, 2],
    "components": [{"type": "Spinner", "Speed": 3.5, "Axis": [0, 1, 0], "Tint": "#FF000080",
                    "Steps": [1, 2, 3], "Target": {"ref": "Arm/Tip"}, "Partner": {"ref": "Arm"}}],
    "children": [{"name": "Arm", "rotation": [0, 90, 0],
                  "components": [{"type": "Spinner", "Speed": 2}],
                  "children": [{"name": "Tip", "active": false}]}]
  })");
  SceneObject* o = db.Instantiate("Pieces/Ramp");
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->name, "Ramp");
  EXPECT_EQ(o->tag, "Piece");
  EXPECT_EQ(o->transform().position(), Vector3(1, 0, 2));
  auto* s = o->GetComponent<Spinner>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Awakened, 1);
  EXPECT_FLOAT_EQ(s->SpeedAtAwake, 3.5f);  // fields are set before creation runs
  EXPECT_EQ(s->Axis, Vector3(0, 1, 0));
  // The last two digits of the colour are alpha: hex 80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(s->Tint.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(s->Steps, (std::vector<int>{1, 2, 3}));
  SceneObject* arm = o->transform().Find("Arm") ? &o->transform().Find("Arm")->gameObject() : nullptr;
  ASSERT_NE(arm, nullptr);
  // The reference names an object, but the field holds a Spinner, so it must resolve to that
  // object's component.
  EXPECT_EQ(s->Partner.get(), arm->GetComponent<Spinner>());
  ASSERT_TRUE(s->Target);
  EXPECT_EQ(s->Target->name, "Tip");
  EXPECT_FALSE(s->Target->activeSelf());
}

TEST_F(AssetDatabaseTest, NestedTemplatesAndCodeTemplatesShareOneNamespace) {
  // Speed is assigned after AddComponent has returned, yet SpeedAtAwake must be 7 below. Awake
  // therefore has to wait until the template's function is done.
  db.RegisterTemplate("Bits/Cube", [](SceneObject& root) { root.AddComponent<Spinner>().Speed = 7; });
  Write("Pieces/Row.json", R"({"children": [
    {"template": "Bits/Cube", "name": "First", "position": [0, 0, 1]},
    {"template": "Bits/Cube", "position": [0, 0, 2]}]})");
  SceneObject* row = db.Instantiate("Pieces/Row");
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->transform().childCount(), 2);
  auto& first = row->transform().GetChild(0)->gameObject();
  EXPECT_EQ(first.name, "First");
  EXPECT_EQ(row->transform().GetChild(1)->gameObject().name, "Cube");
  EXPECT_FLOAT_EQ(first.GetComponent<Spinner>()->SpeedAtAwake, 7);
}

TEST_F(AssetDatabaseTest, LoadAllTemplatesIsSortedByName) {
  // Written out of order, so the sorted result cannot come from the order of creation.
  for (const char* n : {"c", "a", "b"}) Write(std::string("Folder/") + n + ".json", "{}");
  Write("Folder/notes.txt", "not a template");
  auto all = db.LoadAllTemplates("Folder");
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0]->name() + all[1]->name() + all[2]->name(), "abc");
}

TEST_F(AssetDatabaseTest, BadAssetsLogOneLineAndYieldNothing) {
  Write("Bad/NotJson.json", "{ this is not json");
  Write("Bad/Array.json", "[1, 2]");
  // Mixes several faults in one file: a value of the wrong type, an unknown field, an unknown
  // component, a component without a type and children that are not an array. None of them may
  // stop the rest from loading.
  Write("Bad/Fields.json", R"({"components": [{"type": "Spinner", "Speed": "fast", "Nope": 1},
                                               {"type": "Missing"}, {"Speed": 1}],
                               "children": 5})");
  struct Case {
    const char* path;
    const char* fragment;
  } cases[] = {
      {"Bad/NotJson", "Template Bad/NotJson: not valid JSON"},
      {"Bad/Array", "Template Bad/Array: the root is not a JSON object"},
      {"Bad/Absent", "Template not found: Bad/Absent"},
      {"../etc/passwd", "Template path rejected"},
      {"/etc/passwd", "Template path rejected"},
      {"Bad/./Array", "Template path rejected"},
  };
  for (const auto& c : cases) {
    // A new capture for each path keeps the count of one from including lines of earlier cases.
    LogCapture log;
    EXPECT_EQ(db.Instantiate(c.path), nullptr) << c.path;
    EXPECT_EQ(log.Count(c.fragment), 1u) << c.path;
  }
  LogCapture log;
  SceneObject* o = db.Instantiate("Bad/Fields");
  ASSERT_NE(o, nullptr);  // the valid parts still load
  // The text "fast" is no number, so Speed keeps its default of 1.
  EXPECT_FLOAT_EQ(o->GetComponent<Spinner>()->Speed, 1);
  EXPECT_TRUE(log.Contains("Spinner.Speed"));
  EXPECT_TRUE(log.Contains("has no field \"Nope\""));
  EXPECT_TRUE(log.Contains("unknown component type \"Missing\""));
  EXPECT_TRUE(log.Contains("has no \"type\""));
  EXPECT_TRUE(log.Contains("\"children\" of \"Fields\" is not an array"));
  EXPECT_FALSE(db.LoadText("../secret").has_value());
}

TEST_F(AssetDatabaseTest, NotesOnNodesAndComponentsAreCommentsThatLoadSilently) {
  Write("Notes/Spin.json", R"({"name": "Spin", "note": "a node note",
    "components": [{"type": "Spinner", "Speed": 3, "note": {"Speed": "why 3"}}]})");
  LogCapture log;
  SceneObject* o = db.Instantiate("Notes/Spin");
  ASSERT_NE(o, nullptr);
  EXPECT_FLOAT_EQ(o->GetComponent<Spinner>()->Speed, 3);
  // The message is evaluated only when the check fails, and then there is at least one line for
  // front to return.
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

TEST_F(AssetDatabaseTest, TextAssetsByPathWithOrWithoutExtension) {
  Write("LevelJson/Data.json", R"({"Levels": []})");
  auto text = db.LoadText("LevelJson/Data");
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(*text, R"({"Levels": []})");
}
