// pluxo-tool: developer and authoring commands.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/command_line.hpp"
#include "engine/platform/program_folders.hpp"
#include "tool_command.hpp"

namespace tool {

// Collects the commands that register themselves during static initialization, offers each as a
// subcommand and runs the one the line names. The list is a local static because the order in
// which files initialize their globals is not fixed: the first ToolCommand to be constructed
// creates it. In main, each command must declare its options before the line is parsed, and the
// program folders are set before the chosen command runs.
static std::vector<ToolCommandEntry>& Registry() {
  static std::vector<ToolCommandEntry> commands;
  return commands;
}

ToolCommand::ToolCommand(const char* name, const char* description, ToolDeclare declare) {
  // Only the pointers to the name and description are kept, so both must outlive the registry, as
  // string literals do.
  Registry().push_back({name, description, std::move(declare)});
}

const std::vector<ToolCommandEntry>& ToolCommands() { return Registry(); }

// Handing the code back lets a caller report and return in one statement, or add the 1 of Failed
// to a count.
int Fail(const char* command, int code, const std::string& message) {
  std::fprintf(stderr, "pluxo-tool %s: %s\n", command, message.c_str());
  return code;
}

}  // namespace tool

int main(int argc, char** argv) {
  engine::CommandLine commandLine("pluxo-tool", "Developer and authoring commands of Pluxo Ball.");
  CLI::App& app = commandLine.app();
  engine::ProgramFolders folders;
  engine::AddProgramFolderOptions(app, folders);

  // A sorted copy, since registration order can change from build to build. The names are compared
  // as strings because < on the pointers would compare addresses.
  std::vector<tool::ToolCommandEntry> commands = tool::ToolCommands();
  std::sort(commands.begin(), commands.end(),
            [](const auto& a, const auto& b) { return std::string(a.name) < std::string(b.name); });
  std::vector<std::pair<CLI::App*, tool::ToolRun>> runs;
  for (const auto& command : commands) {
    CLI::App* declared = app.add_subcommand(command.name, command.description);
    runs.emplace_back(declared, command.declare(*declared));
    declared->footer("The tool's own options (--data-dir DIR, --assets DIR) may come before or after the command.");
  }

  if (const std::optional<int> exitCode = commandLine.Parse(argc, argv)) return *exitCode;
  // An accepted line names at most one command.
  const auto chosen = std::find_if(runs.begin(), runs.end(), [](const auto& run) { return run.first->parsed(); });
  if (chosen == runs.end()) return commandLine.Refuse("a command is needed");
  if (std::string error; !engine::UseProgramFolders(folders, error))
    return tool::Fail(chosen->first->get_name().c_str(), tool::Failed, error);
  return chosen->second();
}
