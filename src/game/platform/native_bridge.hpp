#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>

#include <nlohmann/json_fwd.hpp>

namespace pluxo {

// A value handed to a native method.
using NativeArgument = std::variant<int, std::string>;
// A native object made by NewObject; 0 is none.
using NativeObjectId = std::uint64_t;

// The device's native layer: its running activity, native objects and static members of native
// classes. Calls may fail; a failure is an empty answer, never an exception the caller must catch.
class NativeBridge {
 public:
  virtual ~NativeBridge() = default;

  // True when the game runs on the device's native layer (static calls only go through there).
  virtual bool IsAndroid() const = 0;
  // The running activity, none when it cannot be obtained.
  virtual std::optional<std::string> CurrentActivity() = 0;
  // A new object of `className`, its constructor given the activity; 0 when it cannot be made.
  virtual NativeObjectId NewObject(const std::string& className, const std::string& activity) = 0;
  // Calls `method` of `object` with one argument; false when the call failed.
  virtual bool CallMethod(NativeObjectId object, const std::string& method, const NativeArgument& argument) = 0;
  // Calls a static method without arguments; its result (null for none), or none on failure.
  virtual std::optional<nlohmann::json> CallStatic(const std::string& className, const std::string& method) = 0;
  // Calls a static method with `arguments` in order; its result, or none on failure. The class
  // is looked up for this call only and released before it returns, also when the call fails.
  virtual std::optional<nlohmann::json> CallStatic(const std::string& className, const std::string& method,
                                                   std::span<const NativeArgument> arguments) = 0;
  // An integer static field, none when it cannot be read.
  virtual std::optional<int> StaticIntField(const std::string& className, const std::string& field) = 0;
};

}  // namespace pluxo
