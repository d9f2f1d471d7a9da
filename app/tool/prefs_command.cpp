// pluxo-tool prefs: read and edit the preference store of a data folder (reset progress,
// jump to a level).
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/prefs/prefs.hpp"
#include "tool_command.hpp"

namespace {

using engine::PreferenceType;
using engine::PreferenceValue;

// Lists, reads, changes and deletes the entries of the preference store. DeclarePrefs binds the
// subcommands to shared argument objects and returns a function that picks the handler of the
// parsed one. OnStore opens the store and passes it to that handler, whose result becomes the exit
// code. Parse turns command-line text into a typed value and ValueText turns a value back into
// text.
constexpr const char* Name = "prefs";

int Fail(int code, const std::string& message) { return tool::Fail(Name, code, message); }

std::string Quoted(const std::string& key) { return "\"" + key + "\""; }

std::string ValueText(const PreferenceValue& value) {
  if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
  if (const float* f = std::get_if<float>(&value)) {
    char buffer[64];
    // Without a precision, to_chars gives the shortest text that reads back as the same float, so
    // 0.1f prints as 0.1, whatever the locale.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, *f);
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
  }
  return std::get<std::string>(value);
}

// Numbers must use up the whole text: as an int, "12.5" stops at the point and is refused. Empty
// text, a leading space or plus sign and a number out of range are refused too. Text accepts
// everything, the empty string included.
std::optional<PreferenceValue> Parse(const std::string& text, PreferenceType type) {
  const char* first = text.data();
  const char* last = text.data() + text.size();
  switch (type) {
    case PreferenceType::Int: {
      int value = 0;
      auto [end, ec] = std::from_chars(first, last, value);
      if (ec != std::errc() || end != last) return std::nullopt;
      return PreferenceValue(value);
    }
    case PreferenceType::Float: {
      float value = 0;
      auto [end, ec] = std::from_chars(first, last, value);
      // "nan" is valid to from_chars, so it is refused by hand; "inf" passes.
      if (ec != std::errc() || end != last || std::isnan(value)) return std::nullopt;
      return PreferenceValue(value);
    }
    case PreferenceType::Text:
      return PreferenceValue(text);
  }
  return std::nullopt;
}

// The type a new value gets without a flag: the key's current type, else the first that fits.
PreferenceType ImpliedType(const std::optional<PreferenceValue>& current, const std::string& text) {
  // Relies on PreferenceType listing its values in the order of the variant's alternatives. The
  // current type wins even when the text does not fit it: for a key holding the int 3, "2.5" gives
  // Int here, and Set then refuses it.
  if (current) return static_cast<PreferenceType>(current->index());
  // Int comes first because whole numbers would fit Float as well: "7" becomes an int and "7.5" a
  // float. "99999999999" is too large for an int and becomes a float, while "seven" is left as
  // text.
  for (PreferenceType t : {PreferenceType::Int, PreferenceType::Float})
    if (Parse(text, t)) return t;
  return PreferenceType::Text;
}

int List(engine::PreferenceStore& store) {
  for (const auto& entry : store.Entries())
    std::printf("%s\t%s\t%s\n", entry.key.c_str(), engine::PreferenceTypeName(entry.type()),
                ValueText(entry.value).c_str());
  return tool::Succeeded;
}

int Get(engine::PreferenceStore& store, const std::string& key) {
  auto value = store.Get(key);
  if (!value) return Fail(tool::Failed, "no key " + Quoted(key));
  std::printf("%s\n", ValueText(*value).c_str());
  return tool::Succeeded;
}

struct SetArgs {
  std::string key;
  std::string value;
  std::optional<PreferenceType> type;  // nothing: the key's current type, else the first that fits
};

// The value is parsed before anything is stored, so text that does not fit its type exits with
// Refused and leaves the store as it was, while a failed write exits with Failed. The line printed
// shows the parsed value: "0.50" stored as a float prints as 0.5.
int Set(engine::PreferenceStore& store, const SetArgs& args) {
  const PreferenceType type = args.type ? *args.type : ImpliedType(store.Get(args.key), args.value);
  auto value = Parse(args.value, type);
  if (!value)
    return Fail(tool::Refused, Quoted(args.value) + " is not a valid " + engine::PreferenceTypeName(type) + " for " +
                                   Quoted(args.key) + "; nothing changed");
  if (!store.Set(args.key, *value)) return Fail(tool::Failed, "could not write " + Quoted(args.key));
  std::printf("%s\t%s\t%s\n", args.key.c_str(), engine::PreferenceTypeName(type), ValueText(*value).c_str());
  return tool::Succeeded;
}

int Delete(engine::PreferenceStore& store, const std::string& key) {
  // Asked first so that a missing key and a deletion that failed get different messages.
  if (!store.HasKey(key)) return Fail(tool::Failed, "no key " + Quoted(key));
  if (!store.DeleteKey(key)) return Fail(tool::Failed, "could not delete " + Quoted(key));
  return tool::Succeeded;
}

// Runs `work` on the data folder's store, once it is open.
int OnStore(const std::function<int(engine::PreferenceStore&)>& work) {
  engine::Prefs::OpenInDataFolder();
  engine::PreferenceStore& store = engine::Prefs::Store();
  // The path decides, not the result of the open: an empty one means there is no file behind the
  // store, and a change would be lost at exit.
  if (store.path().empty()) return Fail(tool::Failed, "the preference store of the data folder could not be opened");
  return work(store);
}

tool::ToolRun DeclarePrefs(CLI::App& command) {
  command.require_subcommand(1);
  // One string serves both get and delete, since exactly one subcommand is accepted on a line.
  auto key = std::make_shared<std::string>();
  auto set = std::make_shared<SetArgs>();
  CLI::App* list = command.add_subcommand("list", "Prints every key with its type and value, one a line");
  CLI::App* get = command.add_subcommand("get", "Prints the value of KEY");
  get->add_option("KEY", *key, "The key")->required();
  CLI::App* change = command.add_subcommand("set", "Stores VALUE under KEY");
  change->add_option("KEY", set->key, "The key")->required();
  change->add_option("VALUE", set->value, "The value")->required();
  CLI::Option* asInt = change->add_flag_callback(
      "--int", [set] { set->type = PreferenceType::Int; }, "Stores VALUE as an integer");
  CLI::Option* asFloat = change->add_flag_callback(
      "--float", [set] { set->type = PreferenceType::Float; }, "Stores VALUE as a float");
  CLI::Option* asText = change->add_flag_callback(
      "--text", [set] { set->type = PreferenceType::Text; }, "Stores VALUE as text");
  // Together with the next statement this covers all three pairs, so a line with two type flags is
  // refused instead of one silently overriding the other.
  asInt->excludes(asFloat)->excludes(asText);
  asFloat->excludes(asText);
  change->footer(
      "Without a type flag, VALUE takes the key's current type, else the first of int, float, text it fits.");
  CLI::App* remove = command.add_subcommand("delete", "Removes KEY");
  remove->add_option("KEY", *key, "The key")->required();
  // Copies the shared pointers, which keeps the arguments alive after this function returns, and
  // the plain subcommand pointers, whose objects belong to the parser.
  return [=]() -> int {
    if (list->parsed()) return OnStore(List);
    if (get->parsed()) return OnStore([&](engine::PreferenceStore& store) { return Get(store, *key); });
    if (change->parsed()) return OnStore([&](engine::PreferenceStore& store) { return Set(store, *set); });
    // Only delete is left here, because a line without a subcommand is refused while parsing.
    return OnStore([&](engine::PreferenceStore& store) { return Delete(store, *key); });
  };
}

const tool::ToolCommand registration(Name, "Reads and edits the preference store of the data folder", DeclarePrefs);

}  // namespace
