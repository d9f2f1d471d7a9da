/*
 * Checks ParseRichText, which splits a label's markup into text and sprite elements, and
 * ParseHexColor. A table of inputs with their expected element lists covers the accepted tags and
 * the malformed ones, which stay in the text as written. Separate tests cover nested and absolute
 * sizes, the tint flag, the optional list of unknown tags, and generated input. The table compares
 * whole elements, so the builders at the top set just the fields a case needs and leave the others
 * at their defaults.
 */
#include "engine/ui/rich_text.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

RichTextElement Text(std::string s, float scale = 1) {
  RichTextElement e;
  e.text = std::move(s);
  e.sizeScale = scale;
  return e;
}

RichTextElement SpriteAt(int index, std::optional<Color> color = std::nullopt, float scale = 1) {
  RichTextElement e;
  e.kind = RichTextElement::Kind::Sprite;
  e.spriteIndex = index;
  e.spriteColor = color;
  e.sizeScale = scale;
  return e;
}

// Built on SpriteAt(-1), so a sprite given by name is expected to carry index -1, not a default of
// 0 that could be taken for a real sprite.
RichTextElement SpriteNamed(std::string name, std::optional<Color> color, float scale = 1) {
  RichTextElement e = SpriteAt(-1, color, scale);
  e.spriteName = std::move(name);
  return e;
}

// The colour that tint=985318 in the table must give: two hex digits for each channel, and alpha
// 255 when the tag gives none.
constexpr Color Brown = Color32(0x98, 0x53, 0x18, 255).ToColor();

struct ParseCase {
  std::string input;
  std::vector<RichTextElement> expected;
};

class ParseRichTextCases : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseRichTextCases, ProducesTheExpectedElements) {
  EXPECT_EQ(ParseRichText(GetParam().input), GetParam().expected) << GetParam().input;
}

// The forms the game writes.
INSTANTIATE_TEST_SUITE_P(
    GameTexts, ParseRichTextCases,
    ::testing::Values(ParseCase{"<sprite=0>120", {SpriteAt(0), Text("120")}},
                      ParseCase{"<sprite=0 tint=985318> Watch 1/3", {SpriteAt(0, Brown), Text(" Watch 1/3")}},
                      ParseCase{"<sprite=1 color=FFFFFF> WATCH", {SpriteAt(1, Color::white()), Text(" WATCH")}},
                      ParseCase{"<size=125%><sprite name=\"gem_pink\" tint=FFFFFF>300",
                                {SpriteNamed("gem_pink", Color::white(), 1.25f), Text("300", 1.25f)}},
                      ParseCase{"<sprite=0>40\nCollected!", {SpriteAt(0), Text("40\nCollected!")}},
                      ParseCase{"Reach Level\n5", {Text("Reach Level\n5")}}, ParseCase{"", {}}));

// Malformed or unknown tags stay visible as text; nothing is lost.
INSTANTIATE_TEST_SUITE_P(
    Malformed, ParseRichTextCases,
    ::testing::Values(ParseCase{"a<b>c", {Text("a<b>c")}}, ParseCase{"<sprite=>x", {Text("<sprite=>x")}},
                      ParseCase{"<sprite=-1>", {Text("<sprite=-1>")}}, ParseCase{"<sprite=1x>", {Text("<sprite=1x>")}},
                      ParseCase{"<sprite=0 tint=98531>", {Text("<sprite=0 tint=98531>")}},
                      ParseCase{"<sprite=0 tint=GG0000>", {Text("<sprite=0 tint=GG0000>")}},
                      ParseCase{"<sprite=0 wobble=1>", {Text("<sprite=0 wobble=1>")}},
                      ParseCase{"<sprite name=\"gem>", {Text("<sprite name=\"gem>")}},
                      ParseCase{"<sprite>", {Text("<sprite>")}}, ParseCase{"<sprites=1>", {Text("<sprites=1>")}},
                      ParseCase{"<size=abc%>big", {Text("<size=abc%>big")}},
                      ParseCase{"<size=-50%>x", {Text("<size=-50%>x")}},
                      ParseCase{"unclosed <sprite=0", {Text("unclosed <sprite=0")}},
                      ParseCase{"<<sprite=0>", {Text("<"), SpriteAt(0)}}, ParseCase{"5 < 6 > 4", {Text("5 < 6 > 4")}},
                      ParseCase{"</size>x", {Text("</size>x")}}, ParseCase{">", {Text(">")}},
                      ParseCase{"<>", {Text("<>")}}));

TEST(RichText, SizeNestsAndCloses) {
  auto elements = ParseRichText("a<size=200%>b<size=50%>c</size>d</size>e");
  ASSERT_EQ(elements.size(), 5u);
  // Percentages multiply with the size around them: 200% gives 2, and 50% inside it gives 2 * 0.5
  // = 1. Each closing tag returns to the enclosing size, so "d" is at 2 again and "e" at 1.
  EXPECT_EQ(elements[1], Text("b", 2));
  EXPECT_EQ(elements[2], Text("c", 1));
  EXPECT_EQ(elements[3], Text("d", 2));
  EXPECT_EQ(elements[4], Text("e", 1));
}

TEST(RichText, AbsoluteSizeIsPixels) {
  auto elements = ParseRichText("<size=40>x");
  ASSERT_EQ(elements.size(), 1u);
  EXPECT_EQ(elements[0].absoluteSize, 40);
}

TEST(RichText, TintOneTakesTheLabelColour) {
  auto elements = ParseRichText("<sprite=2 tint=1>");
  ASSERT_EQ(elements.size(), 1u);
  // The value 1 is a flag, not a colour, so spriteColor stays empty; six hex digits, as in
  // tint=985318, fill it instead.
  EXPECT_TRUE(elements[0].tintWithLabel);
  EXPECT_FALSE(elements[0].spriteColor.has_value());
}

TEST(RichText, ArbitraryBytesNeverLoseText) {
  // Every character that is not part of a recognised tag must come back out.
  const std::string alphabet = "<>=/\"% sprite=size#0F1a\nname tint color";
  // The seed is fixed, so each run generates the same inputs and a failure can be repeated.
  uint32_t seed = 12345;
  for (int round = 0; round < 2000; ++round) {
    std::string input;
    // Lengths run from 0 to 23, so empty input can occur too.
    int len = static_cast<int>(seed % 24);
    for (int i = 0; i < len; ++i) {
      // The unsigned product wraps at 32 bits by design. Characters are picked from the upper bits
      // because the low bits of such a generator repeat after short periods.
      seed = seed * 1103515245u + 12345u;
      input += alphabet[(seed >> 16) % alphabet.size()];
    }
    // Without this extra step a round of length 0 would leave the seed unchanged, and every later
    // round would be empty as well.
    seed = seed * 1103515245u + 12345u;
    std::string rebuilt;
    for (const RichTextElement& e : ParseRichText(input))
      if (e.kind == RichTextElement::Kind::Text) rebuilt += e.text;
    // Text output is a subsequence of the input: tags are removed, nothing is invented.
    size_t at = 0;
    for (char c : rebuilt) {
      at = input.find(c, at);
      ASSERT_NE(at, std::string::npos) << "input: " << input;
      // Stepping past the match keeps one input character from accounting for two output
      // characters.
      ++at;
    }
    // No tag can start without '<', so here the text must come back whole and not merely as a
    // subsequence.
    if (input.find('<') == std::string::npos) {
      EXPECT_EQ(rebuilt, input);
    }
  }
}

TEST(RichText, HexColours) {
  // The leading '#' is optional and digits may be of either case. Eight digits carry alpha last,
  // here 0x80 = 128; six digits mean alpha 255.
  EXPECT_EQ(ParseHexColor("#FF000080"), Color32(255, 0, 0, 128).ToColor());
  EXPECT_EQ(ParseHexColor("00ff00"), Color32(0, 255, 0, 255).ToColor());
  EXPECT_FALSE(ParseHexColor("12345").has_value());
  EXPECT_FALSE(ParseHexColor("").has_value());
}

TEST(RichText, ReportsTheTagsItShowsAsText) {
  struct Case {
    std::string input;
    // The tags expected in the list, in the order they appear in the input. A closing tag with
    // nothing to close counts as unknown too.
    std::vector<std::string> unknown;
  };
  const Case cases[] = {
      {"<sprite=0>ok <size=50%>small</size>", {}},
      {"a<b>c</b>", {"<b>", "</b>"}},
      {"<sprite=0 wobble=1>x</size>", {"<sprite=0 wobble=1>", "</size>"}},
      {"5 < 6 and a <sprite=0", {}},  // no tag: a '<' without its '>'
      {"<<>", {"<>"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> unknown;
    ParseRichText(c.input, &unknown);
    EXPECT_EQ(unknown, c.unknown) << c.input;
  }
}

}  // namespace
