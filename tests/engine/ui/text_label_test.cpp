/*
 * Checks how a label's marked-up text becomes laid-out quads and then mesh vertices, along with
 * font lookup and UTF-8 decoding. The label tests build a rectangle holding a label at font size
 * 40, call layout() and inspect the quads, where isGlyph tells letters from inline sprites.
 * Rectangles are centred on the origin with y pointing up, so one 600 wide runs from -300 to 300.
 * Captured log lines are counted because a problem should be reported once, not again at the next
 * layout.
 */
#include "engine/ui/text_label.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/font.hpp"
#include "engine/ui/sprite_library.hpp"
#include "engine/ui/ui_mesh.hpp"
#include "ui_fixture.hpp"

using namespace engine;

namespace {

class TextLabelTest : public ui_testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Bitmap square;
    square.Resize(20, 10, 4);  // twice as wide as tall
    std::fill(square.pixels.begin(), square.pixels.end(), 255);
    SpriteLibrary::Instance().Add("test_wide", square);
    // The sheet holds one sprite, so <sprite=0> in a label finds test_wide and a higher index such
    // as 7 finds nothing.
    SpriteLibrary::Instance().AddSheet("TestSheet", {"test_wide"});
  }

  TextLabel& AddLabel(const std::string& text, Vector2 size, Alignment alignment = Alignment::UpperLeft) {
    auto& rt = AddRect("Label", {0, 0}, size);
    auto& label = rt.gameObject().AddComponent<TextLabel>();
    label.text = text;
    label.fontSize = 40;
    label.alignment = alignment;
    label.spriteSheet = "TestSheet";
    return label;
  }

  // The pointers lead into l.quads, so they hold only while that result lives and its quads are
  // not rebuilt.
  static std::vector<const LaidOutQuad*> Glyphs(const TextLayoutResult& l) {
    std::vector<const LaidOutQuad*> out;
    for (const auto& q : l.quads)
      if (q.isGlyph) out.push_back(&q);
    return out;
  }
};

TEST_F(TextLabelTest, DefaultFontLoadsFromTheSystemFolder) {
  Font* font = Font::Get(Font::DefaultName);
  ASSERT_NE(font, nullptr);
  EXPECT_GT(font->ascent(), 0);
  // Descent is signed: it is measured from the baseline and lies below it.
  EXPECT_LT(font->descent(), 0);
  EXPECT_TRUE(font->GetGlyph('A').hasBitmap);
  EXPECT_FALSE(font->GetGlyph(' ').hasBitmap);
}

// The font cache lives as long as the process, and remembers failed names too: each run of
// the test asks for names no earlier run has.
std::string NameNotAskedForYet(const std::string& name) {
  // One counter serves all base names: the first two calls in FontNamesCannotLeaveTheFontFolders
  // on a fresh process end in 1 and 2.
  static int runs = 0;
  return name + std::to_string(++runs);
}

TEST_F(TextLabelTest, FontNamesCannotLeaveTheFontFolders) {
  const std::string escaping = NameNotAskedForYet("../../etc/passwd");
  const std::string missing = NameNotAskedForYet("NoSuchFont");
  testing_support::LogCapture log;
  EXPECT_EQ(Font::Get(escaping), nullptr);
  EXPECT_EQ(Font::Get(missing), nullptr);
  EXPECT_EQ(log.Count("not a plain file name"), 1u);
  // Asking again, in the other order, must still give null but add no line, which leaves one
  // message for each of the two names.
  EXPECT_EQ(Font::Get(missing), nullptr);
  EXPECT_EQ(Font::Get(escaping), nullptr);
  EXPECT_EQ(log.Count(missing), 1u);  // reported once
  EXPECT_EQ(log.lines.size(), 2u);
}

// One row of the line-breaking table: the text, the rectangle's width, whether words wrap, and the
// line count expected at font size 40.
struct LineCase {
  std::string text;
  float width;
  bool wrap;
  int lines;
};

class LineBreaks : public TextLabelTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineBreaks, CountsLines) {
  const LineCase& c = GetParam();
  TextLabel& label = AddLabel(c.text, {c.width, 400});
  label.wordWrap = c.wrap;
  const TextLayoutResult& l = label.layout();
  EXPECT_EQ(l.lineCount, c.lines) << c.text;
  if (c.wrap) {
    // The rectangle is centred on 0, so its right edge is at width / 2, or 75 for a width of 150.
    // A glyph quad reaches past its ink by the distance field's padding, hence the allowance; the
    // 1 is tolerance.
    for (const LaidOutQuad* q : Glyphs(l))
      EXPECT_LE(q->quad.xMax(), c.width / 2 + Font::SdfPadding + 1) << c.text;  // ink inside the rect
  }
}

// An explicit newline breaks even in a wide rectangle, and the empty line in "a\n\nb" counts. At
// 150 the caption breaks at both spaces, but stays on one line without wrapping. A word too long
// for the width is split inside, and empty text still counts as one line.
INSTANTIATE_TEST_SUITE_P(Cases, LineBreaks,
                         ::testing::Values(LineCase{"Reach Level\n5", 1000, true, 2},
                                           LineCase{"Tap to Continue", 1000, true, 1},
                                           LineCase{"Tap to Continue", 150, true, 3},
                                           LineCase{"Tap to Continue", 150, false, 1},
                                           LineCase{"a\n\nb", 1000, true, 3},
                                           LineCase{"Supercalifragilistic", 120, true, 4}, LineCase{"", 100, true, 1}));

TEST_F(TextLabelTest, AlignmentPlacesTheTextInTheRectangle) {
  TextLabel& left = AddLabel("Stage 2", {600, 200}, Alignment::UpperLeft);
  TextLabel& right = AddLabel("Stage 2", {600, 200}, Alignment::LowerRight);
  auto l = Glyphs(left.layout());
  auto r = Glyphs(right.layout());
  ASSERT_FALSE(l.empty());
  // The tolerance of 8 leaves room for the quad's padding and the glyph's own side spacing.
  EXPECT_NEAR(l.front()->quad.xMin(), -300, 8);
  EXPECT_NEAR(r.back()->quad.xMax(), 300, 8);
  EXPECT_GT(l.front()->quad.yMin(), 40);   // near the top
  EXPECT_LT(r.front()->quad.yMax(), -40);  // near the bottom
}

TEST_F(TextLabelTest, SizeTagScalesTheGlyphs) {
  TextLabel& plain = AddLabel("H", {600, 200});
  TextLabel& big = AddLabel("<size=125%>H", {600, 200});
  auto p = Glyphs(plain.layout());
  auto b = Glyphs(big.layout());
  ASSERT_EQ(p.size(), 1u);
  ASSERT_EQ(b.size(), 1u);
  // The tag adds no quad of its own, and 125% scales the whole quad, padding included.
  EXPECT_NEAR(b[0]->quad.height / p[0]->quad.height, 1.25f, 0.01f);
}

TEST_F(TextLabelTest, InlineSpriteSitsBeforeTheTextWithItsAspect) {
  TextLabel& label = AddLabel("<sprite=0 tint=985318>12", {600, 200});
  const TextLayoutResult& l = label.layout();
  // One quad for the sprite and one for each digit, in text order.
  ASSERT_EQ(l.quads.size(), 3u);
  const LaidOutQuad& sprite = l.quads[0];
  EXPECT_FALSE(sprite.isGlyph);
  EXPECT_NEAR(sprite.quad.width, 2 * sprite.quad.height, 1e-3);
  // Glyph quads carry the distance field's padding around the ink.
  EXPECT_LE(sprite.quad.xMax(), l.quads[1].quad.xMin() + Font::SdfPadding * 40 / Font::BaseSize + 1);
  ASSERT_TRUE(sprite.spriteColor.has_value());
  // The tint is read as hexadecimal RRGGBB, here 98, 53 and 18.
  EXPECT_EQ(Color32::FromColor(*sprite.spriteColor), Color32(0x98, 0x53, 0x18, 255));

  // Colours: the sprite keeps its tint and takes the label's alpha; glyphs take the label colour.
  label.color = Color(0, 0, 1, 0.5f);
  UiMesh mesh;
  label.PopulateMesh(mesh);
  // Three quads of four vertices: 0 to 3 belong to the sprite, 4 to 7 to the first digit. An alpha
  // of 0.5 becomes 128, since 127.5 rounds up.
  ASSERT_EQ(mesh.vertices().size(), 12u);
  EXPECT_EQ(mesh.vertices()[0].color, Color32(0x98, 0x53, 0x18, 128));
  EXPECT_EQ(mesh.vertices()[4].color, Color32(0, 0, 255, 128));
}

TEST_F(TextLabelTest, MissingSpriteIsReportedOnceAndTakesNoQuad) {
  testing_support::LogCapture log;
  TextLabel& label = AddLabel("<sprite=7>5", {600, 200});
  EXPECT_EQ(label.layout().quads.size(), 1u);
  UiMesh mesh;
  label.PopulateMesh(mesh);
  // Neither the layout nor filling the mesh twice may repeat the message.
  label.PopulateMesh(mesh);
  EXPECT_EQ(log.Count("No sprite #7"), 1u);
}

TEST_F(TextLabelTest, MalformedTagIsDrawnAsText) {
  TextLabel& label = AddLabel("<b>", {600, 200});
  // The characters <, b and > each get a glyph.
  EXPECT_EQ(Glyphs(label.layout()).size(), 3u);
}

TEST_F(TextLabelTest, TagsNotUnderstoodAreReportedOnceForEachNewText) {
  testing_support::LogCapture log;
  TextLabel& label = AddLabel("<b>Bold</b> <sprite=0>", {600, 200});
  label.layout();
  label.layout();
  EXPECT_EQ(log.lines.size(), 1u);
  // Both unknown tags share one line, and <sprite=0> is missing from it because it is understood.
  EXPECT_EQ(log.Count("tags not understood, shown as text: <b> </b>"), 1u);
  label.rectTransform()->sizeDelta = {300, 200};  // laid out again, same text
  label.layout();
  EXPECT_EQ(log.lines.size(), 1u);
  label.text = "<size=abc>";
  label.layout();
  EXPECT_EQ(log.Count("<size=abc>"), 1u);
  label.text = "fine <size=50%>now";
  label.layout();
  // The new text has a valid tag, so the count stays at two: one line for the first text and one
  // for <size=abc>.
  EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(TextLabelTest, MissingFontDrawsInTheDefaultFont) {
  TextLabel& label = AddLabel("Shown anyway", {600, 200});
  const size_t glyphs = Glyphs(label.layout()).size();
  label.font = NameNotAskedForYet("NoSuchFace");
  // Capturing starts after the first layout, so the log holds just what the change of font causes.
  testing_support::LogCapture log;
  EXPECT_EQ(Glyphs(label.layout()).size(), glyphs);
  EXPECT_EQ(log.lines.size(), 1u) << "one line, from the font";
  EXPECT_EQ(log.Count(label.font), 1u);
}

TEST_F(TextLabelTest, LayoutFollowsTheRectangle) {
  TextLabel& label = AddLabel("Tap to Continue", {1000, 200});
  EXPECT_EQ(label.layout().lineCount, 1);
  // The next layout() call must notice the new size by itself; the widths and counts match the
  // wrapped caption in the table above.
  label.rectTransform()->sizeDelta = {150, 200};
  EXPECT_EQ(label.layout().lineCount, 3);
}

// C3 A9 joins to E9. A lead byte cut short, or a byte that can't start a character, becomes one
// U+FFFD. In the last case E2 is followed by 28, not a continuation byte, so E2 is replaced alone,
// the parenthesis survives, and the stray A1 gets its own replacement.
TEST(Utf8, DecodesAndReplacesMalformedBytes) {
  EXPECT_EQ(DecodeUtf8("A\xC3\xA9"), (std::vector<uint32_t>{'A', 0xE9}));
  EXPECT_EQ(DecodeUtf8("\xE2\x80\xA6"), (std::vector<uint32_t>{0x2026}));
  EXPECT_EQ(DecodeUtf8("\xC3"), (std::vector<uint32_t>{0xFFFD}));
  EXPECT_EQ(DecodeUtf8("\xFFx"), (std::vector<uint32_t>{0xFFFD, 'x'}));
  EXPECT_EQ(DecodeUtf8("\xE2\x28\xA1"), (std::vector<uint32_t>{0xFFFD, '(', 0xFFFD}));
}

}  // namespace
