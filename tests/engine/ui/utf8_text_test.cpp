/*
 * Checks that counting, locating and cutting UTF-8 text work in code points instead of bytes, and
 * that typed text is cleaned to exact byte results.
 */
#include "engine/ui/utf8_text.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(Utf8Text, CountsAndFindsCharactersNotBytes) {
  const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x99\x82z";  // a é € 🙂 z: 1+2+3+4+1 bytes
  EXPECT_EQ(CodePointCount(text), 5u);
  // Index 5 is the end of the text and gives its length, 11; index 6 lies past it and is held at
  // 11.
  const size_t offsets[] = {0, 1, 3, 6, 10, 11, 11};
  for (size_t i = 0; i < std::size(offsets); ++i) EXPECT_EQ(ByteOffsetOfCodePoint(text, i), offsets[i]) << i;
  EXPECT_EQ(FirstCodePoints(text, 3), "a\xC3\xA9\xE2\x82\xAC");
  EXPECT_EQ(FirstCodePoints(text, 99), text);
  EXPECT_EQ(CodePointCount(""), 0u);
}

TEST(Utf8Text, CleansTypedText) {
  struct Case {
    std::string typed;
    bool keepNewlines;
    std::string clean;
  };
  // The case with a NUL passes its length, 13, because the constructor would otherwise stop there;
  // its literal is split so that \x07 does not take in the "de" after it.
  const Case cases[] = {
      {"plain", false, "plain"},
      {"two\nlines", false, "twolines"},
      {"two\r\nlines", true, "two\nlines"},
      {"tab\there", false, "tab here"},
      {std::string("nul\0bell\x07"
                   "del\x7F",
                   13),
       false, "nulbelldel"},
      {"caf\xC3\xA9 \xF0\x9F\x99\x82", false, "caf\xC3\xA9 \xF0\x9F\x99\x82"},
      {"bad\xC3", false, "bad\xEF\xBF\xBD"},  // cut inside a character
      {"\x80x", false, "\xEF\xBF\xBDx"},      // a stray continuation byte
      {"<sprite=0>", false, "<sprite=0>"},    // tags are text here
  };
  for (const Case& c : cases) EXPECT_EQ(CleanTypedText(c.typed, c.keepNewlines), c.clean) << c.typed;
}

}  // namespace
