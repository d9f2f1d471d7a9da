#pragma once

#include <string>
#include <vector>

namespace tool {

// A pluxo-tool command: `pluxo-tool NAME ARGS...`. Each command lives in its own file of
// app/tool and registers itself with a static ToolCommand object. `--data-dir DIR` is taken
// off the arguments and applied before any command runs.
using ToolCommandFn = int (*)(const std::vector<std::string>& args);

struct ToolCommand {
  ToolCommand(const char* name, const char* usage, ToolCommandFn run);
};

struct ToolCommandEntry {
  const char* name;
  const char* usage;
  ToolCommandFn run;
};
const std::vector<ToolCommandEntry>& ToolCommands();

}  // namespace tool
