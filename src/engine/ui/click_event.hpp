#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace engine {

// The listeners of a button click. Listeners added or removed while the event runs take
// effect from the next run, so a listener may replace the listener list safely. A run
// allocates nothing: it holds on to the list it started with, and changes make a new list.
class ClickEvent {
 public:
  using Listener = std::function<void()>;

  void AddListener(Listener listener) {
    if (!listener) return;
    auto next =
        _listeners ? std::make_shared<std::vector<Listener>>(*_listeners) : std::make_shared<std::vector<Listener>>();
    next->push_back(std::move(listener));
    _listeners = std::move(next);
  }
  void RemoveAllListeners() { _listeners.reset(); }
  size_t listenerCount() const { return _listeners ? _listeners->size() : 0; }

  void Invoke() const {
    std::shared_ptr<const std::vector<Listener>> running = _listeners;
    if (!running) return;
    for (const Listener& l : *running) l();
  }

 private:
  std::shared_ptr<const std::vector<Listener>> _listeners;
};

}  // namespace engine
