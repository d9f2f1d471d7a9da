#pragma once

#include <functional>
#include <vector>

namespace engine {

// The listeners of a button click. Listeners added or removed while the event runs take
// effect from the next run, so a listener may replace the listener list safely.
class ClickEvent {
 public:
  using Listener = std::function<void()>;

  void AddListener(Listener listener) {
    if (listener) _listeners.push_back(std::move(listener));
  }
  void RemoveAllListeners() { _listeners.clear(); }
  size_t listenerCount() const { return _listeners.size(); }

  void Invoke() const {
    std::vector<Listener> snapshot = _listeners;
    for (const Listener& l : snapshot) l();
  }

 private:
  std::vector<Listener> _listeners;
};

}  // namespace engine
