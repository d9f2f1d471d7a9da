/*
 * Lays out a label's text, with or without rich-text tags, and turns the result into textured
 * quads for glyphs and inline sprites. The layout is cached with the inputs it was made from,
 * including the rectangle and the atlas pack version, and is rebuilt on request when one of them
 * differs. Drawing asks for the layout first, so it works from current values without a separate
 * update call.
 */
#include "engine/ui/text_label.hpp"

#include "engine/core/log.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/sprite_library.hpp"
#include "engine/ui/ui_mesh.hpp"

namespace engine {

const TextLayoutResult& TextLabel::layout() {
  RectTransform* rt = rectTransform();
  Rect rect = rt ? rt->rect() : Rect{};
  uint32_t pack = SpriteLibrary::Instance().packVersion();
  // Compared in place: an unchanged label costs no copies per frame.
  if (_hasLayout && _key.text == text && _key.font == font && _key.spriteSheet == spriteSheet &&
      _key.fontSize == fontSize && _key.alignment == alignment && _key.wordWrap == wordWrap &&
      _key.richText == richText && _key.rect == rect && _key.spritePack == pack)
    return _layout;
  // Sprites load only once a label uses the tag.
  if (richText && text.find("<sprite") != std::string::npos) SpriteLibrary::Instance().EnsureLoaded();
  // The pack version is read again, since loading may just have raised it; storing the earlier
  // value would force another layout on the next call.
  Key key{
      text, font, spriteSheet, fontSize, alignment, wordWrap, richText, rect, SpriteLibrary::Instance().packVersion()};
  // A font that cannot be had (reported once by Font) gives way to the default, so the text still shows.
  Font* face = Font::Get(font);
  if (!face) face = Font::Get(Font::DefaultName);
  TextLayoutSettings settings{face, fontSize, alignment, wordWrap, key.rect, spriteSheet, !richText};
  std::vector<std::string> unknownTags;
  if (richText) {
    _layout = LayoutRichText(ParseRichText(text, &unknownTags), settings);
  } else {
    RichTextElement plain;
    plain.text = text;
    _layout = LayoutRichText({plain}, settings);
  }
  // Reported when the text changes, not every frame.
  const bool newText = !_hasLayout || key.text != _key.text;
  if (!_layout.missingSprites.empty() && newText)
    for (const std::string& missing : _layout.missingSprites)
      Log::Warning("[TextLabel] No sprite " + missing + " in sheet \"" + spriteSheet + "\" for \"" + text + "\"");
  if (!unknownTags.empty() && newText) {
    std::string tags;
    for (const std::string& tag : unknownTags) tags += (tags.empty() ? "" : " ") + tag;
    Log::Warning("[TextLabel] " + gameObject().name + ": tags not understood, shown as text: " + tags + " in \"" +
                 text + "\"");
  }
  _key = std::move(key);
  _hasLayout = true;
  return _layout;
}

void TextLabel::PopulateMesh(UiMesh& mesh) {
  const TextLayoutResult& l = layout();
  Color textColor = color * stateTint();
  for (const LaidOutQuad& q : l.quads) {
    Color c = textColor;
    if (!q.isGlyph) {
      // An untinted sprite keeps its own colour, or white, but fades with the label: at a label
      // alpha of 0.5, an opaque one draws at 0.5.
      c = q.tintWithLabel ? textColor : q.spriteColor.value_or(Color::white());
      c.a *= textColor.a;
    }
    mesh.SetTexture(q.texture, q.isGlyph ? UiTextureKind::DistanceField : UiTextureKind::Color);
    // Texture v runs down from the top row while the quad's y runs up, so the lower corner takes
    // the largest v.
    Vector2 uvLo{q.uv.xMin(), q.uv.yMax()}, uvHi{q.uv.xMax(), q.uv.yMin()};
    mesh.AddQuad(q.quad.min(), q.quad.max(), uvLo, uvHi, c);
  }
}

}  // namespace engine
