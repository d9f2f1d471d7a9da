/*
 * Turns a JSON array of bindings into calls that can be made later on components of a template's
 * objects. ReadActionBindings hands each entry to ReadOne, which finds the component type and its
 * action by name, resolves the target object, then checks the argument against the kind the action
 * declares. Names, target and argument type are all settled while reading, so Invoke does no
 * lookup or type check of its own. A bad entry costs only itself: its reason joins the error text
 * and reading goes on.
 */
#include "engine/assets/action_binding.hpp"

#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/assets/component_registry.hpp"
#include "engine/assets/json_values.hpp"

namespace engine {

// Phrases are worded to follow "takes" in ReadOne's message, as in "Type.Method takes an int,
// given true".
std::string_view ActionArgumentKindName(ActionArgumentKind kind) {
  switch (kind) {
    case ActionArgumentKind::None:
      return "no argument";
    case ActionArgumentKind::Bool:
      return "a bool";
    case ActionArgumentKind::Int:
      return "an int";
    case ActionArgumentKind::Float:
      return "a float";
    case ActionArgumentKind::Text:
      return "a text";
  }
  return "?";
}

// Does nothing when the target yields no component. The action pointer is not checked, so a
// binding with a target must also have an action; ReadOne sets both together.
void ActionBinding::Invoke() const {
  if (Component* c = target.get()) action->call(*c, argument);
}

namespace {

// The argument an action of `kind` is called with, from the entry's "argument" (`given`, or
// nullptr when absent); false when it is missing or of the wrong type.
bool ReadArgument(ActionArgumentKind kind, const nlohmann::json* given, ActionArgument& out) {
  // A present "argument" is refused here even when its value is null, since the pointer tells only
  // whether the key exists.
  if (kind == ActionArgumentKind::None) return given == nullptr;
  if (!given) return false;
  switch (kind) {
    case ActionArgumentKind::Bool:
      if (!given->is_boolean()) return false;
      out = given->get<bool>();
      return true;
    case ActionArgumentKind::Int:
      if (!given->is_number_integer()) return false;
      // Unsigned values are compared as uint64_t because 18446744073709551615 read as int64_t
      // would become -1 and pass the range check.
      if (given->is_number_unsigned() ? given->get<uint64_t>() > INT32_MAX
                                      : given->get<int64_t>() < INT32_MIN || given->get<int64_t>() > INT32_MAX)
        return false;
      out = given->get<int>();
      return true;
    case ActionArgumentKind::Float:
      // Whole numbers are accepted too, so 3 works as well as 3.0; the int case above does not
      // take 3.0.
      if (!given->is_number()) return false;
      out = given->get<float>();
      return true;
    case ActionArgumentKind::Text:
      if (!given->is_string()) return false;
      out = given->get<std::string>();
      return true;
    case ActionArgumentKind::None:
      break;
  }
  return false;
}

// One entry into `out`; on a fault, false with the reason in `error`.
bool ReadOne(const nlohmann::json& entry, const TemplateContext& ctx, ActionBinding& out, std::string& error) {
  if (!entry.is_object()) {
    error = "is not {\"target\": {\"ref\": \"path\"}, \"action\": \"Type.Method\"}";
    return false;
  }
  auto action = entry.find("action");
  if (action == entry.end() || !action->is_string()) {
    error = "has no \"action\": \"Type.Method\"";
    return false;
  }
  const std::string& actionName = action->get_ref<const std::string&>();
  // Splits at the first dot: "A.B.C" gives type "A" and method "B.C".
  size_t dot = actionName.find('.');
  if (dot == std::string::npos) {
    error = "action \"" + actionName + "\" is not \"Type.Method\"";
    return false;
  }
  std::string_view typeName = std::string_view(actionName).substr(0, dot);
  std::string_view methodName = std::string_view(actionName).substr(dot + 1);
  const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
  if (!type) {
    error = "unknown component type \"" + std::string(typeName) + "\"";
    return false;
  }
  std::shared_ptr<const ComponentAction> bound = type->FindAction(methodName);
  if (!bound) {
    error = type->name + " has no action \"" + std::string(methodName) + "\"";
    return false;
  }
  auto target = entry.find("target");
  // The contains test must come before the indexing, because operator[] on a const JSON object
  // requires the key to exist.
  if (target == entry.end() || !target->is_object() || !target->contains("ref") || !(*target)["ref"].is_string()) {
    error = actionName + ": \"target\" is not {\"ref\": \"path\"}";
    return false;
  }
  const std::string& path = (*target)["ref"].get_ref<const std::string&>();
  SceneObject* object = ctx.Resolve(path);
  if (!object) {
    error = actionName + ": no object at \"" + path + "\"";
    return false;
  }
  Component* component = type->findOn(*object);
  if (!component) {
    error = actionName + ": object \"" + path + "\" has no " + type->name;
    return false;
  }
  auto argument = entry.find("argument");
  ActionArgument value;
  if (!ReadArgument(bound->argument, argument == entry.end() ? nullptr : &*argument, value)) {
    error = actionName + " takes " + std::string(ActionArgumentKindName(bound->argument)) + ", given " +
            (argument == entry.end() ? std::string("none") : argument->dump());
    return false;
  }
  // The only write to the output, so a failed entry leaves it untouched. The action is moved from
  // here, after its last use in the argument check.
  out = {component, std::move(bound), std::move(value)};
  return true;
}

}  // namespace

// False does not mean nothing was read: with three entries and a fault in the second, two bindings
// are appended and the error starts "binding 1 skipped: ". Existing elements of the output are
// kept.
bool ReadActionBindings(const nlohmann::json& list, const TemplateContext& ctx, std::vector<ActionBinding>& out,
                        std::string& error) {
  if (!list.is_array()) {
    error = "expected an array of bindings";
    return false;
  }
  error.clear();
  for (size_t i = 0; i < list.size(); ++i) {
    ActionBinding binding;
    std::string why;
    if (ReadOne(list[i], ctx, binding, why)) {
      out.push_back(std::move(binding));
      continue;
    }
    if (!error.empty()) error += "; ";
    error += "binding " + std::to_string(i) + " skipped: " + why;
  }
  return error.empty();
}

}  // namespace engine
