#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <string>

namespace tool {

// A pluxo-tool command: `pluxo-tool NAME ARGS...`. Each command lives in its own file of
// app/tool and registers itself with a static ToolCommand object. Its `declare` adds the
// command's options to its own CLI::App and returns what runs once the line is accepted. The
// tool's own options (--data-dir) are applied before any command runs.
using ToolRun = std::function<int()>;
using ToolDeclare = std::function<ToolRun(CLI::App& command)>;

struct ToolCommand {
  ToolCommand(const char* name, const char* description, ToolDeclare declare);
};

struct ToolCommandEntry {
  const char* name;
  const char* description;
  ToolDeclare declare;
};
const std::vector<ToolCommandEntry>& ToolCommands();

// Exit codes of every command.
constexpr int Succeeded = 0;
constexpr int Failed = 1;
constexpr int Refused = 2;  // a command line that cannot be run

// Prints "pluxo-tool COMMAND: message" to standard error and returns `code`.
int Fail(const char* command, int code, const std::string& message);

}  // namespace tool
