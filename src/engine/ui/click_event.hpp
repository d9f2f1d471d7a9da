#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/action_binding.hpp"

namespace engine {

class TemplateContext;

// What a button click runs: first the calls bound in its template ("onClick", in their listed
// order), then the listeners added in code (in the order added). Listeners added or removed
// while the event runs take effect from the next run, so a listener may replace the listener
// list safely. A run allocates nothing: it holds on to the lists it started with, and changes
// make new lists.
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
  // Code listeners only; the template's bindings stay.
  void RemoveAllListeners() { _listeners.reset(); }
  size_t listenerCount() const { return _listeners ? _listeners->size() : 0; }

  void SetBindings(std::vector<ActionBinding> bindings) {
    _bindings = bindings.empty() ? nullptr : std::make_shared<const std::vector<ActionBinding>>(std::move(bindings));
  }
  size_t bindingCount() const { return _bindings ? _bindings->size() : 0; }

  void Invoke() const {
    std::shared_ptr<const std::vector<ActionBinding>> bound = _bindings;
    std::shared_ptr<const std::vector<Listener>> running = _listeners;
    if (bound)
      for (const ActionBinding& b : *bound) b.Invoke();
    if (running)
      for (const Listener& l : *running) l();
  }

 private:
  std::shared_ptr<const std::vector<ActionBinding>> _bindings;
  std::shared_ptr<const std::vector<Listener>> _listeners;
};

// A template's "onClick": [{"target": {"ref": "Path"}, "action": "Type.Method", "argument": ...}].
// Good bindings are kept; each skipped one is named in `error` (the loader's warning line).
bool ReadJsonValue(const nlohmann::json& j, ClickEvent& out, const TemplateContext& ctx, std::string& error);
// Bindings name objects of their own template and are not written back.
nlohmann::json WriteJsonValue(const ClickEvent& event);

}  // namespace engine
