// pluxo-tool ab: the experiment groups of the stored player, and a debug override. It never
// assigns groups.
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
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

int RunAb(const std::vector<std::string>& args) {
  const bool set = !args.empty() && args[0] == "set";
  if (!(args.empty() || (set && args.size() == 3))) {
    std::fprintf(stderr, "usage: pluxo-tool ab [set PARTIAL VALUE]\n");
    return 2;
  }
  int value = 0;
  if (set) {
    const std::string& text = args[2];
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
      std::fprintf(stderr, "pluxo-tool ab: VALUE must be an integer, got '%s'\n", text.c_str());
      return 2;
    }
  }
  if (!engine::Prefs::OpenInDataFolder()) {
    if (engine::Prefs::Store().path().empty()) {
      // A change would only reach memory and be lost at exit.
      if (set) {
        std::fprintf(stderr, "pluxo-tool ab: the preference store of the data folder could not be opened\n");
        return 1;
      }
      std::fprintf(stderr, "pluxo-tool ab: the preference store could not be opened; showing what could be read\n");
    } else {
      std::fprintf(stderr, "pluxo-tool ab: the preference store was corrupt and has been reset\n");
    }
  }

  // The stored groups as they are: assigning is the game's, which also reports it.
  pluxo::KestroABPrimitive ab;
  ab.InitFromStoredGroups();

  bool stored = true;
  if (set)
    PrintLogOf([&] { stored = ab.SetAbWithPartialKey(args[1], value); });
  else
    PrintLogOf([&] { ab.Log(); });
  engine::Prefs::Close();
  return stored ? 0 : 1;
}

const tool::ToolCommand abCommand(
    "ab", "ab [set PARTIAL VALUE]   experiment groups and values; set a group for the next start", RunAb);

}  // namespace
