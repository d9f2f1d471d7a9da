// The rate popup of the game scene: stars, the store link, the comment form and its mail.
#include "game/ui/rate_popup.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "engine/platform/text_input_platform.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text_input_field.hpp"
#include "engine/ui/text_label.hpp"
#include "game_scene_ui_fixture.hpp"
#include "scene_fixture.hpp"

using pluxo::GameController;
using pluxo::RatePopup;
using testing_support::LogCapture;

namespace {

// Undoes the percent-encoding of a mail link's part.
std::string Decode(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // An escape needs two more characters after the percent sign; a shorter tail is copied as it
    // stands. "%26" turns into "&", and a letter such as "é" comes back byte by byte from two
    // escapes.
    if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      // Skips the two digits; the loop's own increment steps over the percent sign.
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The decoded value of `name` in a mail link's query.
std::string Part(const std::string& link, const std::string& name) {
  const size_t start = link.find(name + "=");
  // A missing part gives an empty string, which then fails the caller's comparison.
  if (start == std::string::npos) return {};
  const size_t from = start + name.size() + 1;
  // The value is cut at the next "&" before it is decoded, so an encoded "&" inside the text does
  // not end it early. For the last part find returns npos, and substr stops at the end of the
  // link.
  return Decode(link.substr(from, link.find('&', from) - from));
}

// Keeps a plain pointer to the popup, valid only while the popup exists. Once it has closed, tests
// ask PopupGone, which searches the scene, and a popup shown again has to be looked up anew.
class RatePopupTest : public testing_support::GameSceneUiTest {
 protected:
  // Start has to run first, because it sets game. Preferences and the fake native side that the
  // scene should see from its beginning are set before this call.
  void Begin() {
    Start();
    game->ShowRatePopup(true);
    popup = scene.FindObjectOfType<RatePopup>();
    ASSERT_NE(popup, nullptr) << "the popup is up";
    Frames(2);
  }
  // The index counts from 0, so TapStar(2) gives three stars.
  void TapStar(int index) { TapOn(popup->StarButtons[static_cast<size_t>(index)]->gameObject()); }
  bool PopupGone() { return scene.FindObjectOfType<RatePopup>() == nullptr; }
  // Puts the comment in the field as it stands, replacing what it held.
  void Comment(const std::string& text) { popup->CommentField->SetText(text); }
  // Taps the field and types into it as the keyboard does.
  void Type(const std::string& text) {
    // The tap gives the field focus, which typed text needs, and the frame afterwards lets the
    // field take the text in.
    TapOn(popup->CommentField->gameObject());
    input.TypeText(text);
    Frames(1);
  }
  // Only for indices 0 to 2: three stars or fewer lead to the comment page, while more go to the
  // store.
  void ToCommentPage(int starIndex) {
    TapStar(starIndex);
    TapOn(popup->RateButton->gameObject());
    ASSERT_TRUE(popup->CommentPanel->activeSelf());
  }

  RatePopup* popup = nullptr;
};

TEST_F(RatePopupTest, TheStarsFillUpToTheTappedOne) {
  Begin();
  TapStar(2);
  EXPECT_EQ(popup->selectedStarCount(), 3);
  for (size_t k = 0; k < 5; ++k)
    EXPECT_EQ(popup->StarSelectedImages[k]->gameObject().activeSelf(), k <= 2) << "star " << k;
  // A lower star must also clear the ones above it, so the fill goes down as well as up.
  TapStar(0);
  for (size_t k = 0; k < 5; ++k) EXPECT_EQ(popup->StarSelectedImages[k]->gameObject().activeSelf(), k == 0);
}

TEST_F(RatePopupTest, WithoutAStarTheRateButtonDoesNothing) {
  Begin();
  TapOn(popup->RateButton->gameObject());
  EXPECT_FALSE(PopupGone());
  EXPECT_TRUE(popup->StarsPanel->activeSelf());
  EXPECT_TRUE(platform.links->opened.empty());
}

TEST_F(RatePopupTest, FourStarsOpenTheStorePageAndRecordTheRating) {
  Begin();
  TapStar(3);
  TapOn(popup->RateButton->gameObject());
  EXPECT_EQ(platform.links->opened, std::vector<std::string>{"market://details?id=com.pellvarquinto.pluxoball"});
  // The default of -1 tells a rating that was never recorded from any stored value.
  EXPECT_EQ(engine::Prefs::GetInt(GameController::RatedOncePrefKey, -1), 1);
  // The popup is gone only after another frame, so the check waits for it.
  Frames(1);
  EXPECT_TRUE(PopupGone()) << "the exit action destroys the popup";
}

TEST_F(RatePopupTest, AStorePageThatCannotBeOpenedIsLoggedOnceAndTheRatingStaysRecorded) {
  Begin();
  platform.links->refuse = true;
  TapStar(4);
  // Created after the star tap, so the count covers only what the rate button logs.
  LogCapture log;
  TapOn(popup->RateButton->gameObject());
  EXPECT_EQ(log.Count("could not be opened"), 1u);
  EXPECT_TRUE(log.Contains("market://details?id=com.pellvarquinto.pluxoball")) << "the line names the link";
  EXPECT_EQ(engine::Prefs::GetInt(GameController::RatedOncePrefKey, -1), 1);
  Frames(1);
  EXPECT_TRUE(PopupGone());
  // The tap lands away from every element; that it starts the level shows the closed popup no
  // longer holds touches back.
  Tap(Empty());
  EXPECT_EQ(game->GameState(), pluxo::State::Playing) << "touch on the level is back";
}

TEST_F(RatePopupTest, ThreeStarsOpenTheCommentPage) {
  Begin();
  TapStar(2);
  TapOn(popup->RateButton->gameObject());
  EXPECT_FALSE(popup->StarsPanel->activeSelf());
  EXPECT_TRUE(popup->CommentPanel->activeSelf());
  EXPECT_TRUE(platform.links->opened.empty());
  EXPECT_EQ(engine::Prefs::GetInt(GameController::RatedOncePrefKey, -1), -1) << "nothing is recorded yet";
}

TEST_F(RatePopupTest, ATwoCharacterCommentIsRejectedAndTheFormStaysOpen) {
  Begin();
  TapStar(2);
  TapOn(popup->RateButton->gameObject());
  // The last text is two characters but four bytes in UTF-8, so the minimum length has to be
  // counted in characters.
  for (const char* text : {"", "ok", "çö"}) {
    Comment(text);
    // A new capture for each text, so a message from the pass before cannot satisfy this one.
    LogCapture log;
    TapOn(popup->CommentSubmitButton->gameObject());
    EXPECT_TRUE(log.Contains("It was empty or null")) << text;
    EXPECT_TRUE(popup->CommentPanel->activeSelf());
  }
  EXPECT_TRUE(platform.links->opened.empty());
  EXPECT_EQ(engine::Prefs::GetInt(GameController::RatedOncePrefKey, -1), -1);
}

TEST_F(RatePopupTest, AFourCharacterCommentIsMailedWithATicketAndTheStarCount) {
  // Set before the scene starts; the 4 is expected back as the first number on the body's last
  // line.
  engine::Prefs::SetInt("RetentionDDiff", 4);
  Begin();
  ToCommentPage(2);
  // The "&" checks the encoding: left raw, it would end the body at "Fun ".
  Type("Fun & hard");
  EXPECT_EQ(popup->CommentText->text, "Fun & hard") << "the label shows what is typed";
  TapOn(popup->CommentSubmitButton->gameObject());
  ASSERT_EQ(platform.links->opened.size(), 1u);
  const std::string& link = platform.links->opened.front();
  EXPECT_EQ(link.rfind("mailto:support@pluxoball.example?", 0), 0u) << link;
  // The ticket is T and six digits without a leading zero, followed by the star count in two
  // digits, here 03 for index 2.
  EXPECT_TRUE(std::regex_match(Part(link, "subject"), std::regex(R"(Pluxo Ball \(TicketId: T[1-9]\d{5}03\))")))
      << Part(link, "subject");
  const std::string body = Part(link, "body");
  // In this pattern a dot does not match a line break, so each part has to stay on its own line.
  const std::regex lines(R"(Fun & hard\n\n\n1-[0-9.e+]+-0\n4-1\.0\.0-.+\n)");
  EXPECT_TRUE(std::regex_match(body, lines)) << body;
  EXPECT_EQ(engine::Prefs::GetInt(GameController::RatedOncePrefKey, -1), 1);
  Frames(1);
  EXPECT_TRUE(PopupGone());
}

TEST_F(RatePopupTest, AMailThatCannotBeComposedIsLoggedOnceWithoutThePlayersTextAndThePopupCloses) {
  Begin();
  ToCommentPage(0);
  Type("secret words");
  platform.links->refuse = true;
  LogCapture log;
  TapOn(popup->CommentSubmitButton->gameObject());
  EXPECT_EQ(log.Count("could not be opened"), 1u);
  // The player's own words must not reach the log, so every captured line is searched, not just
  // the error.
  for (const std::string& line : log.lines) EXPECT_EQ(line.find("secret"), std::string::npos) << line;
  EXPECT_EQ(engine::Prefs::GetInt(GameController::RatedOncePrefKey, -1), 1) << "the rating is recorded first";
  Frames(1);
  EXPECT_TRUE(PopupGone());
}

TEST_F(RatePopupTest, OnTheDeviceTheCommentGoesToTheNativeMailPluginAndAFailureIsLoggedOnce) {
  native->android = true;
  Begin();
  ToCommentPage(1);
  Type("too slow");
  // Switched on only now, so that native calls made while the scene starts and the form opens
  // still succeed.
  native->throwOnCall = true;
  LogCapture log;
  TapOn(popup->CommentSubmitButton->gameObject());
  EXPECT_EQ(log.Count("sendMail failed"), 1u);
  EXPECT_TRUE(platform.links->opened.empty()) << "no mail link on the device";
  EXPECT_EQ(engine::Prefs::GetInt(GameController::RatedOncePrefKey, -1), 1);
  Frames(1);
  EXPECT_TRUE(PopupGone());
}

TEST_F(RatePopupTest, TappingTheCommentFieldAsksForTheKeyboard) {
  Begin();
  ToCommentPage(1);
  const auto& keyboard = engine::TextInputPlatform::Current();
  // Opening the page alone must not bring up the keyboard; only the tap on the field does.
  EXPECT_FALSE(keyboard.keyboardVisible());
  TapOn(popup->CommentField->gameObject());
  EXPECT_TRUE(popup->CommentField->isFocused());
  EXPECT_TRUE(keyboard.keyboardVisible());
  EXPECT_EQ(game->GameState(), pluxo::State::WaitingToStart) << "typing does not start the level";
}

TEST_F(RatePopupTest, AnOverLongCommentIsCutAtTheLimitWithOneLogLineAndMailedCut) {
  Begin();
  ToCommentPage(0);
  const size_t limit = static_cast<size_t>(popup->CommentField->characterLimit);
  ASSERT_GT(limit, 0u) << "the field has a limit";
  std::string typed;
  // Runs at least 40 characters past the limit: for a limit of 500 it adds 270 pairs, or 540
  // characters. The "é" takes two bytes, so a cut made by bytes would land elsewhere.
  for (size_t i = 0; 2 * i < limit + 40; ++i) typed += "é" + std::to_string(i % 10);  // two characters each
  LogCapture log;
  Type(typed);
  EXPECT_EQ(log.Count("cut at the limit"), 1u);
  TapOn(popup->CommentSubmitButton->gameObject());
  ASSERT_EQ(platform.links->opened.size(), 1u);
  const std::string body = Part(platform.links->opened.front(), "body");
  // The comment is the body's first line; the ticket details follow after the line break.
  const std::string sent = body.substr(0, body.find('\n'));
  std::string expected;
  // Rebuilds the same pairs up to the limit, 250 of them for a limit of 500. They match it exactly
  // when the limit is even.
  for (size_t i = 0, characters = 0; characters < limit; ++i, characters += 2) expected += "é" + std::to_string(i % 10);
  EXPECT_EQ(sent, expected) << "the first " << limit << " characters, none split";
}

TEST_F(RatePopupTest, ClosingWithoutRatingLeavesRatedOnceUnset) {
  Begin();
  TapStar(1);
  TapOn(popup->CloseButton->gameObject());
  Frames(1);
  EXPECT_TRUE(PopupGone());
  EXPECT_FALSE(engine::Prefs::HasKey(GameController::RatedOncePrefKey));
  game->ShowRatePopup(false);
  // The first popup was destroyed, so the pointer is looked up again before any tap.
  popup = scene.FindObjectOfType<RatePopup>();
  ASSERT_NE(popup, nullptr) << "offered again at the next trigger";
  Frames(1);
  TapStar(2);
  TapOn(popup->RateButton->gameObject());
  // Leaving from the comment page must not record a rating either, although the rate button was
  // pressed.
  TapOn(popup->CommentCloseButton->gameObject());
  Frames(1);
  EXPECT_TRUE(PopupGone());
  EXPECT_FALSE(engine::Prefs::HasKey(GameController::RatedOncePrefKey));
}

}  // namespace
