/*
 * Answers device queries from settings and records native calls as JSON lines. Load and Parse
 * produce the settings behind CurrentActivity and StaticIntField. NewObject hands out an id and
 * remembers its class name, which CallMethod needs for its own line, so an object must be made
 * before its methods are called. CallMethod writes its JSON by hand into one reused buffer, so the
 * bridge expects one call at a time.
 */
#include "game/platform/desktop_native_bridge.hpp"

#include <charconv>
#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_database.hpp"
#include "engine/core/log.hpp"

namespace pluxo {

namespace {

template <class Number>
void AppendNumber(std::string& out, Number value) {
  // The longest 64-bit integer, -9223372036854775808, takes 20 characters, so the conversion fits.
  // to_chars writes no terminator; the end comes from written.ptr.
  char digits[24];
  const auto written = std::to_chars(std::begin(digits), std::end(digits), value);
  out.append(digits, written.ptr);
}

}  // namespace

DesktopDeviceSettings DesktopDeviceSettings::Parse(std::string_view json) {
  DesktopDeviceSettings settings;
  // With exceptions off, malformed text gives a discarded value, which is no object and so takes
  // the same branch as an array or a number.
  const nlohmann::json data = nlohmann::json::parse(json, nullptr, false);
  if (!data.is_object()) {
    engine::Log::Error("[DesktopDevice] The settings are not a JSON object; the defaults are used");
    return settings;
  }
  // Each member is checked on its own: {"Activity":"Main","SdkInt":"30"} gives "Main" but leaves
  // SdkInt at 33, because "30" is text.
  if (auto it = data.find("Activity"); it != data.end() && it->is_string())
    settings.Activity = it->get<std::string>();
  else
    engine::Log::Warning("[DesktopDevice] Activity is missing or not text; it stays \"" + settings.Activity + "\"");
  if (auto it = data.find("SdkInt"); it != data.end() && it->is_number_integer())
    settings.SdkInt = it->get<int>();
  else
    engine::Log::Warning("[DesktopDevice] SdkInt is missing or not an integer; it stays " +
                         std::to_string(settings.SdkInt));
  return settings;
}

DesktopDeviceSettings DesktopDeviceSettings::Load() {
  auto text = engine::AssetDatabase::Instance().LoadText(AssetPath);
  if (!text) return {};
  return Parse(*text);
}

std::optional<std::string> DesktopNativeBridge::CurrentActivity() {
  // An empty name in the settings means that there is no current activity.
  if (_settings.Activity.empty()) return std::nullopt;
  return _settings.Activity;
}

NativeObjectId DesktopNativeBridge::NewObject(const std::string& className, const std::string& activity) {
  // Ids count up from 1 and entries are not erased, so an id stays usable for as long as the
  // bridge lives.
  const NativeObjectId id = _nextId++;
  _objects[id] = className;
  _file.Append({{"time", JsonLinesFile::UtcTimestamp()},
                {"call", "new"},
                {"class", className},
                {"activity", activity},
                {"object", id}});
  return id;
}

bool DesktopNativeBridge::CallMethod(NativeObjectId object, const std::string& method, const NativeArgument& argument) {
  auto found = _objects.find(object);
  if (found == _objects.end()) {
    engine::Log::Warning("[NativeBridge] " + method + " called on an object that was never made; ignored");
    return false;
  }
  // The line Append would write for {"time", "call", "class", "object", "argument"}.
  _line.clear();
  // Method "vibrate" with argument 50 on object 1 of class "V" ends as
  // "call":"vibrate","class":"V","object":1,"argument":50 after the time. The quotes around the
  // timestamp are written here, while AppendJsonString brings its own.
  _line += R"({"time":")";
  JsonLinesFile::AppendUtcTimestamp(_line);
  _line += R"(","call":)";
  JsonLinesFile::AppendJsonString(_line, method);
  _line += R"(,"class":)";
  JsonLinesFile::AppendJsonString(_line, found->second);
  _line += R"(,"object":)";
  AppendNumber(_line, object);
  _line += R"(,"argument":)";
  // The argument is either an int or a string; with a further alternative in the variant, std::get
  // would throw.
  if (const int* number = std::get_if<int>(&argument))
    AppendNumber(_line, *number);
  else
    JsonLinesFile::AppendJsonString(_line, std::get<std::string>(argument));
  _line += '}';
  return _file.AppendText(_line);
}

std::optional<nlohmann::json> DesktopNativeBridge::CallStatic(const std::string&, const std::string&) {
  return std::nullopt;
}

std::optional<nlohmann::json> DesktopNativeBridge::CallStatic(const std::string&, const std::string&,
                                                              std::span<const NativeArgument>) {
  return std::nullopt;
}

std::optional<int> DesktopNativeBridge::StaticIntField(const std::string& className, const std::string& field) {
  if (className == "android.os.Build$VERSION" && field == "SDK_INT") return _settings.SdkInt;
  return std::nullopt;
}

}  // namespace pluxo
