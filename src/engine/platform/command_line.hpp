#pragma once

#include <CLI/CLI.hpp>
#include <charconv>
#include <concepts>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The command-line convention every program follows. Help goes to standard output with exit
// code 0; a refused command line is one line "PROGRAM: reason" followed by the help of the
// command at fault on standard error, exit code 2. "--flag value" and "--flag=value" are
// alike, the last of a repeated option wins, and each command has its own --help.
class CommandLine {
 public:
  static constexpr int HelpShown = 0;
  static constexpr int Refused = 2;

  struct Outcome {
    enum class Kind { Run, Help, Refused };
    Kind kind = Kind::Run;
    std::string reason;  // why the line was refused
    std::string help;    // the help of the command chosen (or at fault)
    std::string who;     // "pluxo-tool level": the program and the commands chosen
  };

  CommandLine(std::string program, std::string description);

  // Declare the program's options and commands here.
  CLI::App& app() { return _app; }

  // Reads `args` (without the program's name) and prints nothing.
  Outcome Read(const std::vector<std::string>& args);
  // Reads `args` and prints help or the refusal. Nothing when the program should go on to run,
  // else the exit code.
  std::optional<int> Parse(const std::vector<std::string>& args);
  std::optional<int> Parse(int argc, const char* const* argv);
  // Refuses an accepted line for a reason found after parsing, printed as Parse prints a
  // refusal; returns the exit code.
  int Refuse(const std::string& reason);

 private:
  CLI::App _app;
};

// An option whose value `read` takes from its text; false with `reason` set refuses it as
// "NAME: reason".
using OptionReader = std::function<bool(const std::string& text, std::string& reason)>;
CLI::Option* AddReadOption(CLI::App& app, const std::string& name, OptionReader read, const std::string& description);

// An option naming a file or folder, handed to `store`; an empty path is refused.
CLI::Option* AddPathOption(CLI::App& app, const std::string& name, std::function<void(const std::string&)> store,
                           const std::string& description);

// The whole text as a decimal number in [low, high]; `out` is left alone otherwise.
template <std::integral T>
bool ReadWholeNumber(const std::string& text, T low, T high, T& out) {
  T value{};
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || value < low || value > high) return false;
  out = value;
  return true;
}

// An option (or positional, for a name without dashes) taking a whole number in [low, high],
// handed to `store`.
template <std::integral T>
CLI::Option* AddWholeNumberOption(CLI::App& app, const std::string& name, std::function<void(T)> store,
                                  const std::string& description, T low, T high) {
  CLI::Option* option = AddReadOption(
      app, name,
      [store = std::move(store), low, high](const std::string& text, std::string& reason) {
        T value{};
        if (ReadWholeNumber(text, low, high, value)) {
          store(value);
          return true;
        }
        reason = "needs a whole number from " + std::to_string(low) + " to " + std::to_string(high) + ", not \"" +
                 text + "\"";
        return false;
      },
      description);
  // A positional's name already says what it is.
  return option->type_name(name.starts_with('-') ? "N" : "");
}

template <std::integral T>
CLI::Option* AddWholeNumberOption(CLI::App& app, const std::string& name, T& target, const std::string& description,
                                  T low = std::numeric_limits<T>::min(), T high = std::numeric_limits<T>::max()) {
  return AddWholeNumberOption<T>(
      app, name, [&target](T value) { target = value; }, description, low, high);
}

// The same for an option that may be absent.
template <std::integral T>
CLI::Option* AddWholeNumberOption(CLI::App& app, const std::string& name, std::optional<T>& target,
                                  const std::string& description, T low = std::numeric_limits<T>::min(),
                                  T high = std::numeric_limits<T>::max()) {
  return AddWholeNumberOption<T>(
      app, name, [&target](T value) { target = value; }, description, low, high);
}

}  // namespace engine
