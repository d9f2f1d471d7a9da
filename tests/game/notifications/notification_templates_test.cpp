/*
 * Checks how NotificationTemplates swaps the #emoji placeholder for an emoji or takes it out. A
 * table of texts runs through GetText with a fresh object per row. The last test then shows that
 * GetTitle and GetBody apply the same replacement to the texts given to the constructor.
 */
#include "game/notifications/notification_templates.hpp"

#include <gtest/gtest.h>

#include <string>

using pluxo::NotificationTemplates;

namespace {

struct GetTextCase {
  std::string text;
  std::string emoji;
  bool showEmoji;
  std::string expected;
};

class GetTextTest : public ::testing::TestWithParam<GetTextCase> {};

TEST_P(GetTextTest, ReplacesOrRemovesEveryPlaceholder) {
  const auto& c = GetParam();
  // GetText receives its text as an argument, so a row supplies just the emoji to the constructor.
  NotificationTemplates templates{"", "", c.emoji};
  EXPECT_EQ(templates.GetText(c.text, c.showEmoji), c.expected);
}

// Text around a placeholder is not trimmed: with the emoji off, "#emoji a #emoji b #emoji" loses
// three placeholders and keeps two spaces between a and b. A partial spelling such as "#emoj" is
// ordinary text.
INSTANTIATE_TEST_SUITE_P(Cases, GetTextTest,
                         ::testing::Values(GetTextCase{"Hi #emoji", "\U0001F44B", true, "Hi \U0001F44B"},
                                           GetTextCase{"Hi #emoji", "\U0001F44B", false, "Hi "},
                                           GetTextCase{"Hi #emoji", "", true, "Hi "},
                                           GetTextCase{"#emoji a #emoji b #emoji", "X", true, "X a X b X"},
                                           GetTextCase{"#emoji a #emoji b #emoji", "X", false, " a  b "},
                                           GetTextCase{"#emoji#emoji", "X", true, "XX"},
                                           GetTextCase{"no placeholder", "X", true, "no placeholder"},
                                           GetTextCase{"#emo partial #emoj", "X", true, "#emo partial #emoj"},
                                           GetTextCase{"", "X", true, ""},
                                           // an emoji that itself spells the placeholder is not expanded again
                                           GetTextCase{"a #emoji b", "#emoji", true, "a #emoji b"}));

TEST(NotificationTemplatesTest, TitleAndBodyUseTheirOwnText) {
  NotificationTemplates templates{"T #emoji", "B #emoji!", "*"};
  EXPECT_EQ(templates.GetTitle(true), "T *");
  EXPECT_EQ(templates.GetBody(true), "B *!");
  EXPECT_EQ(templates.GetTitle(false), "T ");
  EXPECT_EQ(templates.GetBody(false), "B !");
}

}  // namespace
