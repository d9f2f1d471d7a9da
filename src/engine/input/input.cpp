#include "engine/input/input.hpp"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

#include "engine/input/input_source.hpp"

namespace engine {

namespace {

constexpr int ButtonCount = 8;
constexpr size_t KeyCount = static_cast<size_t>(KeyCode::Count);
// Platform ids of the mouse buttons' fingers, below any finger id a platform hands out.
constexpr int64_t MouseFingerId = INT64_MIN;

using ChannelKey = std::pair<int, int64_t>;

// held lasts until the release; down and up last one frame.
struct ButtonSet {
  std::array<bool, ButtonCount> held{}, down{}, up{};
};

struct State {
  std::vector<Touch> touches;
  std::vector<int64_t> platformIds;  // parallel to touches
  Vector2 mouse;
  ButtonSet buttons;
  std::array<bool, KeyCount> keysHeld{}, keysDown{}, keysUp{};
  std::vector<InputEvent> deferred;
  std::vector<InputEvent> typing;
  // Kept between frames for their storage.
  std::vector<InputEvent> pending;
  std::vector<ChannelKey> waiting;  // channels held back this frame
};

State& S() {
  static State s;
  return s;
}

// Events of one channel (a finger, a button, a key) are applied in order; a release that
// follows a press in the same frame waits for the next frame, so both are seen.
enum class Channel : int { Touch, Mouse, Key, Typing };

ChannelKey ChannelOf(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::TouchDown:
    case InputEvent::Kind::TouchMove:
    case InputEvent::Kind::TouchUp:
    case InputEvent::Kind::TouchCancel:
      return {static_cast<int>(Channel::Touch), e.id};
    // Moves share the left button's channel, so a drag keeps its order behind a waiting release.
    case InputEvent::Kind::MouseMove:
      return {static_cast<int>(Channel::Mouse), 0};
    case InputEvent::Kind::MouseDown:
    case InputEvent::Kind::MouseUp:
      return {static_cast<int>(Channel::Mouse), e.id};
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyUp:
      return {static_cast<int>(Channel::Key), static_cast<int64_t>(e.key)};
    case InputEvent::Kind::KeyRepeat:
    case InputEvent::Kind::TextInput:
    case InputEvent::Kind::TextComposition:
      return {static_cast<int>(Channel::Typing), 0};
  }
  return {0, 0};
}

int FindTouch(int64_t platformId) {
  auto& s = S();
  for (size_t i = 0; i < s.platformIds.size(); ++i)
    if (s.platformIds[i] == platformId) return static_cast<int>(i);
  return -1;
}

// Ids are reused: with 0 and 2 in the list the next finger gets 1. A finger that ended this frame
// keeps its id until ProcessFrame removes it.
int LowestFreeFingerId() {
  auto& s = S();
  for (int id = 0;; ++id) {
    bool used = std::any_of(s.touches.begin(), s.touches.end(), [id](const Touch& t) { return t.fingerId == id; });
    if (!used) return id;
  }
}

bool IsFinished(const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }

// Returns false when the event must wait for the next frame.
bool ApplyFingerDown(int64_t platformId, Vector2 p) {
  auto& s = S();
  int i = FindTouch(platformId);
  if (i >= 0) {
    Touch& t = s.touches[static_cast<size_t>(i)];
    if (IsFinished(t)) return false;  // lifted this frame: the new press starts next frame
    // A press for a finger already down counts as a move. Deltas add up over the frame: x going
    // 10, 14, 20 gives 4 + 6 = 10.
    t.deltaPosition += p - t.position;
    t.position = p;
    return true;
  }
  s.touches.push_back({LowestFreeFingerId(), p, {}, TouchPhase::Began});
  s.platformIds.push_back(platformId);
  return true;
}

void ApplyFingerMove(int64_t platformId, Vector2 p) {
  auto& s = S();
  int i = FindTouch(platformId);
  if (i < 0) return;
  Touch& t = s.touches[static_cast<size_t>(i)];
  if (IsFinished(t)) return;
  t.deltaPosition += p - t.position;
  t.position = p;
  // Began outlives a move in the same frame, or the press would be missed.
  if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
}

bool ApplyFingerUp(int64_t platformId, Vector2 p, TouchPhase endPhase) {
  auto& s = S();
  int i = FindTouch(platformId);
  // An unknown finger's release is consumed; returning false would defer it again every frame.
  if (i < 0) return true;
  Touch& t = s.touches[static_cast<size_t>(i)];
  // Began has to last until the next frame before the touch may end.
  if (t.phase == TouchPhase::Began) return false;
  if (IsFinished(t)) return true;
  t.deltaPosition += p - t.position;
  t.position = p;
  t.phase = endPhase;
  return true;
}

bool ValidButton(int64_t b) { return b >= 0 && b < ButtonCount; }

// Applies one event; false when it has to wait for the next frame.
bool Apply(const InputEvent& e) {
  auto& s = S();
  using K = InputEvent::Kind;
  switch (e.kind) {
    case K::TouchDown:
      return ApplyFingerDown(e.id, e.position);
    case K::TouchMove:
      ApplyFingerMove(e.id, e.position);
      return true;
    case K::TouchUp:
      return ApplyFingerUp(e.id, e.position, TouchPhase::Ended);
    case K::TouchCancel:
      return ApplyFingerUp(e.id, e.position, TouchPhase::Canceled);
    case K::MouseMove:
      s.mouse = e.position;
      if (s.buttons.held[0]) ApplyFingerMove(MouseFingerId, e.position);
      return true;
    case K::MouseDown: {
      if (!ValidButton(e.id)) return true;
      auto b = static_cast<size_t>(e.id);
      if (s.buttons.up[b]) return false;
      if (e.id == 0 && !s.buttons.held[0] && !ApplyFingerDown(MouseFingerId, e.position)) return false;
      s.mouse = e.position;
      if (!s.buttons.held[b]) s.buttons.down[b] = true;
      s.buttons.held[b] = true;
      return true;
    }
    case K::MouseUp: {
      if (!ValidButton(e.id)) return true;
      auto b = static_cast<size_t>(e.id);
      if (s.buttons.down[b]) return false;
      if (!s.buttons.held[b]) return true;
      if (e.id == 0 && !ApplyFingerUp(MouseFingerId, e.position, TouchPhase::Ended)) return false;
      s.mouse = e.position;
      s.buttons.held[b] = false;
      s.buttons.up[b] = true;
      return true;
    }
    case K::KeyDown: {
      auto k = static_cast<size_t>(e.key);
      if (k == 0 || k >= KeyCount) return true;
      if (s.keysUp[k]) return false;
      if (!s.keysHeld[k]) s.keysDown[k] = true;
      s.keysHeld[k] = true;
      return true;
    }
    case K::KeyUp: {
      auto k = static_cast<size_t>(e.key);
      if (k == 0 || k >= KeyCount) return true;
      if (s.keysDown[k]) return false;
      if (!s.keysHeld[k]) return true;
      s.keysHeld[k] = false;
      s.keysUp[k] = true;
      return true;
    }
    case K::KeyRepeat:
    case K::TextInput:
    case K::TextComposition:
      return true;  // typing only: no held state
  }
  return true;
}

constexpr KeyCode ModifierKeys[] = {KeyCode::LeftShift, KeyCode::RightShift, KeyCode::LeftControl,
                                    KeyCode::RightControl};

uint8_t ModifierBit(KeyCode k) {
  return k == KeyCode::LeftShift || k == KeyCode::RightShift ? ModifierShift : ModifierControl;
}

// The frame's typing from its new events, each key press with the modifiers held at that point.
// Held means as far as the events go, not as far as the key state has got: a modifier released
// in the frame it went down is still held in the key state, its release waiting in `deferred`.
void CollectTyping(const std::vector<InputEvent>& deferred, const std::vector<InputEvent>& events) {
  auto& s = S();
  s.typing.clear();
  std::array<bool, std::size(ModifierKeys)> held{};
  for (size_t i = 0; i < held.size(); ++i) held[i] = s.keysHeld[static_cast<size_t>(ModifierKeys[i])];
  auto modifiers = [&held] {
    uint8_t bits = 0;
    for (size_t i = 0; i < held.size(); ++i)
      if (held[i]) bits = static_cast<uint8_t>(bits | ModifierBit(ModifierKeys[i]));
    return bits;
  };
  using K = InputEvent::Kind;
  // True when `e` is a modifier key's press or release, which it then notes.
  auto noteModifier = [&held](const InputEvent& e) {
    if (e.kind != K::KeyDown && e.kind != K::KeyUp) return false;
    auto m = std::find(std::begin(ModifierKeys), std::end(ModifierKeys), e.key);
    if (m == std::end(ModifierKeys)) return false;
    held[static_cast<size_t>(m - std::begin(ModifierKeys))] = e.kind == K::KeyDown;
    return true;
  };
  for (const InputEvent& e : deferred) noteModifier(e);
  for (const InputEvent& e : events) {
    if (noteModifier(e)) continue;
    if (e.kind != K::KeyDown && e.kind != K::KeyRepeat && e.kind != K::TextInput && e.kind != K::TextComposition)
      continue;
    InputEvent typed = e;
    if (e.kind == K::KeyDown || e.kind == K::KeyRepeat) typed.modifiers = modifiers();
    s.typing.push_back(typed);
  }
}

}  // namespace

int Input::touchCount() { return static_cast<int>(S().touches.size()); }

// A bad index gives a default Touch. Otherwise the reference points into the live list, so copy a
// touch to keep it past the next ProcessFrame.
const Touch& Input::GetTouch(int index) {
  static const Touch none{};
  auto& t = S().touches;
  if (index < 0 || static_cast<size_t>(index) >= t.size()) return none;
  return t[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::touches() { return S().touches; }
const std::vector<InputEvent>& Input::typing() { return S().typing; }
Vector3 Input::mousePosition() { return {S().mouse.x, S().mouse.y, 0}; }

bool Input::GetMouseButtonDown(int button) {
  return ValidButton(button) && S().buttons.down[static_cast<size_t>(button)];
}
bool Input::GetMouseButton(int button) { return ValidButton(button) && S().buttons.held[static_cast<size_t>(button)]; }
bool Input::GetMouseButtonUp(int button) { return ValidButton(button) && S().buttons.up[static_cast<size_t>(button)]; }

bool Input::GetKeyDown(KeyCode key) {
  return static_cast<size_t>(key) < KeyCount && S().keysDown[static_cast<size_t>(key)];
}
bool Input::GetKey(KeyCode key) {
  return static_cast<size_t>(key) < KeyCount && S().keysHeld[static_cast<size_t>(key)];
}
bool Input::GetKeyUp(KeyCode key) {
  return static_cast<size_t>(key) < KeyCount && S().keysUp[static_cast<size_t>(key)];
}

void Input::ProcessFrame(const std::vector<InputEvent>& events) {
  auto& s = S();
  // Touches that ended last frame are gone; the rest hold still until an event moves them.
  for (size_t i = s.touches.size(); i-- > 0;) {
    if (IsFinished(s.touches[i])) {
      s.touches.erase(s.touches.begin() + static_cast<std::ptrdiff_t>(i));
      s.platformIds.erase(s.platformIds.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  for (Touch& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  s.buttons.down.fill(false);
  s.buttons.up.fill(false);
  s.keysDown.fill(false);
  s.keysUp.fill(false);
  CollectTyping(s.deferred, events);

  std::swap(s.pending, s.deferred);
  s.deferred.clear();
  s.pending.insert(s.pending.end(), events.begin(), events.end());
  s.waiting.clear();
  for (const InputEvent& e : s.pending) {
    ChannelKey channel = ChannelOf(e);
    const bool behindWaiting = std::find(s.waiting.begin(), s.waiting.end(), channel) != s.waiting.end();
    if (behindWaiting || !Apply(e)) {
      if (!behindWaiting) s.waiting.push_back(channel);
      s.deferred.push_back(e);
    }
  }
  s.pending.clear();
}

// Drops held keys, touches and deferred events without reporting any release.
void Input::Reset() { S() = State{}; }

InputSystem::InputSystem(InputSource& source) : _source(&source) {}

// Call once per frame: a second call would clear the down and up flags before the game reads them.
void InputSystem::OnFrameBegin(Scene& /*scene*/) {
  _events.clear();
  _source->Poll(_events);
  Input::ProcessFrame(_events);
}

}  // namespace engine
