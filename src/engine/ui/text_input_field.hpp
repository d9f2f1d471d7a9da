#pragma once

#include <functional>
#include <string>

#include "engine/math/color.hpp"
#include "engine/scene/ref.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/pointer_handlers.hpp"

namespace engine {

class TextLabel;
struct InputEvent;
struct TextInputArea;

// An editable line or block of text. A tap focuses it: the platform is asked for the on-screen
// keyboard, given the field's screen rectangle to keep in view, and the frame's typing
// (Input::typing(), from the window or a scripted source) edits the text: typed and composed text
// at the caret, Backspace, Delete, Left and Right (with Shift extending the selection), Up and Down
// (between the lines of a multi-line field), Home and End (the text's ends), Ctrl+A selecting all,
// Ctrl+V pasting the clipboard. Return (or Escape) ends editing. A multi-line field keeps line
// breaks: Shift+Return starts a new line, and line breaks in typed or pasted text stay; a
// single-line field drops them. A tap outside the field, or another field taking the focus, also
// ends editing.
//
// The text is shown through `textLabel` with its rich text off, so tags show as typed; the
// `placeholder` label shows while the text is empty. The field draws the selection and the blinking
// caret itself, behind its children. `characterLimit` (0: none) counts characters (code points);
// text beyond it is cut off, with one log line a frame.
class TextInputField : public Graphic, public PointerClickHandler {
 public:
  Ref<TextLabel> textLabel;
  Ref<TextLabel> placeholder;
  int characterLimit = 0;
  bool multiLine = false;
  bool selectAllOnFocus = false;
  Color caretColor{0.2f, 0.2f, 0.25f, 1};
  Color selectionColor{0.45f, 0.65f, 1.0f, 0.45f};
  float caretWidth = 4;
  // Seconds of one blink (shown, then hidden); 0 keeps the caret shown.
  float caretBlinkSeconds = 1.0f;
  // Called after each change of the text, and once editing ends, with the text.
  std::function<void(const std::string&)> onValueChanged;
  std::function<void(const std::string&)> onEndEdit;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnPointerClick(const PointerEvent& e) override;
  void PopulateMesh(UiMesh& mesh) override;

  const std::string& text() const { return _text; }
  // Replaces the text (cleaned as typed text, cut at the limit) and puts the caret at its end.
  void SetText(std::string_view text);
  bool isFocused() const { return _focused; }
  void ActivateInputField();
  void DeactivateInputField();
  // Caret and the selection's other end, in characters; equal when nothing is selected.
  size_t caretPosition() const { return _caret; }
  size_t selectionAnchor() const { return _anchor; }
  void SetSelection(size_t anchor, size_t caret);
  // Whether the caret is drawn this frame (focused, nothing selected, in the shown half of a blink).
  bool caretShown() const;

 private:
  void Apply(const InputEvent& e);
  void Insert(std::string_view typed);
  bool DeleteSelection();
  void MoveCaret(size_t to, bool extend);
  size_t CaretOnNextLine(int direction);
  void Changed();
  void Refresh();
  void RestartBlink();
  bool TappedOutside() const;
  void TakeLabel();
  TextInputArea ScreenArea() const;

  std::string _text;
  std::string _composition;
  size_t _caret = 0, _anchor = 0;
  bool _focused = false;
  bool _dirty = true;
  double _blinkStart = 0;
  uint64_t _cutLoggedFrame = UINT64_MAX;
  std::string _shown;  // what the label shows, kept for its storage
  const TextLabel* _takenLabel = nullptr;
};

}  // namespace engine
