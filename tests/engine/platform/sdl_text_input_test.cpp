/*
 * Drives an offscreen SDL window to check text input in both directions: SDL events becoming
 * engine input events, and keyboard requests switching SDL's text input on and off. The first test
 * builds events with Text and Key, sends them through Deliver and compares the strings that
 * Describe makes of the results. The second calls SdlTextInputPlatform directly and watches SDL
 * and the log. SDL's text input state is global, so each test sets it before relying on it.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/input/input_source.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/screen.hpp"
#include "engine/platform/text_input_platform.hpp"
#include "engine/scene/scene.hpp"
#include "scene_fixture.hpp"

using namespace engine;

namespace {

// An offscreen window, whose SDL events reach its input source as they would from a display.
class SdlTextInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ApplicationSettings settings;
    settings.mode = RunMode::Offscreen;
    settings.window.width = 540;
    settings.window.height = 960;
    app = std::make_unique<Application>(settings);
    if (!app->Open()) GTEST_SKIP() << "no offscreen window";
  }

  // The order matters: the events must be in SDL's queue before PumpEvents drains it, and Poll
  // then collects what the pump handed to the window's input source.
  std::vector<InputEvent> Deliver(const std::vector<SDL_Event>& sdlEvents) {
    for (SDL_Event e : sdlEvents) SDL_PushEvent(&e);
    Scene scene;
    app->window()->PumpEvents(scene);
    std::vector<InputEvent> out;
    app->windowInput().Poll(out);
    return out;
  }

  std::unique_ptr<Application> app;
};

// The event type decides which member of the SDL_Event union holds the text. The event starts
// zeroed and at most size - 1 bytes are copied, so the text stays terminated even when cut short.
SDL_Event Text(Uint32 type, const char* utf8) {
  SDL_Event e{};
  e.type = type;
  char* target = type == SDL_TEXTINPUT ? e.text.text : e.edit.text;
  std::strncpy(target, utf8, SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
  return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// Turns an event into a string, so one comparison covers kind, content and order. A kind not
// listed becomes "other" and so still shows up as a mismatch.
std::string Describe(const InputEvent& e) {
  using K = InputEvent::Kind;
  const std::string key = std::to_string(static_cast<int>(e.key));
  switch (e.kind) {
    case K::TextInput:
      return "text " + std::string(e.text.view());
    case K::TextComposition:
      return "compose " + std::string(e.text.view());
    case K::KeyDown:
      return "down " + key;
    case K::KeyUp:
      return "up " + key;
    case K::KeyRepeat:
      return "repeat " + key;
    default:
      return "other";
  }
}

TEST_F(SdlTextInputTest, WindowTextAndKeyEventsBecomeTyping) {
  SDL_StartTextInput();  // SDL drops text events while text input is off
  std::vector<InputEvent> events = Deliver({
      Text(SDL_TEXTEDITING, "ka"), Text(SDL_TEXTEDITING, ""),        // the composition ends
      Text(SDL_TEXTINPUT, "h\xC3\xA9llo"), Text(SDL_TEXTINPUT, ""),  // nothing typed: dropped
      Key(SDL_KEYDOWN, SDLK_BACKSPACE), Key(SDL_KEYDOWN, SDLK_BACKSPACE, true), Key(SDL_KEYUP, SDLK_BACKSPACE),
      Key(SDL_KEYDOWN, SDLK_KP_ENTER), Key(SDL_KEYDOWN, SDLK_F24),  // no key of ours: dropped
  });
  std::vector<std::string> described;
  for (const InputEvent& e : events) described.push_back(Describe(e));
  const std::string backspace = std::to_string(static_cast<int>(KeyCode::Backspace));
  const std::string enter = std::to_string(static_cast<int>(KeyCode::Return));
  // Nine events go in and seven come out: the empty text input and F24 are dropped, while an empty
  // composition is kept because it ends the one before. Keypad enter arrives as Return.
  EXPECT_EQ(described, (std::vector<std::string>{"compose ka", "compose ", "text h\xC3\xA9llo", "down " + backspace,
                                                 "repeat " + backspace, "up " + backspace, "down " + enter}));
}

TEST_F(SdlTextInputTest, KeyboardRequestsStartAndStopTextInputAndAreLogged) {
  struct Case {
    bool activeBefore;
    const char* hiddenLine;
  };
  // Hiding the keyboard has to bring back the state from before it was shown: off is switched off
  // again, on is left on.
  for (Case c : {Case{false, "SDL text input stopped"}, Case{true, "SDL text input left on"}}) {
    if (c.activeBefore)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
    SdlTextInputPlatform platform;
    testing_support::LogCapture log;
    // The corners give a size of 500 - 100 = 400 by 300 - 200 = 100.
    platform.ShowKeyboard({{100, 200}, {500, 300}});
    EXPECT_TRUE(platform.keyboardVisible());
    EXPECT_EQ(SDL_IsTextInputActive(), SDL_TRUE);
    platform.ShowKeyboard({{100, 200}, {500, 300}});  // already shown: not again
    ASSERT_EQ(log.lines.size(), 1u);
    // 960 high: a rectangle 200 to 300 above the bottom is 660 below the top.
    EXPECT_NE(log.lines[0].find("400x100 at 100,660"), std::string::npos) << log.lines[0];
    // The second call must do nothing, which the log shows by holding two lines in all.
    platform.HideKeyboard();
    platform.HideKeyboard();
    EXPECT_FALSE(platform.keyboardVisible());
    EXPECT_EQ(SDL_IsTextInputActive() == SDL_TRUE, c.activeBefore);
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[1].find(c.hiddenLine), std::string::npos) << log.lines[1];
  }
  EXPECT_EQ(Screen::height(), 960);
}

}  // namespace
