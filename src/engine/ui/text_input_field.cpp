/*
 * Holds and edits the text of an input field and draws its selection and caret. Update feeds the
 * frame's typing to Apply, which changes the text, caret and anchor and marks the field dirty;
 * Refresh then copies the text, with any unfinished composition, into the label. Taps, vertical
 * moves and drawing read the caret stops of that label's layout, and give up when their number
 * does not match the characters, since a stop's index is used as a caret position. The text is
 * UTF-8 while positions count code points, so each edit converts them to byte offsets. One
 * reference shared by all fields holds the focus.
 */
#include "engine/ui/text_input_field.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/text_input_platform.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/rect_mask.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_label.hpp"
#include "engine/ui/ui_mesh.hpp"
#include "engine/ui/utf8_text.hpp"

namespace engine {

namespace {

// The one field being edited, in any scene.
Ref<TextInputField>& FocusedField() {
  static Ref<TextInputField> field;
  return field;
}

// A selected line break has no width of its own: it shows as this share of its line's height.
constexpr float LineBreakSelectionEm = 0.3f;

}  // namespace

void TextInputField::Awake() {
  Graphic::Awake();
  // Must come before Refresh, which would overwrite the label's own text with the still empty one
  // and lose the seed.
  TakeLabel();
  Refresh();
}

// Code that builds a field sets its labels after adding it: they are taken up again at the start.
void TextInputField::Start() {
  TakeLabel();
  if (!textLabel)
    Log::Warning("[TextInputField] " + gameObject().name + " has no textLabel: what is typed is not shown");
  Refresh();
}

// The label shows typed text as written, and its text (set in a template) seeds an empty field.
void TextInputField::TakeLabel() {
  TextLabel* label = textLabel.get();
  // Each label is taken once, so the second call from Start does nothing unless another label was
  // assigned meanwhile.
  if (!label || label == _takenLabel) return;
  _takenLabel = label;
  label->richText = false;
  // Seeding goes through SetText, so the limit applies and onValueChanged is called if it is
  // already set.
  if (_text.empty() && !label->text.empty()) SetText(label->text);
}

void TextInputField::OnDisable() {
  if (_focused) DeactivateInputField();
}

void TextInputField::SetText(std::string_view text) {
  std::string clean = CleanTypedText(text, multiLine);
  if (characterLimit > 0 && CodePointCount(clean) > static_cast<size_t>(characterLimit)) {
    Log::Warning("[TextInputField] " + gameObject().name + ": the text is cut at its limit of " +
                 std::to_string(characterLimit) + " characters");
    // Cuts between code points, never inside one: at a limit of 3, "naïve" becomes "naï", which is
    // 4 bytes.
    clean.resize(ByteOffsetOfCodePoint(clean, static_cast<size_t>(characterLimit)));
  }
  _text = std::move(clean);
  _composition.clear();
  _caret = _anchor = CodePointCount(_text);
  Changed();
  // Runs after onValueChanged, so if the handler sets another text, that is the one shown.
  Refresh();
}

// Both ends are clamped to the text, which keeps the later byte offsets and stop lookups in range.
// The text is unchanged, so no callback runs.
void TextInputField::SetSelection(size_t anchor, size_t caret) {
  const size_t count = CodePointCount(_text);
  _anchor = std::min(anchor, count);
  _caret = std::min(caret, count);
  _dirty = true;
  RestartBlink();
}

void TextInputField::ActivateInputField() {
  if (_focused || !isActiveAndEnabled()) return;
  // The other field must finish before this one takes over: it hides the keyboard as it ends,
  // which would otherwise undo the ShowKeyboard below.
  if (TextInputField* other = FocusedField().get(); other && other != this) other->DeactivateInputField();
  FocusedField() = this;
  _focused = true;
  const size_t count = CodePointCount(_text);
  _caret = count;
  _anchor = selectAllOnFocus ? 0 : count;
  TextInputPlatform::Current().ShowKeyboard(ScreenArea());
  RestartBlink();
  _dirty = true;
}

// Does nothing on a field without focus, so onEndEdit runs once per edit. An unfinished
// composition is dropped, not added to the text.
void TextInputField::DeactivateInputField() {
  if (!_focused) return;
  _focused = false;
  _composition.clear();
  _anchor = _caret;
  if (FocusedField().get() == this) FocusedField() = nullptr;
  TextInputPlatform::Current().HideKeyboard();
  _dirty = true;
  Refresh();
  // Called last, when the focus is released and the label is up to date, so the handler may focus
  // a field again.
  if (onEndEdit) onEndEdit(_text);
}

void TextInputField::OnPointerClick(const PointerEvent& e) {
  // The first tap only focuses, leaving the caret or selection that ActivateInputField chose;
  // later taps place the caret.
  if (!_focused) {
    ActivateInputField();
    return;
  }
  // A tap in a field being edited puts the caret at the nearest character boundary.
  TextLabel* label = textLabel.get();
  if (!label || !_composition.empty()) return;
  const std::vector<CaretStop>& stops = label->layout().caretStops;
  // There is a stop before each character and one after the last, so "abc" needs 4.
  if (stops.size() != CodePointCount(_text) + 1) return;
  Vector3 local = label->transform().InverseTransformPoint({e.position.x, e.position.y, 0});
  size_t best = 0;
  float bestLine = std::numeric_limits<float>::infinity(), bestX = bestLine;
  for (size_t i = 0; i < stops.size(); ++i) {
    const CaretStop& s = stops[i];
    // Zero inside the line, else the distance to its nearer edge. For a top of 100 and a height of
    // 20, a tap at y = 110 or y = 70 is 10 away. The line decides first and x only breaks ties, so
    // a tap beside a short line stays on that line.
    float lineDistance = std::max({0.0f, local.y - s.lineTop, s.lineTop - s.lineHeight - local.y});
    float xDistance = std::fabs(local.x - s.x);
    if (lineDistance < bestLine || (lineDistance == bestLine && xDistance < bestX)) {
      best = i;
      bestLine = lineDistance;
      bestX = xDistance;
    }
  }
  MoveCaret(best, false);
}

TextInputArea TextInputField::ScreenArea() const {
  const RectTransform* rt = rectTransform();
  if (!rt) return {};
  Vector3 corners[4];
  rt->GetWorldCorners(corners);
  // Starts at one corner and grows over all four, so a rotated field still gets the upright box
  // that encloses it.
  TextInputArea area{{corners[0].x, corners[0].y}, {corners[0].x, corners[0].y}};
  for (const Vector3& c : corners) {
    area.min = {std::min(area.min.x, c.x), std::min(area.min.y, c.y)};
    area.max = {std::max(area.max.x, c.x), std::max(area.max.y, c.y)};
  }
  return area;
}

bool TextInputField::TappedOutside() const {
  const RectTransform* rt = rectTransform();
  for (const Touch& t : Input::touches()) {
    if (t.phase != TouchPhase::Began) continue;
    // A point inside the rectangle but hidden by a mask counts as outside. Without a rect
    // transform, any new touch does.
    if (!rt || !rt->ContainsWorldPoint(t.position) || !RectMask::Reveals(transform(), t.position)) return true;
  }
  return false;
}

void TextInputField::Update() {
  // Checked before the typing, so a tap outside ends the edit and the same frame's keys are not
  // applied.
  if (_focused && TappedOutside()) DeactivateInputField();
  if (_focused)
    for (const InputEvent& e : Input::typing()) {
      Apply(e);
      // Return, Escape or a callback may have ended the edit; the remaining events must not reach
      // the field.
      if (!_focused) break;
    }
  if (_dirty) Refresh();
}

void TextInputField::Apply(const InputEvent& e) {
  using K = InputEvent::Kind;
  if (e.kind == K::TextInput) {
    // Committed text takes the place of the composition, which would otherwise be shown next to
    // it.
    _composition.clear();
    Insert(e.text.view());
    return;
  }
  if (e.kind == K::TextComposition) {
    // Kept apart from the text until it is committed, so it neither calls onValueChanged nor
    // counts towards the limit.
    _composition = CleanTypedText(e.text.view(), multiLine);
    _dirty = true;
    RestartBlink();
    return;
  }
  if (e.kind != K::KeyDown && e.kind != K::KeyRepeat) return;
  const bool shift = (e.modifiers & ModifierShift) != 0;
  const bool control = (e.modifiers & ModifierControl) != 0;
  const size_t count = CodePointCount(_text);
  const size_t low = std::min(_anchor, _caret), high = std::max(_anchor, _caret);
  switch (e.key) {
    case KeyCode::Backspace:
      if (!DeleteSelection() && _caret > 0) {
        // The character may span several bytes: with the caret at 4 in "café", bytes 3 and 4 go
        // and the caret moves to 3.
        size_t from = ByteOffsetOfCodePoint(_text, _caret - 1);
        _text.erase(from, ByteOffsetOfCodePoint(_text, _caret) - from);
        _anchor = --_caret;
        Changed();
      }
      break;
    case KeyCode::Delete:
      if (!DeleteSelection() && _caret < count) {
        size_t from = ByteOffsetOfCodePoint(_text, _caret);
        _text.erase(from, ByteOffsetOfCodePoint(_text, _caret + 1) - from);
        Changed();
      }
      break;
    case KeyCode::LeftArrow:
      // Without Shift, a selection collapses to its near end instead of stepping. With anchor 2
      // and caret 5, Left goes to 2 and Right to 5, while Shift+Left moves the caret to 4 and
      // keeps the anchor.
      MoveCaret(low != high && !shift ? low : (_caret > 0 ? _caret - 1 : 0), shift);
      break;
    case KeyCode::RightArrow:
      MoveCaret(low != high && !shift ? high : std::min(_caret + 1, count), shift);
      break;
    case KeyCode::UpArrow:
    case KeyCode::DownArrow:
      if (multiLine) MoveCaret(CaretOnNextLine(e.key == KeyCode::DownArrow ? 1 : -1), shift);
      break;
    case KeyCode::Home:
      MoveCaret(0, shift);
      break;
    case KeyCode::End:
      MoveCaret(count, shift);
      break;
    case KeyCode::A:
      if (control) SetSelection(0, count);
      break;
    case KeyCode::V:
      if (control) Insert(TextInputPlatform::Current().ClipboardText());
      break;
    case KeyCode::Return:
      if (multiLine && shift)
        Insert("\n");
      else
        DeactivateInputField();
      break;
    case KeyCode::Escape:
      DeactivateInputField();
      break;
    default:
      break;
  }
}

void TextInputField::Insert(std::string_view typed) {
  std::string clean = CleanTypedText(typed, multiLine);
  // The selection goes before the room is counted, so replaced characters make space. With a limit
  // of 10, a full text and 3 characters selected, typing 5 leaves room for 3, and the first 3 are
  // kept.
  bool deleted = DeleteSelection();
  if (characterLimit > 0) {
    size_t used = CodePointCount(_text);
    size_t room = used < static_cast<size_t>(characterLimit) ? static_cast<size_t>(characterLimit) - used : 0;
    if (CodePointCount(clean) > room) {
      clean.resize(ByteOffsetOfCodePoint(clean, room));
      // One line a frame, however many pieces a long paste arrives in.
      if (_cutLoggedFrame != scene().time.frameCount) {
        _cutLoggedFrame = scene().time.frameCount;
        Log::Warning("[TextInputField] " + gameObject().name + ": typed text is cut at the limit of " +
                     std::to_string(characterLimit) + " characters");
      }
    }
  }
  if (clean.empty()) {
    // Nothing was left to insert, but removing the selection changed the text, so it is still
    // reported.
    if (deleted) Changed();
    return;
  }
  _text.insert(ByteOffsetOfCodePoint(_text, _caret), clean);
  _caret += CodePointCount(clean);
  _anchor = _caret;
  Changed();
}

// Puts both ends at the low one, where Insert then adds its text. Returns false when nothing is
// selected, which lets Backspace and Delete fall back to a single character.
bool TextInputField::DeleteSelection() {
  if (_anchor == _caret) return false;
  const size_t low = std::min(_anchor, _caret), high = std::max(_anchor, _caret);
  const size_t from = ByteOffsetOfCodePoint(_text, low);
  _text.erase(from, ByteOffsetOfCodePoint(_text, high) - from);
  _caret = _anchor = low;
  _dirty = true;
  return true;
}

// Does not clamp: callers pass a position from 0 to the character count. Extending leaves the
// anchor in place, so the selection grows or shrinks from there.
void TextInputField::MoveCaret(size_t to, bool extend) {
  _caret = to;
  if (!extend) _anchor = to;
  _dirty = true;
  RestartBlink();
}

// The character boundary on the line above (-1) or below (1) the caret's that is nearest the
// caret across; the text's start or end when there is no such line.
size_t TextInputField::CaretOnNextLine(int direction) {
  const size_t count = CodePointCount(_text);
  TextLabel* label = textLabel.get();
  if (!label || !_composition.empty()) return _caret;
  const std::vector<CaretStop>& stops = label->layout().caretStops;
  // After an edit earlier in the same frame the label still holds the old text until Refresh; if
  // the counts differ, the caret keeps its place.
  if (stops.size() != count + 1) return _caret;
  const CaretStop& from = stops[_caret];
  // Lines run top down: the next line below has the highest top under this one's.
  bool found = false;
  // First finds the nearest line in the given direction. With tops at 100, 80 and 60, going down
  // from 100 finds 80 and 60 beyond it and keeps 80.
  float lineTop = 0;
  for (const CaretStop& s : stops) {
    const bool beyond = direction > 0 ? s.lineTop < from.lineTop : s.lineTop > from.lineTop;
    if (beyond && (!found || (direction > 0 ? s.lineTop > lineTop : s.lineTop < lineTop))) {
      lineTop = s.lineTop;
      found = true;
    }
  }
  if (!found) return direction > 0 ? count : 0;
  size_t best = _caret;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (size_t i = 0; i < stops.size(); ++i) {
    // Exact comparison works because lineTop was copied from one of these stops.
    if (stops[i].lineTop != lineTop) continue;
    // Measured from the caret's present place; no earlier column is remembered, so passing through
    // a short line can shift the caret sideways for good.
    const float distance = std::fabs(stops[i].x - from.x);
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

void TextInputField::Changed() {
  _dirty = true;
  RestartBlink();
  // Last, so the handler sees the finished text and caret. The label follows at the next Refresh.
  if (onValueChanged) onValueChanged(_text);
}

// The blink is counted from here, so the caret shows at once after typing or moving. Unscaled time
// keeps it blinking whatever the time scale.
void TextInputField::RestartBlink() { _blinkStart = scene().time.unscaledTime; }

bool TextInputField::caretShown() const {
  if (!_focused || _anchor != _caret) return false;
  // Also keeps a zero period away from fmod, which would return NaN.
  if (caretBlinkSeconds <= 0) return true;
  double phase = std::fmod(scene().time.unscaledTime - _blinkStart, static_cast<double>(caretBlinkSeconds));
  // With a period of 1 second the caret shows at 0.3 seconds after the restart and hides at 0.7.
  return phase < caretBlinkSeconds * 0.5;
}

// The label shows the text with the composition at the caret; the placeholder shows in its place
// when there is nothing. Assigning an unchanged text keeps the label's layout.
void TextInputField::Refresh() {
  _dirty = false;
  _shown.assign(_text);
  // The caret indexes the text without the composition, which _shown still equals at this point.
  if (!_composition.empty()) _shown.insert(ByteOffsetOfCodePoint(_shown, _caret), _composition);
  if (TextLabel* label = textLabel.get(); label && label->text != _shown) label->text.assign(_shown);
  if (TextLabel* hint = placeholder.get(); hint && hint->enabled() != _shown.empty()) hint->SetEnabled(_shown.empty());
}

void TextInputField::PopulateMesh(UiMesh& mesh) {
  TextLabel* label = textLabel.get();
  if (!_focused || !label) return;
  const std::vector<CaretStop>& stops = label->layout().caretStops;
  const size_t compositionLength = CodePointCount(_composition);
  // The label also lays out the composition, so its characters count here. A mismatch draws
  // nothing rather than a caret in the wrong place.
  if (stops.size() != CodePointCount(_text) + compositionLength + 1) return;
  mesh.SetTexture(nullptr, UiTextureKind::Color);
  // From the label's rectangle into this object's, where the mesh's transform is set.
  auto toLocal = [this, label](float x, float y) {
    Vector3 p = transform().InverseTransformPoint(label->transform().TransformPoint({x, y, 0}));
    return Vector2{p.x, p.y};
  };
  auto addBox = [&](float x0, float x1, const CaretStop& line, Color c) {
    Vector2 a = toLocal(x0, line.lineTop - line.lineHeight), b = toLocal(x1, line.lineTop);
    // The transform may flip an axis, so the corners are put back in order.
    mesh.AddQuad({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}, {0, 0}, {1, 1}, c);
  };
  if (_anchor != _caret && compositionLength == 0) {
    const size_t low = std::min(_anchor, _caret), high = std::max(_anchor, _caret);
    for (size_t k = low; k < high; ++k) {
      const CaretStop& s = stops[k];
      const CaretStop& next = stops[k + 1];
      float end = next.lineTop == s.lineTop ? next.x : s.x + s.lineHeight * LineBreakSelectionEm;
      addBox(s.x, end, s, selectionColor);
    }
  }
  if (caretShown()) {
    // The caret stands after the composed text: at caret 3 with 2 composed characters, it uses
    // stop 5.
    const CaretStop& s = stops[_caret + compositionLength];
    // The caret's width is in this object's units; the label's may be scaled differently.
    Vector2 at = toLocal(s.x, s.lineTop);
    Vector2 below = toLocal(s.x, s.lineTop - s.lineHeight);
    mesh.AddQuad({at.x - caretWidth * 0.5f, std::min(at.y, below.y)},
                 {at.x + caretWidth * 0.5f, std::max(at.y, below.y)}, {0, 0}, {1, 1}, caretColor);
  }
}

}  // namespace engine
