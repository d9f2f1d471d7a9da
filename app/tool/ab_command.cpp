// pluxo-tool ab: the experiment groups of the stored player, and a debug override. It never
// assigns groups.
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/log.hpp"
#include "engine/platform/command_line.hpp"
#include "engine/prefs/prefs.hpp"
#include "game/analytics/kestro_ab_primitive.hpp"
#include "tool_command.hpp"

namespace {

// Prints the lines `work` logs: information to standard output, warnings and errors (the
// store's reasons among them) to standard error.
template <class F>
void PrintLogOf(F work) {
  const int id = engine::Log::Subscribe([](const std::string& text, const std::string&, engine::LogLevel level) {
    std::FILE* stream = level == engine::LogLevel::Info ? stdout : stderr;
    std::fputs(text.c_str(), stream);
    std::fputc('\n', stream);
  });
  engine::Log::SetEchoToStderr(false);
  work();
  engine::Log::SetEchoToStderr(true);
  engine::Log::Unsubscribe(id);
}

constexpr const char* Name = "ab";

// Set: the group of the one test whose name contains `partial`.
struct AbArgs {
  bool set = false;
  std::string partial;
  int value = 0;
};

int RunAb(const AbArgs& args) {
  if (!engine::Prefs::OpenInDataFolder()) {
    if (engine::Prefs::Store().path().empty()) {
      // A change would only reach memory and be lost at exit.
      if (args.set)
        return tool::Fail(Name, tool::Failed, "the preference store of the data folder could not be opened");
      tool::Fail(Name, tool::Failed, "the preference store could not be opened; showing what could be read");
    } else {
      tool::Fail(Name, tool::Failed, "the preference store was corrupt and has been reset");
    }
  }

  // The stored groups as they are: assigning is the game's, which also reports it.
  pluxo::KestroABPrimitive ab;
  ab.InitFromStoredGroups();

  bool stored = true;
  if (args.set)
    PrintLogOf([&] { stored = ab.SetAbWithPartialKey(args.partial, args.value); });
  else
    PrintLogOf([&] { ab.Log(); });
  engine::Prefs::Close();
  return stored ? tool::Succeeded : tool::Failed;
}

tool::ToolRun DeclareAb(CLI::App& command) {
  auto args = std::make_shared<AbArgs>();
  CLI::App* set = command.add_subcommand("set", "Sets the group of one test for the next start of the game");
  set->add_option("PARTIAL", args->partial, "A part of the name of the test to set (the first test that contains it)")
      ->required();
  engine::AddWholeNumberOption(*set, "VALUE", args->value, "The group (0 is A, 1 is B, ...)")->required();
  command.require_subcommand(0, 1);
  return [args, set] {
    args->set = set->parsed();
    return RunAb(*args);
  };
}

const tool::ToolCommand abCommand(
    Name, "Shows the experiment groups and values of the stored player; assigns no group (the game does)", DeclareAb);

}  // namespace
