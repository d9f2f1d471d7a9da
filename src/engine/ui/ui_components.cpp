/*
 * Makes the UI components known to the component registry under the names that templates use, and
 * converts their enums and padding to and from JSON. Each enum has one table of names that serves
 * both directions, so reading and writing cannot drift apart. RegisterUiComponents then ties each
 * JSON key to a member, a getter and setter pair, or a method. The strings are the template format
 * itself: renaming one breaks templates that use it, while the C++ members can be renamed freely.
 */
#include "engine/ui/ui_components.hpp"

#include <nlohmann/json.hpp>

#include "engine/assets/component_registry.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/device_console.hpp"
#include "engine/ui/grid_layout_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_mask.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/sprite_json.hpp"
#include "engine/ui/sprite_library.hpp"
#include "engine/ui/text_input_field.hpp"
#include "engine/ui/text_label.hpp"

namespace engine {

namespace {

// Enums by name; an unknown name is a bad value (reported by the template loader) rather
// than silently the first value.
template <class E, size_t N>
void EnumToJson(nlohmann::json& j, E value, const std::pair<E, const char*> (&names)[N]) {
  // A value without an entry in the table leaves `j` as it was, so a new enumerator needs a line
  // in its table.
  for (const auto& [v, name] : names)
    if (v == value) j = name;
}

// Matches the name exactly, including case. On failure it throws before `value` is written, so the
// field keeps what it had.
template <class E, size_t N>
void EnumFromJson(const nlohmann::json& j, E& value, const std::pair<E, const char*> (&names)[N]) {
  // Borrows the string without a copy, and throws a type error of its own when `j` holds something
  // else, such as a number.
  const std::string& s = j.get_ref<const std::string&>();
  for (const auto& [v, name] : names)
    if (s == name) {
      value = v;
      return;
    }
  // Uses the library's own exception type, so one handler catches both an unknown name and a value
  // that is not a string. 302 is the library's id for a value of the wrong type.
  throw nlohmann::json::type_error::create(302, "unknown value \"" + s + "\"", &j);
}

// The order of entries does not matter, since both lookups search the whole table by value or by
// name.
constexpr std::pair<Alignment, const char*> AlignmentNames[] = {
    {Alignment::UpperLeft, "UpperLeft"},       {Alignment::UpperCenter, "UpperCenter"},
    {Alignment::UpperRight, "UpperRight"},     {Alignment::MiddleLeft, "MiddleLeft"},
    {Alignment::MiddleCenter, "MiddleCenter"}, {Alignment::MiddleRight, "MiddleRight"},
    {Alignment::LowerLeft, "LowerLeft"},       {Alignment::LowerCenter, "LowerCenter"},
    {Alignment::LowerRight, "LowerRight"}};
constexpr std::pair<Image::Type, const char*> ImageTypeNames[] = {
    {Image::Type::Simple, "Simple"}, {Image::Type::Filled, "Filled"}, {Image::Type::Sliced, "Sliced"}};
constexpr std::pair<Image::FillMethod, const char*> FillMethodNames[] = {{Image::FillMethod::Horizontal, "Horizontal"},
                                                                         {Image::FillMethod::Vertical, "Vertical"},
                                                                         {Image::FillMethod::Radial360, "Radial360"}};

}  // namespace

// These overloads are found by argument-dependent lookup, so they must stay in the namespace of
// their types and outside the anonymous one above.
void to_json(nlohmann::json& j, const Alignment& a) { EnumToJson(j, a, AlignmentNames); }
void from_json(const nlohmann::json& j, Alignment& a) { EnumFromJson(j, a, AlignmentNames); }
void to_json(nlohmann::json& j, const Image::Type& t) { EnumToJson(j, t, ImageTypeNames); }
void from_json(const nlohmann::json& j, Image::Type& t) { EnumFromJson(j, t, ImageTypeNames); }
void to_json(nlohmann::json& j, const Image::FillMethod& m) { EnumToJson(j, m, FillMethodNames); }
void from_json(const nlohmann::json& j, Image::FillMethod& m) { EnumFromJson(j, m, FillMethodNames); }

void to_json(nlohmann::json& j, const Padding& p) {
  j = {{"left", p.left}, {"right", p.right}, {"top", p.top}, {"bottom", p.bottom}};
}

// A side that is not given becomes 0 rather than keeping its earlier value: {"left": 8} gives 8,
// 0, 0, 0. A value that is not an object makes the first lookup throw.
void from_json(const nlohmann::json& j, Padding& p) {
  p.left = j.value("left", 0.0f);
  p.right = j.value("right", 0.0f);
  p.top = j.value("top", 0.0f);
  p.bottom = j.value("bottom", 0.0f);
}

// Fields declared on Graphic are named through the derived type (static_cast), since the
// registry's field pointers are of the registered type.
void RegisterUiComponents() {
  // A key must be listed below to be reachable by name; a member left out keeps its C++ default.
  // Field hands over a bare member pointer, while Property hands over a getter and a setter for
  // values the class must handle itself.
  auto& registry = ComponentRegistry::Instance();
  registry.Register<RectTransform>("RectTransform")
      .Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("sizeDelta", &RectTransform::sizeDelta)
      .Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition);
  // `screenSize` is not listed because the renderer overwrites it from the viewport before layout.
  registry.Register<Canvas>("Canvas")
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("sortingOrder", &Canvas::sortingOrder);
  // The renderer leaves out graphics whose effective group alpha is 0 or less.
  registry.Register<CanvasGroup>("CanvasGroup")
      .Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  // `imageType` and `fillMethod` pass through the enum conversions above, so a misspelt name is an
  // error rather than a default.
  registry.Register<Image>("Image")
      .Field("color", static_cast<Color Image::*>(&Image::color))
      .Field("raycastTarget", static_cast<bool Image::*>(&Image::raycastTarget))
      .Field("sprite", &Image::sprite)
      .Field("imageType", &Image::type)  // "type" names the component
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillClockwise", &Image::fillClockwise)
      .Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount);
  // `font` and `spriteSheet` are plain strings, so a wrong name is not noticed when the template
  // is read.
  registry.Register<TextLabel>("TextLabel")
      .Field("text", &TextLabel::text)
      .Field("color", static_cast<Color TextLabel::*>(&TextLabel::color))
      .Field("raycastTarget", static_cast<bool TextLabel::*>(&TextLabel::raycastTarget))
      .Field("fontSize", &TextLabel::fontSize)
      .Field("alignment", &TextLabel::alignment)
      .Field("wordWrap", &TextLabel::wordWrap)
      .Field("font", &TextLabel::font)
      .Field("spriteSheet", &TextLabel::spriteSheet)
      .Field("richText", &TextLabel::richText);
  // Unlike the plain field of the same name on CanvasGroup, `interactable` goes through a setter
  // here.
  registry.Register<Button>("Button")
      .Field("onClick", &Button::onClick)
      .Field("targetGraphic", &Button::targetGraphic)
      .Field("pressedColor", &Button::pressedColor)
      .Field("disabledColor", &Button::disabledColor)
      .Property("interactable", &Button::interactable, &Button::SetInteractable);
  // Has no settings; it is registered so that a template can add it by name.
  registry.Register<RectMask>("RectMask");
  // The two actions expose methods rather than data, so they can be called by name.
  registry.Register<TextInputField>("TextInputField")
      .Field("textLabel", &TextInputField::textLabel)
      .Field("placeholder", &TextInputField::placeholder)
      .Field("characterLimit", &TextInputField::characterLimit)
      .Field("multiLine", &TextInputField::multiLine)
      .Field("selectAllOnFocus", &TextInputField::selectAllOnFocus)
      .Field("caretColor", &TextInputField::caretColor)
      .Field("selectionColor", &TextInputField::selectionColor)
      .Field("caretWidth", &TextInputField::caretWidth)
      .Field("caretBlinkSeconds", &TextInputField::caretBlinkSeconds)
      .Field("raycastTarget", static_cast<bool TextInputField::*>(&TextInputField::raycastTarget))
      .Action("ActivateInputField", &TextInputField::ActivateInputField)
      .Action("DeactivateInputField", &TextInputField::DeactivateInputField);
  // `childAlignment` shares the names of the label's alignment, and `padding` uses the conversion
  // above, where sides may be omitted.
  registry.Register<GridLayoutGroup>("GridLayoutGroup")
      .Field("cellSize", &GridLayoutGroup::cellSize)
      .Field("spacing", &GridLayoutGroup::spacing)
      .Field("padding", &GridLayoutGroup::padding)
      .Field("constraintCount", &GridLayoutGroup::constraintCount)
      .Field("childAlignment", &GridLayoutGroup::childAlignment);
  registry.Register<DeviceConsole>("DeviceConsole")
      .Field("visible", &DeviceConsole::visible)
      .Field("dark", &DeviceConsole::dark)
      .Field("maxLines", &DeviceConsole::maxLines);
}

}  // namespace engine
