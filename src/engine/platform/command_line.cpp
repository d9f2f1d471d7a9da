/*
 * Wraps CLI11 so that programs share one way of parsing, showing help and refusing. Read turns
 * CLI11's exceptions into an Outcome without printing; Parse prints that outcome and maps it to an
 * exit code, or to nothing when the program should run. The option helpers feed the same path: a
 * reader that returns false throws, and Read reports it as a refusal.
 */
#include "engine/platform/command_line.hpp"

#include <cstdio>
#include <utility>

namespace engine {

namespace {

// "pluxo-tool prefs set": the program and the chain of commands that were chosen.
std::string ChosenCommands(const CLI::App& app) {
  std::string who = app.get_name();
  for (const CLI::App* command = &app;;) {
    // Called without arguments, this returns the commands found in the parsed line, so the names
    // are right only after a parse.
    const std::vector<CLI::App*> chosen = command->get_subcommands();
    if (chosen.empty()) return who;
    command = chosen.front();
    who += " " + command->get_name();
  }
}

void PrintRefusal(const std::string& who, const std::string& reason, const std::string& help) {
  std::fprintf(stderr, "%s: %s\n%s", who.c_str(), reason.c_str(), help.c_str());
}

}  // namespace

CommandLine::CommandLine(std::string program, std::string description)
    : _app(std::move(description), std::move(program)) {
  _app.set_help_flag("-h,--help", "Shows this help and exits");
  // Commands copy these defaults and the fallthrough setting when they are added, so both have to
  // be set before the caller declares anything. With TakeLast, "--frames 5 --frames 9" yields 9.
  _app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  // A program's own options may follow a command's name.
  _app.fallthrough();
  _app.get_formatter()->label("Usage", "usage");
  _app.get_formatter()->column_width(28);
}

CommandLine::Outcome CommandLine::Read(const std::vector<std::string>& args) {
  Outcome outcome;
  // CLI11 takes the arguments last first.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  // CLI11 reports help by throwing, and its help exceptions derive from ParseError. They must be
  // caught ahead of it, or asking for help would count as a refusal.
  try {
    _app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    outcome.kind = Outcome::Kind::Help;
  } catch (const CLI::CallForAllHelp&) {
    outcome.kind = Outcome::Kind::Help;
  } catch (const CLI::ParseError& e) {
    outcome.kind = Outcome::Kind::Refused;
    outcome.reason = e.what();
  }
  outcome.who = ChosenCommands(_app);
  // CLI11 passes this call on to the chosen command, so the text is that command's help rather
  // than the program's.
  if (outcome.kind != Outcome::Kind::Run) outcome.help = _app.help();
  return outcome;
}

std::optional<int> CommandLine::Parse(const std::vector<std::string>& args) {
  const Outcome outcome = Read(args);
  switch (outcome.kind) {
    case Outcome::Kind::Run:
      return std::nullopt;
    case Outcome::Kind::Help:
      std::fputs(outcome.help.c_str(), stdout);
      return HelpShown;
    case Outcome::Kind::Refused:
      PrintRefusal(outcome.who, outcome.reason, outcome.help);
      return Refused;
  }
  return Refused;
}

int CommandLine::Refuse(const std::string& reason) {
  PrintRefusal(ChosenCommands(_app), reason, _app.help());
  return Refused;
}

std::optional<int> CommandLine::Parse(int argc, const char* const* argv) {
  // Skips the program's name in argv[0], so argc must be at least 1.
  return Parse(std::vector<std::string>(argv + 1, argv + argc));
}

CLI::Option* AddReadOption(CLI::App& app, const std::string& name, OptionReader read, const std::string& description) {
  return app.add_option_function<std::string>(
      name,
      [name, read = std::move(read)](const std::string& text) {
        std::string reason;
        // CLI11 joins name and reason into "NAME: reason", which Read then picks up through
        // what().
        if (!read(text, reason)) throw CLI::ValidationError(name, reason);
      },
      description);
}

CLI::Option* AddPathOption(CLI::App& app, const std::string& name, std::function<void(const std::string&)> store,
                           const std::string& description) {
  return AddReadOption(
      app, name,
      [store = std::move(store)](const std::string& path, std::string& reason) {
        // Checked before store runs, so the target keeps its earlier value when the path is
        // refused.
        if (path.empty()) {
          reason = "needs a path";
          return false;
        }
        store(path);
        return true;
      },
      description);
}

}  // namespace engine
