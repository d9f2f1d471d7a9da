#pragma once

#include <memory>
#include <string>

#include "engine/math/vector.hpp"

namespace engine {

// The screen rectangle of the field being edited, in pixels with the origin at the bottom left:
// the platform keeps it in view (a phone's keyboard, a desktop input method's candidate list).
struct TextInputArea {
  Vector2 min, max;
  bool operator==(const TextInputArea&) const = default;
};

// What a text field asks of the platform: the on-screen keyboard shown while it edits, and the
// clipboard's text to paste. The current one is a recording (headless and offscreen runs, tests:
// the requests are only noted) until a window's run installs the desktop one, which starts and
// stops SDL's text input and logs each request.
class TextInputPlatform {
 public:
  virtual ~TextInputPlatform() = default;

  virtual void ShowKeyboard(const TextInputArea& area) = 0;
  virtual void HideKeyboard() = 0;
  virtual bool keyboardVisible() const = 0;
  // UTF-8; empty when the clipboard holds no text.
  virtual std::string ClipboardText() const = 0;

  static TextInputPlatform& Current();
  // Makes `platform` current; nullptr goes back to the recording.
  static void Install(std::unique_ptr<TextInputPlatform> platform);
};

// Notes the requests and hands out a clipboard set by code.
class RecordingTextInputPlatform : public TextInputPlatform {
 public:
  void ShowKeyboard(const TextInputArea& area) override {
    _visible = true;
    ++showCount;
    lastArea = area;
  }
  void HideKeyboard() override { _visible = false; }
  bool keyboardVisible() const override { return _visible; }
  std::string ClipboardText() const override { return clipboard; }

  int showCount = 0;
  TextInputArea lastArea;
  std::string clipboard;

 private:
  bool _visible = false;
};

// The desktop: SDL's text input (and, on a phone build of SDL, its keyboard) and clipboard.
class SdlTextInputPlatform : public TextInputPlatform {
 public:
  void ShowKeyboard(const TextInputArea& area) override;
  void HideKeyboard() override;
  bool keyboardVisible() const override { return _visible; }
  std::string ClipboardText() const override;

 private:
  bool _visible = false;
  // SDL starts text input with the window on a desktop, and the developer console's fields
  // rely on it: hiding leaves it on when it was on before the keyboard was shown.
  bool _wasActive = false;
};

}  // namespace engine
