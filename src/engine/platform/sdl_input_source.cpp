/*
 * Translates the SDL events a window hands to its listeners into the engine's input events. Each
 * event reaches OnEvent through the listener registered in the constructor, is converted to engine
 * key codes, button numbers and positions, and waits in the queue until Poll hands it over. Events
 * are queued in the order they arrive. The window is held by reference and must outlive this
 * object, since the destructor unregisters from it.
 */
#include "engine/platform/sdl_input_source.hpp"

#include <SDL2/SDL.h>

#include <string_view>

#include "engine/platform/window.hpp"

namespace engine {

namespace {

// Letters, digits and F1 to F12 are mapped by offset, so KeyCode must keep each of these runs
// contiguous and in SDL's order: SDLK_c is 2 past SDLK_a and becomes KeyCode::A + 2. The remaining
// keys are matched one by one.
KeyCode ToKeyCode(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_RETURN:
      return KeyCode::Return;
    case SDLK_ESCAPE:
      return KeyCode::Escape;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_SEMICOLON:
      return KeyCode::Semicolon;
    case SDLK_COMMA:
      return KeyCode::Comma;
    case SDLK_PERIOD:
      return KeyCode::Period;
    case SDLK_SLASH:
      return KeyCode::Slash;
    case SDLK_BACKQUOTE:
      return KeyCode::BackQuote;
    case SDLK_MINUS:
      return KeyCode::Minus;
    case SDLK_EQUALS:
      return KeyCode::Equals;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    case SDLK_DELETE:
      return KeyCode::Delete;
    case SDLK_HOME:
      return KeyCode::Home;
    case SDLK_END:
      return KeyCode::End;
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    // None tells OnEvent to drop the key, so an unmapped key produces no event.
    default:
      return KeyCode::None;
  }
}

// SDL numbers left, middle and right 1, 2 and 3; here left is 0, right 1 and middle 2. Further
// buttons keep SDL's number, so 4 stays 4.
int ToButton(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return sdlButton;
  }
}

}  // namespace

// The listener captures `this`, so the object must stay at one address while registered.
SdlInputSource::SdlInputSource(Window& window)
    : _window(window), _listenerId(window.AddEventListener([this](const SDL_Event& e) { OnEvent(e); })) {}

SdlInputSource::~SdlInputSource() { _window.RemoveEventListener(_listenerId); }

// Appends to `out` without clearing it, then empties the queue so that each event is handed over
// once.
void SdlInputSource::Poll(std::vector<InputEvent>& out) {
  out.insert(out.end(), _queue.begin(), _queue.end());
  _queue.clear();
}

// Scales window units to drawable pixels and flips y. With an 800x600 window and a 1600x1200
// drawable, (100, 50) becomes (200, 1200 - 100) = (200, 1100).
Vector2 SdlInputSource::FromWindowPoint(int x, int y) const {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(_window.sdlWindow(), &ww, &wh);
  // A zero window size falls back to a scale of 1 rather than dividing by zero.
  float sx = ww > 0 ? static_cast<float>(_window.width()) / static_cast<float>(ww) : 1.0f;
  float sy = wh > 0 ? static_cast<float>(_window.height()) / static_cast<float>(wh) : 1.0f;
  return {static_cast<float>(x) * sx, static_cast<float>(_window.height()) - static_cast<float>(y) * sy};
}

void SdlInputSource::OnEvent(const SDL_Event& e) {
  using K = InputEvent::Kind;
  switch (e.type) {
    case SDL_MOUSEMOTION:
      // Touches arrive as finger events; SDL's mouse copies of them are dropped.
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      _queue.push_back(InputEvent::Mouse(K::MouseMove, 0, FromWindowPoint(e.motion.x, e.motion.y)));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) return;
      _queue.push_back(InputEvent::Mouse(e.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp,
                                         ToButton(e.button.button), FromWindowPoint(e.button.x, e.button.y)));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives finger positions as fractions of the window, so they scale straight to drawable
      // pixels: y 0.25 at height 1200 becomes 900.
      Vector2 p{e.tfinger.x * static_cast<float>(_window.width()),
                (1.0f - e.tfinger.y) * static_cast<float>(_window.height())};
      K kind = e.type == SDL_FINGERDOWN ? K::TouchDown : (e.type == SDL_FINGERUP ? K::TouchUp : K::TouchMove);
      _queue.push_back(InputEvent::Touch(kind, static_cast<int64_t>(e.tfinger.fingerId), p));
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      KeyCode key = ToKeyCode(e.key.keysym.sym);
      if (key == KeyCode::None) return;
      // A held key's repeats type again without pressing it again.
      K kind = e.key.repeat ? K::KeyRepeat : (e.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp);
      if (e.key.repeat && e.type != SDL_KEYDOWN) return;
      _queue.push_back(InputEvent::Key(kind, key));
      break;
    }
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING: {
      // SDL's texts fit one event (31 bytes and a terminating zero); an empty composition ends it.
      std::string_view text = e.type == SDL_TEXTINPUT ? e.text.text : e.edit.text;
      K kind = e.type == SDL_TEXTINPUT ? K::TextInput : K::TextComposition;
      // Empty typed text carries nothing and is dropped, while an empty composition must pass.
      if (kind == K::TextInput && text.empty()) return;
      _queue.push_back(InputEvent::Text(kind, InputText::Take(text)));
      break;
    }
    default:
      break;
  }
}

}  // namespace engine
