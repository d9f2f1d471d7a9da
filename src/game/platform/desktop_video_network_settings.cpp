/*
 * Turns the settings asset's JSON into a settings value and lays a forced answer, if one is set,
 * over it. Load starts from the defaults, lets Parse replace them field by field, and applies the
 * forced answer last so that it wins. The forced answer is process-wide state behind a mutex;
 * settings already returned are separate values and do not change with it.
 */
#include "game/platform/desktop_video_network_settings.hpp"

#include <array>
#include <mutex>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_database.hpp"
#include "engine/core/log.hpp"

namespace pluxo {

namespace {

constexpr const char* Tag = "[DesktopVideoNetwork] ";

// Read in both directions, value to name and name to value. A new answer needs a row here, a
// larger array size and a mention in Parse's warning text.
constexpr std::array<std::pair<VideoNetworkAnswer, const char*>, 4> AnswerNames = {{
    {VideoNetworkAnswer::Fill, "fill"},
    {VideoNetworkAnswer::NoFill, "no-fill"},
    {VideoNetworkAnswer::LoadError, "load-error"},
    {VideoNetworkAnswer::CloseEarly, "close-early"},
}};

std::mutex& ForcedMutex() {
  static std::mutex mutex;
  return mutex;
}

std::optional<VideoNetworkAnswer>& Forced() {
  static std::optional<VideoNetworkAnswer> answer;
  return answer;
}

// `out` comes in holding the default, so leaving it alone keeps that: -3 for LoadSeconds logs a
// warning and leaves 1.0, while an absent field leaves 1.0 without a line.
void ReadSeconds(const nlohmann::json& data, const char* field, double& out) {
  auto it = data.find(field);
  if (it != data.end() && it->is_number() && it->get<double>() >= 0) {
    out = it->get<double>();
    return;
  }
  if (it != data.end())
    engine::Log::Warning(std::string(Tag) + field + " is not a number of seconds of at least 0; it stays " +
                         std::to_string(out));
}

}  // namespace

const char* VideoNetworkAnswerName(VideoNetworkAnswer answer) {
  for (const auto& [value, name] : AnswerNames)
    if (value == answer) return name;
  return "unknown";
}

// The match is exact, case included: "Fill" gives nothing.
std::optional<VideoNetworkAnswer> ReadVideoNetworkAnswer(std::string_view text) {
  for (const auto& [value, name] : AnswerNames)
    if (text == name) return value;
  return std::nullopt;
}

DesktopVideoNetworkSettings DesktopVideoNetworkSettings::Parse(std::string_view json) {
  DesktopVideoNetworkSettings settings;
  // With exceptions off, malformed text parses to a discarded value, which is not an object
  // either, so one check covers both cases.
  const nlohmann::json data = nlohmann::json::parse(json, nullptr, false);
  if (!data.is_object()) {
    engine::Log::Error(std::string(Tag) + "The settings are not a JSON object; the defaults are used");
    return settings;
  }
  if (auto it = data.find("Answer"); it != data.end()) {
    std::optional<VideoNetworkAnswer> answer =
        it->is_string() ? ReadVideoNetworkAnswer(it->get<std::string>()) : std::nullopt;
    if (answer)
      settings.Answer = *answer;
    else
      engine::Log::Warning(std::string(Tag) +
                           "Answer is not one of fill, no-fill, load-error, close-early; it stays fill");
  }
  ReadSeconds(data, "LoadSeconds", settings.LoadSeconds);
  ReadSeconds(data, "CountdownSeconds", settings.CountdownSeconds);
  ReadSeconds(data, "CloseEarlySeconds", settings.CloseEarlySeconds);
  if (auto it = data.find("NetworkName"); it != data.end() && it->is_string())
    settings.NetworkName = it->get<std::string>();
  if (auto it = data.find("Ecpm"); it != data.end() && it->is_number()) settings.Ecpm = it->get<double>();
  return settings;
}

DesktopVideoNetworkSettings DesktopVideoNetworkSettings::Load() {
  DesktopVideoNetworkSettings settings;
  if (auto text = engine::AssetDatabase::Instance().LoadText(AssetPath)) settings = Parse(*text);
  // Taken after the asset is read, so the lock covers only the look at the forced answer.
  std::lock_guard lock(ForcedMutex());
  if (Forced()) settings.Answer = *Forced();
  return settings;
}

void DesktopVideoNetworkSettings::ForceAnswer(std::optional<VideoNetworkAnswer> answer) {
  std::lock_guard lock(ForcedMutex());
  Forced() = answer;
}

}  // namespace pluxo
