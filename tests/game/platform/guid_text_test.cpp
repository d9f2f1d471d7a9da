/*
 * Checks the GUID validator against a table of good and bad strings, then relies on it to judge
 * generated GUIDs.
 */
#include "game/platform/guid_text.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Both letter cases may be mixed. The last four bad rows and the one with a moved hyphen keep the
// length of 36, so a length check alone would let them through.
TEST(GuidText, AcceptsOnlyTheThirtySixCharacterHyphenatedForm) {
  const struct {
    const char* text;
    bool guid;
  } cases[] = {
      {"bd79371f-c50e-4c06-bb47-5970cb5b1fd3", true},
      {"4AD85277-3576-4955-97AE-46C648C9D56D", true},
      {"4AD85277-3576-4955-97ae-46c648c9d56d", true},
      {"00000000-0000-0000-0000-000000000000", true},
      {"", false},
      {"bd79371f-c50e-4c06-bb47-5970cb5b1fd", false},
      {"bd79371f-c50e-4c06-bb47-5970cb5b1fd33", false},
      {"bd79371fc50e-4c06-bb47-5970cb5b1fd3-", false},
      {"bd79371f_c50e_4c06_bb47_5970cb5b1fd3", false},
      {"bd79371f-c50e-4c06-bb47-5970cb5b1fdg", false},
      {"{d79371f-c50e-4c06-bb47-5970cb5b1fd}", false},
      {" d79371f-c50e-4c06-bb47-5970cb5b1fd3", false},
  };
  for (const auto& c : cases) EXPECT_EQ(pluxo::IsGuidText(c.text), c.guid) << '"' << c.text << '"';
}

TEST(GuidText, NewGuidsAreRandomVersionFourInLowerCase) {
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    const std::string guid = pluxo::NewRandomGuid();
    ASSERT_TRUE(pluxo::IsGuidText(guid)) << guid;
    // Index 14 opens the third group (8 + 1 + 4 + 1) and holds the version; index 19 opens the
    // fourth, where the variant bits 10 allow only 8, 9, a or b.
    EXPECT_EQ(guid[14], '4') << guid;
    EXPECT_NE(std::string("89ab").find(guid[19]), std::string::npos) << guid;
    for (char c : guid) EXPECT_FALSE(c >= 'A' && c <= 'F') << guid;
    seen.insert(guid);
  }
  EXPECT_EQ(seen.size(), 200u);
}

}  // namespace
