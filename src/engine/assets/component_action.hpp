#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/scene/component.hpp"

namespace engine {

// The one value a bound action is called with: none, or a bool, int, float or text.
using ActionArgument = std::variant<std::monostate, bool, int, float, std::string>;

enum class ActionArgumentKind : uint8_t { None, Bool, Int, Float, Text };

// Which argument a method of one parameter (or none) takes; void for a parameter it cannot take.
template <class... Params>
struct ActionArgumentOf;
template <>
struct ActionArgumentOf<> {
  static constexpr ActionArgumentKind kind = ActionArgumentKind::None;
};
template <class P>
struct ActionArgumentOf<P> {
  using Value = std::remove_cvref_t<P>;
  static constexpr ActionArgumentKind kind = std::is_same_v<Value, bool>          ? ActionArgumentKind::Bool
                                             : std::is_same_v<Value, int>         ? ActionArgumentKind::Int
                                             : std::is_same_v<Value, float>       ? ActionArgumentKind::Float
                                             : std::is_same_v<Value, std::string> ? ActionArgumentKind::Text
                                                                                  : ActionArgumentKind::None;
  static constexpr bool supported = kind != ActionArgumentKind::None;
};

// A method of a component type that templates may bind to (a button's click), by name.
struct ComponentAction {
  std::string name;
  ActionArgumentKind argument = ActionArgumentKind::None;
  // Calls the method on `target`, which is of the registered type; `value` holds the argument kind.
  std::function<void(Component& target, const ActionArgument& value)> call;
};

// "bool", "int", ... for log lines.
std::string_view ActionArgumentKindName(ActionArgumentKind kind);

}  // namespace engine
