/*
 * Builds a small screen from JSON whose button carries a list of bound calls, clicks that button,
 * and compares what the recorder components wrote down. Each test goes through the same path: a
 * binding list enters the template, instantiation turns it into calls on objects of that screen,
 * and a click runs them. The component types have to be registered before a screen is built. The
 * record is one static list shared by both recorders of every screen, so it is emptied before each
 * test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_database.hpp"
#include "engine/assets/component_registry.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/ui_components.hpp"
#include "scene_fixture.hpp"

using namespace engine;

namespace {

// Records every bound call it receives, in order, into one list shared by all instances.
class CallRecorder : public Component {
 public:
  // The function-local static outlives every recorder, so calls made on different objects, even in
  // different screens, end up in one list in the order they ran.
  static std::vector<std::string>& calls() {
    static std::vector<std::string> list;
    return list;
  }
  // Filled from the template's "label" field and put before each entry, which is how the shared
  // list tells one recorder from another.
  std::string label;

  void Ping() { calls().push_back(label + ".Ping"); }
  void SetFlag(bool on) { calls().push_back(label + ".SetFlag " + (on ? "true" : "false")); }
  void Add(int n) { calls().push_back(label + ".Add " + std::to_string(n)); }
  // std::to_string prints a float with six decimals, so an argument of 2 is recorded as
  // "2.000000".
  void Scale(float f) { calls().push_back(label + ".Scale " + std::to_string(f)); }
  void Say(const std::string& text) { calls().push_back(label + ".Say " + text); }
  // Returns a value, unlike the other actions, so binding a non-void method is exercised too.
  bool Toggle() {
    calls().push_back(label + ".Toggle");
    return true;
  }
};

class ClickBindingTest : public testing_support::SceneTest {
 protected:
  void SetUp() override {
    RegisterUiComponents();
    // The strings given to Action are the part after the dot in a binding such as
    // "CallRecorder.Add". The method's parameter type decides which JSON argument a binding must
    // supply.
    ComponentRegistry::Instance()
        .Register<CallRecorder>("CallRecorder")
        .Field("label", &CallRecorder::label)
        .Action("Ping", &CallRecorder::Ping)
        .Action("SetFlag", &CallRecorder::SetFlag)
        .Action("Add", &CallRecorder::Add)
        .Action("Scale", &CallRecorder::Scale)
        .Action("Say", &CallRecorder::Say)
        .Action("Toggle", &CallRecorder::Toggle);
    CallRecorder::calls().clear();
  }

  // A screen with recorders "A" and "Panel/B" and a button "Go" bound with `onClick`.
  SceneObject* Build(const nlohmann::json& onClick) {
    // Braces that hold only pairs starting with a string become JSON objects, and other braces
    // become arrays. Target paths are relative to the root of this screen, so the nested recorder
    // is reached as "Panel/B".
    nlohmann::json screen = {
        {"name", "Screen"},
        {"children",
         {{{"name", "A"}, {"components", {{{"type", "CallRecorder"}, {"label", "A"}}}}},
          {{"name", "Panel"},
           {"children", {{{"name", "B"}, {"components", {{{"type", "CallRecorder"}, {"label", "B"}}}}}}}},
          {{"name", "Go"}, {"components", {{{"type", "Image"}}, {{"type", "Button"}, {"onClick", onClick}}}}}}}};
    return AssetDatabase::Instance().Instantiate(ObjectTemplate("Test/Bound", screen));
  }
  // Dereferences the result of Find unchecked, so the root must be non-null and still have its
  // "Go" child.
  static Button* ButtonOf(SceneObject* root) {
    return root->transform().Find("Go")->gameObject().GetComponent<Button>();
  }
  // Calls the button's handler directly with a default event, so these tests need no event system,
  // layout or raycast.
  static void Click(SceneObject* root) { ButtonOf(root)->OnPointerClick({}); }
};

// The targets alternate between B and A, so running the calls grouped by target would fail. The
// whole number 2 is accepted for a float parameter, and the markup in the text arrives unchanged.
TEST_F(ClickBindingTest, BoundCallsRunInListedOrderWithTheirArguments) {
  SceneObject* root = Build(nlohmann::json::parse(R"([
    {"target": {"ref": "Panel/B"}, "action": "CallRecorder.Say", "argument": "hi <b>"},
    {"target": {"ref": "A"}, "action": "CallRecorder.Ping"},
    {"target": {"ref": "A"}, "action": "CallRecorder.SetFlag", "argument": false},
    {"target": {"ref": "Panel/B"}, "action": "CallRecorder.Add", "argument": -7},
    {"target": {"ref": "A"}, "action": "CallRecorder.Scale", "argument": 2},
    {"target": {"ref": "A"}, "action": "CallRecorder.Toggle"}])"));
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(ButtonOf(root)->onClick.bindingCount(), 6u);
  Click(root);
  EXPECT_EQ(CallRecorder::calls(), (std::vector<std::string>{"B.Say hi <b>", "A.Ping", "A.SetFlag false", "B.Add -7",
                                                             "A.Scale 2.000000", "A.Toggle"}));
}

TEST_F(ClickBindingTest, BoundCallsRunBeforeListenersAddedInCode) {
  SceneObject* root = Build(nlohmann::json::parse(R"([{"target": {"ref": "A"}, "action": "CallRecorder.Ping"}])"));
  // Listeners added in code are kept apart from bound calls: removing them all drops "code" from
  // the second click, while A.Ping still runs.
  ButtonOf(root)->onClick.AddListener([] { CallRecorder::calls().push_back("code"); });
  Click(root);
  ButtonOf(root)->onClick.RemoveAllListeners();
  Click(root);
  EXPECT_EQ(CallRecorder::calls(), (std::vector<std::string>{"A.Ping", "code", "A.Ping"}));
}

// Each bad binding is skipped with one warning that names it; the good binding beside it stays.
TEST_F(ClickBindingTest, BadBindingsAreLoggedAndSkipped) {
  // The first string is the JSON of one bad binding, the second a fragment that its warning must
  // contain.
  struct Case {
    const char* binding;
    const char* logged;
  };
  // Arguments are not converted between kinds: the text "3" is no int, 1 is no bool, and true is
  // no float. 1.5 is refused rather than rounded, and 4294967296 is 2^32, which does not fit a
  // 32-bit int and would wrap to 0 if it were narrowed.
  const Case cases[] = {
      {R"({"target": {"ref": "A"}, "action": "NoSuchType.Ping"})", "unknown component type \"NoSuchType\""},
      {R"({"target": {"ref": "A"}, "action": "CallRecorder.Fly"})", "CallRecorder has no action \"Fly\""},
      {R"({"target": {"ref": "A"}, "action": "Ping"})", "action \"Ping\" is not \"Type.Method\""},
      {R"({"target": {"ref": "Nowhere"}, "action": "CallRecorder.Ping"})", "no object at \"Nowhere\""},
      {R"({"target": {"ref": "Panel"}, "action": "CallRecorder.Ping"})", "object \"Panel\" has no CallRecorder"},
      {R"({"target": "A", "action": "CallRecorder.Ping"})", "\"target\" is not {\"ref\": \"path\"}"},
      {R"({"target": {"ref": "A"}})", "has no \"action\""},
      {R"("CallRecorder.Ping")", "is not {\"target\""},
      {R"({"target": {"ref": "A"}, "action": "CallRecorder.Add", "argument": "3"})", "takes an int, given \"3\""},
      {R"({"target": {"ref": "A"}, "action": "CallRecorder.Add", "argument": 1.5})", "takes an int, given 1.5"},
      {R"({"target": {"ref": "A"}, "action": "CallRecorder.Add", "argument": 4294967296})", "takes an int"},
      {R"({"target": {"ref": "A"}, "action": "CallRecorder.Add"})", "takes an int, given none"},
      {R"({"target": {"ref": "A"}, "action": "CallRecorder.SetFlag", "argument": 1})", "takes a bool, given 1"},
      {R"({"target": {"ref": "A"}, "action": "CallRecorder.Say", "argument": null})", "takes a text, given null"},
      {R"({"target": {"ref": "A"}, "action": "CallRecorder.Scale", "argument": true})", "takes a float"},
      {R"({"target": {"ref": "A"}, "action": "CallRecorder.Ping", "argument": 1})", "takes no argument, given 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.binding);
    // SetUp runs once for the whole loop, so the list is emptied here for each case.
    CallRecorder::calls().clear();
    // A new capture for each case keeps the counts below from including warnings of earlier cases.
    testing_support::LogCapture log;
    nlohmann::json onClick = nlohmann::json::array();
    onClick.push_back(nlohmann::json::parse(c.binding));
    // The good binding comes second, so the bad one is index 0 in the warning, and B.Ping shows
    // that the loop over bindings went on after the skip.
    onClick.push_back(nlohmann::json::parse(R"({"target": {"ref": "Panel/B"}, "action": "CallRecorder.Ping"})"));
    SceneObject* root = Build(onClick);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(log.Count("Button.onClick"), 1u);
    EXPECT_EQ(log.Count(c.logged), 1u) << (log.lines.empty() ? "" : log.lines.front());
    EXPECT_EQ(log.Count("binding 0 skipped"), 1u);
    Click(root);
    EXPECT_EQ(CallRecorder::calls(), std::vector<std::string>{"B.Ping"});
    scene.Destroy(*root);
  }
}

TEST_F(ClickBindingTest, AListThatIsNoArrayBindsNothing) {
  testing_support::LogCapture log;
  // The literal converts to a JSON string, not an array. The button is still created and can be
  // clicked.
  SceneObject* root = Build("CallRecorder.Ping");
  EXPECT_EQ(log.Count("Button.onClick: expected an array of bindings"), 1u);
  EXPECT_EQ(ButtonOf(root)->onClick.bindingCount(), 0u);
  Click(root);
  EXPECT_TRUE(CallRecorder::calls().empty());
}

TEST_F(ClickBindingTest, ATargetDestroyedLaterMakesItsCallDoNothing) {
  SceneObject* root = Build(nlohmann::json::parse(R"([
    {"target": {"ref": "A"}, "action": "CallRecorder.Ping"},
    {"target": {"ref": "Panel/B"}, "action": "CallRecorder.Ping"}])"));
  // Destroyed after binding and clicked with no frame stepped in between, so the lost target has
  // to be noticed at the time of the call. The binding after it still runs.
  scene.Destroy(root->transform().Find("A")->gameObject());
  Click(root);
  EXPECT_EQ(CallRecorder::calls(), std::vector<std::string>{"B.Ping"});
}

TEST_F(ClickBindingTest, EachInstanceBindsItsOwnTargets) {
  const auto onClick = nlohmann::json::parse(R"([{"target": {"ref": "A"}, "action": "CallRecorder.Ping"}])");
  SceneObject* first = Build(onClick);
  SceneObject* second = Build(onClick);
  // Both screens start with the label "A". Renaming one shows which recorder a click reached, and
  // would expose a target shared between the instances.
  second->transform().Find("A")->gameObject().GetComponent<CallRecorder>()->label = "second A";
  Click(second);
  Click(first);
  EXPECT_EQ(CallRecorder::calls(), (std::vector<std::string>{"second A.Ping", "A.Ping"}));
}

}  // namespace
