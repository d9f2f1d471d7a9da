#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/component_action.hpp"
#include "engine/scene/ref.hpp"

namespace engine {

class TemplateContext;

// A call bound in a template: one registered action of a component on another object of the
// template, with its argument. The target is held weakly: once it is destroyed, the call does
// nothing. A live target is called whether or not it is enabled.
struct ActionBinding {
  Ref<Component> target;
  std::shared_ptr<const ComponentAction> action;
  ActionArgument argument;

  void Invoke() const;
};

// Reads a list of bindings written
//   [{"target": {"ref": "Path/To/Object"}, "action": "ComponentType.Method", "argument": 3}, ...]
// ("argument" only for an action of one parameter). Every good entry is appended to `out`; a bad
// one (unknown type or action, no such object or component, a missing or wrong argument) is
// skipped and named in `error`. Returns false when any was skipped.
bool ReadActionBindings(const nlohmann::json& list, const TemplateContext& ctx, std::vector<ActionBinding>& out,
                        std::string& error);

}  // namespace engine
