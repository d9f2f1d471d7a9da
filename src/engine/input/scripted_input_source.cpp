#include "engine/input/input_source.hpp"

namespace engine {

void ScriptedInputSource::Push(const InputEvent& event) { _frames.back().push_back(event); }

void ScriptedInputSource::NextFrame() { _frames.emplace_back(); }

void ScriptedInputSource::Poll(std::vector<InputEvent>& out) {
  if (_frames.empty()) return;
  out.insert(out.end(), _frames.front().begin(), _frames.front().end());
  _frames.pop_front();
  if (_frames.empty()) _frames.emplace_back();
}

bool ScriptedInputSource::empty() const {
  for (const auto& frame : _frames)
    if (!frame.empty()) return false;
  return true;
}

}  // namespace engine
