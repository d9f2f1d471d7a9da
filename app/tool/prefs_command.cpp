// pluxo-tool prefs: read and edit the preference store of a data folder (reset progress,
// jump to a level).
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/prefs/prefs.hpp"
#include "tool_command.hpp"

namespace {

using engine::PreferenceType;
using engine::PreferenceValue;

constexpr int Ok = 0;
constexpr int Failed = 1;
constexpr int UsageError = 2;

constexpr const char* Usage =
    "prefs list | get KEY | set KEY VALUE [--int|--float|--text] | delete KEY   (the data folder's preferences)";

int Fail(int code, const std::string& message) {
  std::fprintf(stderr, "pluxo-tool prefs: %s\n", message.c_str());
  return code;
}

std::string Quoted(const std::string& key) { return "\"" + key + "\""; }

std::string ValueText(const PreferenceValue& value) {
  if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
  if (const float* f = std::get_if<float>(&value)) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, *f);
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
  }
  return std::get<std::string>(value);
}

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
  if (current) return static_cast<PreferenceType>(current->index());
  for (PreferenceType t : {PreferenceType::Int, PreferenceType::Float})
    if (Parse(text, t)) return t;
  return PreferenceType::Text;
}

int List(engine::PreferenceStore& store) {
  for (const auto& entry : store.Entries())
    std::printf("%s\t%s\t%s\n", entry.key.c_str(), engine::PreferenceTypeName(entry.type()),
                ValueText(entry.value).c_str());
  return Ok;
}

int Get(engine::PreferenceStore& store, const std::string& key) {
  auto value = store.Get(key);
  if (!value) return Fail(Failed, "no key " + Quoted(key));
  std::printf("%s\n", ValueText(*value).c_str());
  return Ok;
}

int Set(engine::PreferenceStore& store, const std::vector<std::string>& args) {
  std::optional<PreferenceType> forced;
  std::vector<std::string> operands;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--int")
      forced = PreferenceType::Int;
    else if (args[i] == "--float")
      forced = PreferenceType::Float;
    else if (args[i] == "--text")
      forced = PreferenceType::Text;
    else
      operands.push_back(args[i]);
  }
  if (operands.size() != 2) return Fail(UsageError, "usage: set KEY VALUE [--int|--float|--text]");
  const std::string& key = operands[0];
  const std::string& text = operands[1];
  const PreferenceType type = forced ? *forced : ImpliedType(store.Get(key), text);
  auto value = Parse(text, type);
  if (!value)
    return Fail(UsageError, Quoted(text) + " is not a valid " + engine::PreferenceTypeName(type) + " for " +
                                Quoted(key) + "; nothing changed");
  if (!store.Set(key, *value)) return Fail(Failed, "could not write " + Quoted(key));
  std::printf("%s\t%s\t%s\n", key.c_str(), engine::PreferenceTypeName(type), ValueText(*value).c_str());
  return Ok;
}

int Delete(engine::PreferenceStore& store, const std::string& key) {
  if (!store.HasKey(key)) return Fail(Failed, "no key " + Quoted(key));
  if (!store.DeleteKey(key)) return Fail(Failed, "could not delete " + Quoted(key));
  return Ok;
}

int RunPrefs(const std::vector<std::string>& args) {
  if (args.empty()) return Fail(UsageError, std::string("usage: ") + Usage);
  const std::string& verb = args[0];
  const bool known = (verb == "list" && args.size() == 1) || (verb == "get" && args.size() == 2) || verb == "set" ||
                     (verb == "delete" && args.size() == 2);
  if (!known) return Fail(UsageError, std::string("usage: ") + Usage);

  engine::Prefs::OpenInDataFolder();
  engine::PreferenceStore& store = engine::Prefs::Store();
  if (store.path().empty()) return Fail(Failed, "the preference store of the data folder could not be opened");
  if (verb == "list") return List(store);
  if (verb == "get") return Get(store, args[1]);
  if (verb == "set") return Set(store, args);
  return Delete(store, args[1]);
}

const tool::ToolCommand registration("prefs", Usage, RunPrefs);

}  // namespace
