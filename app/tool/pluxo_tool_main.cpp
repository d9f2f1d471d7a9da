// pluxo-tool: developer and authoring commands.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/data_folder.hpp"
#include "tool_command.hpp"

namespace tool {

static std::vector<ToolCommandEntry>& Registry() {
  static std::vector<ToolCommandEntry> commands;
  return commands;
}

ToolCommand::ToolCommand(const char* name, const char* usage, ToolCommandFn run) {
  Registry().push_back({name, usage, run});
}

const std::vector<ToolCommandEntry>& ToolCommands() { return Registry(); }

}  // namespace tool

static void PrintUsage() {
  std::fprintf(stderr, "usage: pluxo-tool [--data-dir DIR] COMMAND [ARGS]\n");
  for (const auto& c : tool::ToolCommands()) std::fprintf(stderr, "  %s\n", c.usage);
}

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!engine::DataFolder::StartUp(args)) return 2;
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    PrintUsage();
    return args.empty() ? 2 : 0;
  }
  for (const auto& c : tool::ToolCommands())
    if (args[0] == c.name) return c.run(std::vector<std::string>(args.begin() + 1, args.end()));
  std::fprintf(stderr, "pluxo-tool: unknown command '%s'\n", args[0].c_str());
  PrintUsage();
  return 2;
}
