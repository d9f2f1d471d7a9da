// Links the game makes: fixed ones, and mail links whose parts are made safe.
#include "game/platform/app_link.hpp"

#include <gtest/gtest.h>

using pluxo::AppLink;
using pluxo::IsPlainMailAddress;
using pluxo::PercentEncode;

namespace {

struct EncodeCase {
  const char* text;
  const char* encoded;
};

class PercentEncodeTest : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(PercentEncodeTest, KeepsOnlyUnreservedCharacters) {
  EXPECT_EQ(PercentEncode(GetParam().text), GetParam().encoded);
}

// Encoding works on bytes, not characters: "ç" is two bytes in UTF-8 and becomes %C3%A7. A space
// becomes %20 and a real plus %2B, so the two can't be confused. The percent sign is encoded as
// well, "100%" giving "100%25", or a reader would take it for the start of an escape.
INSTANTIATE_TEST_SUITE_P(
    Texts, PercentEncodeTest,
    ::testing::Values(EncodeCase{"Az09-._~", "Az09-._~"}, EncodeCase{"a b", "a%20b"}, EncodeCase{"a+b", "a%2Bb"},
                      EncodeCase{"x&cc=evil@example.com", "x%26cc%3Devil%40example.com"},
                      EncodeCase{"line\r\nnext", "line%0D%0Anext"}, EncodeCase{"100%", "100%25"},
                      EncodeCase{"T1234560 3)", "T1234560%203%29"}, EncodeCase{"çok güzel", "%C3%A7ok%20g%C3%BCzel"},
                      EncodeCase{"\"'`$(rm -rf)", "%22%27%60%24%28rm%20-rf%29"}, EncodeCase{"", ""}));

struct AddressCase {
  const char* address;
  bool plain;
};

class MailAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(MailAddressTest, OnlyAPlainAddressMakesAMailLink) {
  EXPECT_EQ(IsPlainMailAddress(GetParam().address), GetParam().plain);
  // The same table drives both functions, so MailTo must refuse exactly the addresses that the
  // check refuses. It answers with an empty optional, even though subject and body are fine.
  EXPECT_EQ(AppLink::MailTo(GetParam().address, "s", "b").has_value(), GetParam().plain);
}

// The domain needs a dot with text on both sides, which rules out "support@localhost",
// "support@pluxoball." and "support@.example". A "?" or "&" in the address would begin or add link
// fields such as cc, and a space, a second "@" or a trailing newline is refused too.
INSTANTIATE_TEST_SUITE_P(Addresses, MailAddressTest,
                         ::testing::Values(AddressCase{"support@pluxoball.example", true},
                                           AddressCase{"first.last+games@mail.example.org", true},
                                           AddressCase{"", false}, AddressCase{"support", false},
                                           AddressCase{"@pluxoball.example", false}, AddressCase{"support@", false},
                                           AddressCase{"support@localhost", false},
                                           AddressCase{"a@b@pluxoball.example", false},
                                           AddressCase{"support@pluxoball.example?cc=x@y.z", false},
                                           AddressCase{"support@pluxoball.example&body=x", false},
                                           AddressCase{"sup port@pluxoball.example", false},
                                           AddressCase{"support@pluxoball.example\n", false},
                                           AddressCase{"support@pluxoball.", false},
                                           AddressCase{"support@.example", false}));

TEST(AppLink, AMailLinkCarriesTheEncodedSubjectAndBodyAndLogsNeither) {
  const auto link = AppLink::MailTo("support@pluxoball.example", "Pluxo Ball (TicketId: T1234560 3)", "so & so\n");
  ASSERT_TRUE(link);
  // The address stands as it is, while subject and body are encoded. The "&" inside the body turns
  // into %26, so the only bare "&" is the one that separates the two fields, and the final newline
  // becomes %0A.
  EXPECT_EQ(link->text(),
            "mailto:support@pluxoball.example?subject=Pluxo%20Ball%20%28TicketId%3A%20T1234560%203%29&body=so%20%26%20"
            "so%0A");
  // The log text ends before the "?", so what the player wrote stays out of the log.
  EXPECT_EQ(link->logText(), "mailto:support@pluxoball.example");
}

// A link built from a fixed text is not encoded or checked here: its "?" and "=" come back
// unchanged, and the log gets the whole link.
TEST(AppLink, AFixedLinkIsItsOwnText) {
  const AppLink link("market://details?id=com.pellvarquinto.pluxoball");
  EXPECT_EQ(link.text(), "market://details?id=com.pellvarquinto.pluxoball");
  EXPECT_EQ(link.logText(), link.text());
}

}  // namespace
