/*
 * Collects debug lines in one process-wide list. Add drops lines while drawing is disabled;
 * disabling it later leaves lines already queued until Clear, and lines() returns the live list,
 * not a copy.
 */
#include "engine/core/debug_lines.hpp"

namespace engine {

namespace {
struct State {
  std::vector<DebugLines::Line> lines;
  bool enabled = false;
};
State& Get() {
  static State s;
  return s;
}
}  // namespace

void DebugLines::Add(Vector3 from, Vector3 to, Color color) {
  if (Get().enabled) Get().lines.push_back({from, to, color});
}
const std::vector<DebugLines::Line>& DebugLines::lines() { return Get().lines; }
void DebugLines::Clear() { Get().lines.clear(); }
void DebugLines::SetEnabled(bool enabled) { Get().enabled = enabled; }
bool DebugLines::enabled() { return Get().enabled; }

}  // namespace engine
