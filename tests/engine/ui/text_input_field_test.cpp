/*
 * Drives a TextInputField with scripted input and checks its text, caret, selection, placeholder,
 * callbacks, keyboard requests and the quads it draws. Helpers such as Type and Press queue events
 * on the source and then run frames, in which the input and event systems carry them to the field;
 * nothing queued takes effect before a frame runs. A recording platform takes the place of the
 * on-screen keyboard and the clipboard. A table covers the editing keys, and later tests cover
 * limits, composed text, blinking, focus and creation from a JSON template.
 */
#include "engine/ui/text_input_field.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_database.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_source.hpp"
#include "engine/platform/text_input_platform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/text_label.hpp"
#include "engine/ui/ui_components.hpp"
#include "engine/ui/ui_mesh.hpp"
#include "ui_fixture.hpp"

using namespace engine;

namespace {

// A 600x120 field at the canvas centre with a text label and a placeholder inside it, driven
// through the input system and the event system as the window drives it.
// Public, for the tables of cases to drive it.
class TextInputFieldTest : public ui_testing::UiTest {
 public:
  using ui_testing::UiTest::Frames;
  ScriptedInputSource source;
  // Not owned: Install takes the object over, so this must not be used once TearDown has replaced
  // the platform.
  RecordingTextInputPlatform* platform = nullptr;
  TextInputField* field = nullptr;
  TextLabel* label = nullptr;
  TextLabel* hint = nullptr;

  void SetUp() override {
    // Input state is shared by the whole process, so it is cleared before and after each test to
    // keep keys and touches from leaking into the next one.
    Input::Reset();
    scene.AddSystem<InputSystem>(source);
    scene.AddSystem<EventSystem>(scene);
    UiTest::SetUp();
    auto recording = std::make_unique<RecordingTextInputPlatform>();
    // The pointer is taken before the move, which leaves the unique_ptr empty.
    platform = recording.get();
    TextInputPlatform::Install(std::move(recording));
    field = &AddField("Comment", {0, 0});
    label = field->textLabel.get();
    hint = field->placeholder.get();
  }
  void TearDown() override {
    TextInputPlatform::Install(nullptr);
    Input::Reset();
  }

  TextInputField& AddField(const std::string& name, Vector2 offset) {
    RectTransform& rt = AddRect(name, offset, {600, 120});
    auto& f = rt.gameObject().AddComponent<TextInputField>();
    f.textLabel = &AddLabel("Text", rt);
    f.placeholder = &AddLabel("Placeholder", rt);
    f.placeholder->text = "Tell us more";
    return f;
  }
  TextLabel& AddLabel(const std::string& name, RectTransform& parent) {
    RectTransform& rt = AddRect(name, {0, 0}, {560, 100}, &parent.transform());
    auto& l = rt.gameObject().AddComponent<TextLabel>();
    l.fontSize = 40;
    l.alignment = Alignment::MiddleLeft;
    return l;
  }

  // Press and release are both queued before a frame runs, so the field has to react to a touch
  // that is already over.
  void Tap(Vector2 p) {
    source.TouchDown(1, p);
    source.TouchUp(1, p);
    Frames(2);
  }
  void Type(const std::string& text) {
    source.TypeText(text);
    Frames(1);
  }
  // Modifiers go down before the key and up after it, all ahead of the same frame. The field must
  // therefore apply a modifier to the keys between its press and release, not look at which keys
  // are held when the frame ends.
  void Press(KeyCode key, std::initializer_list<KeyCode> modifiers = {}) {
    for (KeyCode m : modifiers) source.KeyDown(m);
    source.PressKey(key);
    for (KeyCode m : modifiers) source.KeyUp(m);
    Frames(1);
  }
  // Focused with `text` and the caret at `caret`.
  void Editing(const std::string& text, size_t caret) {
    field->SetText(text);
    field->ActivateInputField();
    // The selection is set last because activation may select the text itself. Equal ends mean a
    // bare caret with nothing selected.
    field->SetSelection(caret, caret);
  }
};

TEST_F(TextInputFieldTest, TapFocusesTypingEditsAndATapOutsideEnds) {
  std::vector<std::string> changes, ends;
  field->onValueChanged = [&](const std::string& t) { changes.push_back(t); };
  field->onEndEdit = [&](const std::string& t) { ends.push_back(t); };
  Type("ignored");
  EXPECT_EQ(field->text(), "") << "typing reaches only the focused field";

  Tap(At(100, 0));
  ASSERT_TRUE(field->isFocused());
  EXPECT_TRUE(platform->keyboardVisible());
  // The canvas centre is at (540, 960) on screen, so a 600 x 120 field there spans 540 - 300 = 240
  // to 840 and 960 - 60 = 900 to 1020.
  EXPECT_EQ(platform->lastArea, (TextInputArea{{240, 900}, {840, 1020}})) << "the field's screen rectangle";

  Type("Too slow");
  EXPECT_EQ(field->text(), "Too slow");
  EXPECT_EQ(label->text, "Too slow");
  // Text that arrives together is reported as one change, not one for each character.
  EXPECT_EQ(changes, (std::vector<std::string>{"Too slow"}));

  // The field reaches 60 units above the centre, so a tap at 400 is well outside it.
  Tap(At(0, 400));
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(platform->keyboardVisible());
  EXPECT_EQ(ends, (std::vector<std::string>{"Too slow"}));
  Type("!");
  EXPECT_EQ(field->text(), "Too slow");
}

struct EditCase {
  const char* name;
  std::string text;
  size_t caret;
  // Receives the fixture, so a case can use its helpers, the input source and the recording
  // platform.
  std::function<void(TextInputFieldTest&)> keys;
  std::string expected;
  size_t expectedCaret;
  bool multiLine = false;
};

// GoogleTest finds this through the argument's namespace, so it must stay in the same namespace as
// EditCase. It makes a failure show the case's name.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class EditKeys : public TextInputFieldTest, public testing::WithParamInterface<EditCase> {};

TEST_P(EditKeys, EditTheTextAtTheCaret) {
  const EditCase& c = GetParam();
  // Set before the text, because a single-line field drops the line breaks that some cases start
  // with.
  field->multiLine = c.multiLine;
  Editing(c.text, c.caret);
  c.keys(*this);
  EXPECT_EQ(field->text(), c.expected);
  EXPECT_EQ(field->caretPosition(), c.expectedCaret);
}

// "é" and "→" are two and three bytes of UTF-8; carets count characters.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditKeys,
    testing::Values(EditCase{"BackspaceMid", "abcd", 2, [](auto& fx) { fx.Press(KeyCode::Backspace); }, "acd", 1},
                    EditCase{"BackspaceAtStart", "abcd", 0, [](auto& fx) { fx.Press(KeyCode::Backspace); }, "abcd", 0},
                    EditCase{"BackspaceWholeCharacter", "caf\xC3\xA9", 4,
                             [](auto& fx) { fx.Press(KeyCode::Backspace); }, "caf", 3},
                    EditCase{"DeleteMid", "a\xE2\x86\x92z", 1, [](auto& fx) { fx.Press(KeyCode::Delete); }, "az", 1},
                    EditCase{"DeleteAtEnd", "abc", 3, [](auto& fx) { fx.Press(KeyCode::Delete); }, "abc", 3},
                    EditCase{"TypeInTheMiddle", "ad", 1, [](auto& fx) { fx.Type("bc"); }, "abcd", 3},
                    EditCase{"ArrowsStopAtTheEnds", "ab", 1,
                             [](auto& fx) {
                               // From 1 the first press reaches 0 and the second changes nothing.
                               // After "<" the text is "<ab", End goes to 3, and the Right that
                               // follows stays there, so ">" lands last.
                               fx.Press(KeyCode::LeftArrow);
                               fx.Press(KeyCode::LeftArrow);
                               fx.Type("<");
                               fx.Press(KeyCode::End);
                               fx.Press(KeyCode::RightArrow);
                               fx.Type(">");
                             },
                             "<ab>", 4},
                    EditCase{"HomeThenType", "bc", 2,
                             [](auto& fx) {
                               fx.Press(KeyCode::Home);
                               fx.Type("a");
                             },
                             "abc", 1},
                    EditCase{"ShiftLeftSelectsAndTypingReplaces", "hello", 5,
                             [](auto& fx) {
                               // Either Shift key extends the selection: two steps from 5 select
                               // "lo", and typing replaces it to give "help!".
                               fx.Press(KeyCode::LeftArrow, {KeyCode::LeftShift});
                               fx.Press(KeyCode::LeftArrow, {KeyCode::RightShift});
                               fx.Type("p!");
                             },
                             "help!", 5},
                    EditCase{"ArrowCollapsesASelectionToItsEdge", "hello", 5,
                             [](auto& fx) {
                               // Selects from 5 back to 0, with the caret at 0. Right without
                               // Shift then goes to the selection's right edge, 5, and not one
                               // step on from the caret to 1.
                               fx.Press(KeyCode::Home, {KeyCode::LeftShift});
                               fx.Press(KeyCode::RightArrow);
                               fx.Type("!");
                             },
                             "hello!", 6},
                    EditCase{"ControlASelectsAllAndBackspaceClears", "all of it", 3,
                             [](auto& fx) {
                               fx.Press(KeyCode::A, {KeyCode::LeftControl});
                               fx.Press(KeyCode::Backspace);
                             },
                             "", 0},
                    EditCase{"PlainAIsNoShortcut", "x", 1, [](auto& fx) { fx.Press(KeyCode::A); }, "x", 1},
                    EditCase{"ControlVPastesTheClipboard", "ab", 1,
                             [](auto& fx) {
                               // The line break is dropped, as the field is single-line, so three
                               // characters go in and the caret moves from 1 to 4.
                               fx.platform->clipboard = "12\n3";
                               fx.Press(KeyCode::V, {KeyCode::LeftControl});
                             },
                             "a123b", 4},
                    EditCase{"HeldBackspaceRepeats", "abcd", 4,
                             [](auto& fx) {
                               // One press and two repeats in the same frame delete three
                               // characters. The frame must act on each event; a check of whether
                               // the key is down would delete only one.
                               fx.source.KeyDown(KeyCode::Backspace);
                               fx.source.RepeatKey(KeyCode::Backspace);
                               fx.source.RepeatKey(KeyCode::Backspace);
                               fx.Frames(1);
                             },
                             "a", 1},
                    EditCase{"SingleLineDropsLineBreaksAndControls", "", 0,
                             [](auto& fx) { fx.Type("one\r\ntwo\tthree\x07"); }, "onetwo three", 12},
                    // A modifier let go in the frame it was pressed holds no later key.
                    EditCase{"ShiftReleasedInItsFrameDoesNotExtend", "abc", 3,
                             [](auto& fx) {
                               // Selects "c". The plain Left collapses that to its left edge, 2,
                               // and Backspace removes "b". If Shift still counted as held, the
                               // second Left would select "bc" and only "a" would remain.
                               fx.Press(KeyCode::LeftArrow, {KeyCode::LeftShift});
                               fx.Press(KeyCode::LeftArrow);
                               fx.Press(KeyCode::Backspace);
                             },
                             "ac", 1},
                    // Lines "ab", "cd", "ef": the caret keeps its place across, and leaves by the text's ends.
                    EditCase{"UpAndDownBetweenLines", "ab\ncd\nef", 4,
                             [](auto& fx) {
                               // The caret at 4 stands after "c", one character into its line, so
                               // Up takes it to 1, after "a".
                               fx.Press(KeyCode::UpArrow);
                               fx.Type("1");
                               fx.Press(KeyCode::LeftArrow);
                               fx.Press(KeyCode::DownArrow);
                               // Two steps down reach the last line, still one character in, so
                               // "2" goes between "e" and "f".
                               fx.Press(KeyCode::DownArrow);
                               fx.Type("2");
                               // There is no line below, so Down goes to the end of the text.
                               fx.Press(KeyCode::DownArrow);
                               fx.Type("3");
                               // Home goes to the start of the whole text, not of the line. From
                               // the start of the last line, a single Up would reach only the
                               // middle line, and "0" would end up before "cd".
                               fx.Press(KeyCode::Home);
                               fx.Press(KeyCode::UpArrow);
                               fx.Type("0");
                             },
                             "0a1b\ncd\ne2f3", 1, true},
                    EditCase{"ShiftDownSelectsALine", "ab\ncd", 0,
                             [](auto& fx) {
                               // Down keeps the place at the line's start, going from 0 to 3. The
                               // selection is "ab" with its line break, so Delete leaves no empty
                               // line.
                               fx.Press(KeyCode::DownArrow, {KeyCode::LeftShift});
                               fx.Press(KeyCode::Delete);
                             },
                             "cd", 0, true},
                    EditCase{"UpIsNothingOnOneLine", "ab", 1, [](auto& fx) { fx.Press(KeyCode::UpArrow); }, "ab", 1}),
    [](const testing::TestParamInfo<EditCase>& c) { return c.param.name; });

TEST_F(TextInputFieldTest, ReturnEndsEditingAndAMultiLineFieldKeepsLineBreaks) {
  Editing("first", 5);
  Press(KeyCode::Return, {KeyCode::LeftShift});
  EXPECT_FALSE(field->isFocused()) << "a single-line field ends editing on Return";
  EXPECT_EQ(field->text(), "first");

  field->multiLine = true;
  Editing("first", 5);
  // The same keys as above, so multiLine alone decides whether this ends editing or inserts a line
  // break.
  Press(KeyCode::Return, {KeyCode::LeftShift});
  Type("second\nthird");
  EXPECT_TRUE(field->isFocused());
  EXPECT_EQ(field->text(), "first\nsecond\nthird");
  Press(KeyCode::Escape);
  EXPECT_FALSE(field->isFocused());
}

TEST_F(TextInputFieldTest, AnOverLongPasteIsCutAtTheLimitWithOneLogLine) {
  field->characterLimit = 10;
  Editing("\xC3\xA9\xC3\xA9", 2);  // two characters, four bytes
  testing_support::LogCapture log;
  // Arrives in many pieces, as a long paste does.
  Type(std::string(200, 'x'));
  // The limit counts characters, not bytes: the two already there leave room for eight more, and
  // the result is 12 bytes long.
  EXPECT_EQ(field->text(), "\xC3\xA9\xC3\xA9xxxxxxxx");
  EXPECT_EQ(log.Count("cut at the limit of 10"), 1u);
  Type("y");
  EXPECT_EQ(field->text(), "\xC3\xA9\xC3\xA9xxxxxxxx") << "a full field takes nothing more";
  EXPECT_EQ(log.Count("cut at the limit of 10"), 2u) << "one line for each frame that is cut";

  // Replacing a selection makes room first.
  Press(KeyCode::A, {KeyCode::LeftControl});
  Type("short");
  EXPECT_EQ(field->text(), "short");
}

TEST_F(TextInputFieldTest, SetTextCutsAtTheLimitAndCleansTheText) {
  field->characterLimit = 4;
  testing_support::LogCapture log;
  field->SetText("ab\ncdef");
  // The line break is removed before the limit applies; if it counted as a character, "d" would be
  // cut as well.
  EXPECT_EQ(field->text(), "abcd");
  EXPECT_EQ(field->caretPosition(), 4u);
  EXPECT_EQ(log.Count("cut at its limit of 4"), 1u);
  field->SetText("\xFF\xFEz");  // malformed bytes become replacement characters
  // Each bad byte becomes one character, so this is three characters in seven bytes, still within
  // the limit of 4.
  EXPECT_EQ(field->text(), "\xEF\xBF\xBD\xEF\xBF\xBDz");
}

TEST_F(TextInputFieldTest, PlaceholderShowsOnlyWhileThereIsNothingToShow) {
  Frames(1);
  EXPECT_TRUE(hint->enabled());
  Tap(At(0, 0));
  EXPECT_TRUE(hint->enabled()) << "focus alone types nothing";
  source.ComposeText("ka");
  Frames(1);
  EXPECT_FALSE(hint->enabled()) << "text being composed shows in its place";
  // Text being composed is shown by the label but is not part of text() until the input method
  // commits it; the commit then replaces it.
  EXPECT_EQ(label->text, "ka");
  EXPECT_EQ(field->text(), "");
  Type("\xE3\x81\x8B");  // the input method commits its character
  EXPECT_EQ(label->text, "\xE3\x81\x8B");
  EXPECT_EQ(field->text(), "\xE3\x81\x8B");
  Press(KeyCode::Backspace);
  EXPECT_TRUE(hint->enabled());
}

TEST_F(TextInputFieldTest, TypedTagsShowAsWritten) {
  Editing("", 0);
  Type("<size=300%>big</size> <b>");
  Frames(1);
  size_t glyphs = 0;
  for (const LaidOutQuad& q : label->layout().quads) glyphs += q.isGlyph ? 1 : 0;
  // The tags have 11, 7 and 3 characters and the word 3, which makes 24. The space has no glyph
  // and is not counted.
  EXPECT_EQ(glyphs, 24u) << "every character drawn, none read as a tag";
}

// Quads the field draws: the caret, or selection boxes; each quad is four vertices.
struct DrawnQuad {
  Vector2 lo, hi;
};
std::vector<DrawnQuad> FieldQuads(TextInputField& f) {
  UiMesh mesh;
  // Called directly, so the mesh holds what the field itself draws, without the label's glyphs.
  f.PopulateMesh(mesh);
  std::vector<DrawnQuad> quads;
  const auto& v = mesh.vertices();
  // Vertices 0 and 2 of a quad are opposite corners. This relies on the field adding the low
  // corner first; otherwise lo and hi would trade places and the widths measured from them would
  // be negative.
  for (size_t i = 0; i + 3 < v.size(); i += 4) quads.push_back({v[i].position, v[i + 2].position});
  return quads;
}

TEST_F(TextInputFieldTest, CaretBlinksAtTheTextsEndAndRestartsOnTyping) {
  // The caret shows for the first half of each period, so with a period of 1 it is on at 0.3 and
  // 1.1 seconds and off at 0.7 and 1.6.
  field->caretBlinkSeconds = 1.0f;
  Tap(At(0, 0));
  Type("abc");
  const TextLayoutResult& l = label->layout();
  ASSERT_EQ(l.caretStops.size(), 4u);
  std::vector<DrawnQuad> quads = FieldQuads(*field);
  ASSERT_EQ(quads.size(), 1u);
  // Label and field share a centre, so the label's x is the field's.
  EXPECT_NEAR((quads[0].lo.x + quads[0].hi.x) / 2, l.caretStops[3].x, 0.01f);
  EXPECT_NEAR(quads[0].hi.x - quads[0].lo.x, field->caretWidth, 0.01f);
  EXPECT_GT(l.caretStops[3].x, l.caretStops[0].x + 40) << "three glyphs lie between the ends";
  EXPECT_NEAR(quads[0].hi.y - quads[0].lo.y, l.caretStops[3].lineHeight, 0.01f);

  struct Step {
    // Time since the previous step, not since typing, so the steps add up.
    double seconds;
    bool shown;
  };
  // Seconds since typing: 0.3, 0.7, 1.1, 1.6.
  for (Step s : {Step{0.3, true}, Step{0.4, false}, Step{0.4, true}, Step{0.5, false}}) {
    Seconds(s.seconds);
    EXPECT_EQ(field->caretShown(), s.shown) << scene.time.unscaledTime;
    EXPECT_EQ(FieldQuads(*field).size(), s.shown ? 1u : 0u);
  }
  // Makes sure the caret is hidden at this point, since otherwise the check after typing would
  // prove nothing.
  ASSERT_FALSE(field->caretShown());
  Type("d");
  EXPECT_TRUE(field->caretShown()) << "typing shows the caret at once";
}

TEST_F(TextInputFieldTest, SelectAllOnFocusCoversTheTextAndHidesTheCaret) {
  field->SetText("select me");
  field->selectAllOnFocus = true;
  Tap(At(0, 0));
  EXPECT_EQ(field->selectionAnchor(), 0u);
  EXPECT_EQ(field->caretPosition(), 9u);
  // A selection that is not empty takes the caret's place, so the quads below are all selection
  // boxes.
  EXPECT_FALSE(field->caretShown());
  const std::vector<CaretStop>& stops = label->layout().caretStops;
  std::vector<DrawnQuad> boxes = FieldQuads(*field);
  // The text has nine characters and so ten caret stops; each box fills the space between two
  // neighbouring stops, the blank's included.
  ASSERT_EQ(boxes.size(), 9u) << "one box per character";
  EXPECT_NEAR(boxes.front().lo.x, stops.front().x, 0.01f);
  EXPECT_NEAR(boxes.back().hi.x, stops.back().x, 0.01f);
  Type("new");
  EXPECT_EQ(field->text(), "new");
}

TEST_F(TextInputFieldTest, TapInTheEditedTextPutsTheCaretAtTheNearestBoundary) {
  Tap(At(0, 0));
  Type("wide words");
  const std::vector<CaretStop>& stops = label->layout().caretStops;
  // The label is centred on the canvas, so local x is screen x minus 540.
  for (size_t target : {0u, 4u, 10u}) {
    // Two units right of a stop is still nearer to it than to the next one. At 10, the end of the
    // text, the tap lands just past the last glyph.
    Tap({540 + stops[target].x + 2, 960});
    EXPECT_EQ(field->caretPosition(), target);
    EXPECT_TRUE(field->isFocused());
  }
}

TEST_F(TextInputFieldTest, OnlyOneFieldIsFocusedAndDisablingEndsEditing) {
  // Centres 300 apart with a height of 120 keep the two fields from overlapping, so each tap hits
  // one field only.
  TextInputField& other = AddField("Other", {0, 300});
  Tap(At(0, 0));
  Tap(At(0, 300));
  EXPECT_FALSE(field->isFocused());
  EXPECT_TRUE(other.isFocused());
  Type("x");
  EXPECT_EQ(other.text(), "x");
  EXPECT_EQ(field->text(), "");
  other.gameObject().SetActive(false);
  // Checked without running a frame: deactivating the object has to end editing and hide the
  // keyboard at once.
  EXPECT_FALSE(other.isFocused());
  EXPECT_FALSE(platform->keyboardVisible());
  // One request for each field that took the focus.
  EXPECT_EQ(platform->showCount, 2);
}

TEST_F(TextInputFieldTest, TemplateFieldsAndAButtonBoundToActivate) {
  // The component types have to be registered before the template is instantiated, because the
  // JSON refers to them by name.
  RegisterUiComponents();
  nlohmann::json screen = nlohmann::json::parse(R"({
    "name": "Form",
    "children": [
      {"name": "Field", "components": [
        {"type": "RectTransform", "sizeDelta": [600, 120]},
        {"type": "TextInputField", "textLabel": {"ref": "Field/Text"}, "placeholder": {"ref": "Field/Hint"},
         "characterLimit": 5, "multiLine": true, "selectAllOnFocus": true, "caretWidth": 6}],
       "children": [
         {"name": "Text", "components": [{"type": "RectTransform", "sizeDelta": [560, 100]},
                                         {"type": "TextLabel", "text": "<b>seed text", "fontSize": 40}]},
         {"name": "Hint", "components": [{"type": "RectTransform"}, {"type": "TextLabel", "text": "Comment"}]}]},
      {"name": "Edit", "components": [
        {"type": "RectTransform", "sizeDelta": [100, 100], "anchoredPosition": [0, -400]}, {"type": "Image"},
        {"type": "Button", "onClick": [{"target": {"ref": "Field"}, "action": "TextInputField.ActivateInputField"}]}]}]
  })");
  SceneObject* root = AssetDatabase::Instance().Instantiate(ObjectTemplate("Test/Form", screen), &canvas->transform());
  ASSERT_NE(root, nullptr);
  auto* f = root->transform().Find("Field")->gameObject().GetComponent<TextInputField>();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->characterLimit, 5);
  EXPECT_TRUE(f->multiLine);
  EXPECT_FLOAT_EQ(f->caretWidth, 6);
  ASSERT_NE(f->textLabel.get(), nullptr);
  EXPECT_FALSE(f->textLabel->richText) << "the field's label shows tags as typed";
  // The line break rules do not matter here, but the limit does: the first five characters of
  // "<b>seed text" are kept, and the tag's characters count like the others.
  EXPECT_EQ(f->text(), "<b>se") << "the label's text seeds the field, cut at its limit";

  // Calls the click handler directly, without a pointer event, so what is tested is the action
  // bound in the template.
  root->transform().Find("Edit")->gameObject().GetComponent<Button>()->OnPointerClick({});
  EXPECT_TRUE(f->isFocused());
  // The selection from 0 to 5 shows that selectAllOnFocus also applies when a button, not a tap,
  // gives the focus.
  EXPECT_EQ(f->selectionAnchor(), 0u);
  EXPECT_EQ(f->caretPosition(), 5u);
}

TEST_F(TextInputFieldTest, AFieldWithoutALabelIsReportedAndStillEdits) {
  testing_support::LogCapture log;
  RectTransform& rt = AddRect("Bare", {0, -400}, {600, 120});
  auto& bare = rt.gameObject().AddComponent<TextInputField>();
  // Activated by call rather than by a tap, so the test does not depend on the field being hit on
  // screen.
  bare.ActivateInputField();
  Type("abc");
  Press(KeyCode::Backspace);
  EXPECT_EQ(bare.text(), "ab");
  EXPECT_EQ(log.Count("Bare has no textLabel"), 1u) << "once, at its start";
  // Caret and selection are placed from the label's layout, so without a label there is nothing to
  // draw even while the field is edited.
  EXPECT_TRUE(FieldQuads(bare).empty());
}

}  // namespace
