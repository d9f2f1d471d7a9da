#pragma once

#include <string>

#include "engine/ui/alignment.hpp"
#include "engine/ui/font.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/text_layout.hpp"

namespace engine {

// A rich-text label: `text` with <sprite> and <size> tags, drawn in the object's rectangle
// with the label's font, size, colour and alignment. Inline sprites come from the sprite
// sheet named `spriteSheet` (by index) or from the sprite library (by name). With `richText`
// off, tags are shown as written (typed text) and the layout notes its caret stops.
class TextLabel : public Graphic {
 public:
  std::string text;
  float fontSize = 36;
  Alignment alignment = Alignment::MiddleCenter;
  bool wordWrap = true;
  std::string font = Font::DefaultName;
  std::string spriteSheet = "Default";
  bool richText = true;

  // The current layout, redone only when the text, the settings or the rectangle changed.
  const TextLayoutResult& layout();
  void PopulateMesh(UiMesh& mesh) override;

 private:
  struct Key {
    std::string text, font, spriteSheet;
    float fontSize = 0;
    Alignment alignment = Alignment::MiddleCenter;
    bool wordWrap = true;
    bool richText = true;
    Rect rect;
    uint32_t spritePack = 0;
  };
  Key _key;
  bool _hasLayout = false;
  TextLayoutResult _layout;
};

}  // namespace engine
