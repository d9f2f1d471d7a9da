/*
 * Keeps the one current text input platform and implements the SDL one. ShowKeyboard and
 * HideKeyboard work as a pair around SDL's text input state, remembering whether it was already
 * on.
 */
#include "engine/platform/text_input_platform.hpp"

#include <SDL2/SDL.h>

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/platform/screen.hpp"

namespace engine {

namespace {

// Created on first use and never left empty, which lets Current dereference it unchecked.
std::unique_ptr<TextInputPlatform>& Installed() {
  static std::unique_ptr<TextInputPlatform> platform = std::make_unique<RecordingTextInputPlatform>();
  return platform;
}

}  // namespace

TextInputPlatform& TextInputPlatform::Current() { return *Installed(); }

// The previous platform is destroyed here, so references obtained from Current before the call end
// with it.
void TextInputPlatform::Install(std::unique_ptr<TextInputPlatform> platform) {
  Installed() = platform ? std::move(platform) : std::make_unique<RecordingTextInputPlatform>();
}

// Repeated calls only move the rectangle; text input starts on the first. At screen height 720, an
// area whose max.y is 700 gets top 20.
void SdlTextInputPlatform::ShowKeyboard(const TextInputArea& area) {
  // SDL's rectangle has its origin at the top left.
  SDL_Rect rect{static_cast<int>(std::lround(area.min.x)),
                static_cast<int>(std::lround(static_cast<float>(Screen::height()) - area.max.y)),
                static_cast<int>(std::lround(area.max.x - area.min.x)),
                static_cast<int>(std::lround(area.max.y - area.min.y))};
  SDL_SetTextInputRect(&rect);
  if (_visible) return;
  _visible = true;
  // Must be read before the start below, which would make it true.
  _wasActive = SDL_IsTextInputActive() == SDL_TRUE;
  SDL_StartTextInput();
  Log::Info("[TextInput] Keyboard shown: SDL text input started for " + std::to_string(rect.w) + "x" +
            std::to_string(rect.h) + " at " + std::to_string(rect.x) + "," + std::to_string(rect.y));
}

void SdlTextInputPlatform::HideKeyboard() {
  if (!_visible) return;
  _visible = false;
  if (!_wasActive) SDL_StopTextInput();
  Log::Info(_wasActive ? "[TextInput] Keyboard hidden: SDL text input left on for the window"
                       : "[TextInput] Keyboard hidden: SDL text input stopped");
}

std::string SdlTextInputPlatform::ClipboardText() const {
  if (SDL_HasClipboardText() != SDL_TRUE) return {};
  char* text = SDL_GetClipboardText();
  if (!text) return {};
  // Copied first, because SDL's buffer has to be released with SDL_free.
  std::string result = text;
  SDL_free(text);
  return result;
}

}  // namespace engine
