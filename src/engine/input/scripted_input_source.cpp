#include "engine/input/input_source.hpp"

#include <algorithm>

namespace engine {

void ScriptedInputSource::Push(const InputEvent& event) { Frame(_count - 1).push_back(event); }

void ScriptedInputSource::NextFrame() {
  if (_count == _ring.size()) {
    // Full: straighten the ring so that the new frame goes at its end.
    std::rotate(_ring.begin(), _ring.begin() + static_cast<std::ptrdiff_t>(_head), _ring.end());
    _head = 0;
    _ring.emplace_back();
  }
  ++_count;
}

void ScriptedInputSource::Poll(std::vector<InputEvent>& out) {
  std::vector<InputEvent>& oldest = Frame(0);
  out.insert(out.end(), oldest.begin(), oldest.end());
  oldest.clear();
  _head = (_head + 1) % _ring.size();
  // The last frame polled: the next one, empty, is scripted from now on.
  if (--_count == 0) _count = 1;
}

void ScriptedInputSource::TypeText(std::string_view utf8) {
  while (!utf8.empty()) Push(InputEvent::Text(InputEvent::Kind::TextInput, InputText::Take(utf8)));
}

void ScriptedInputSource::ComposeText(std::string_view utf8) {
  Push(InputEvent::Text(InputEvent::Kind::TextComposition, InputText::Take(utf8)));
}

bool ScriptedInputSource::empty() const {
  for (size_t age = 0; age < _count; ++age)
    if (!_ring[(_head + age) % _ring.size()].empty()) return false;
  return true;
}

}  // namespace engine
