/*
 * Turns a recorded run into JSON text and back, and refuses text with a missing or wrongly typed
 * field. Read checks the path, loads the file and hands its text to Parse, which fills the head
 * fields first and then the inputs one by one. The helpers give back a reason phrase and their
 * callers put their own words in front, so the parts join into one sentence. Serialize and Parse
 * must agree on the key names.
 */
#include "game/devtools/recorder/recording_file.hpp"

#include <cmath>
#include <limits>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/data_folder.hpp"
#include "engine/core/read_whole_file.hpp"
#include "game/platform/atomic_file_write.hpp"

namespace pluxo {

namespace {

using Json = nlohmann::json;

// Gives false so that a check can fail in one return statement; functions that return an optional
// add std::nullopt after a comma.
bool Refuse(std::string& error, std::string reason) {
  error = std::move(reason);
  return false;
}

bool ReadCoordinate(const Json& value, float& out) {
  if (!value.is_number()) return false;
  const double v = value.get<double>();
  // The range is checked on the double before narrowing: 1e39 is refused, as the largest float is
  // about 3.4e38.
  if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(v);
  return true;
}

bool ReadEntry(const Json& json, PluxoEditorInput& out, std::string& error) {
  if (!json.is_object()) return Refuse(error, "that is not an object");
  const auto mouse = json.find("Mouse");
  if (mouse == json.end() || !mouse->is_array() || mouse->size() != 3 || !ReadCoordinate((*mouse)[0], out.Mouse.x) ||
      !ReadCoordinate((*mouse)[1], out.Mouse.y) || !ReadCoordinate((*mouse)[2], out.Mouse.z))
    return Refuse(error, "without a \"Mouse\" of three numbers");
  for (auto [key, flag] : {std::pair{"IsMouseDown", &out.IsMouseDown}, std::pair{"IsMouse", &out.IsMouse}}) {
    const auto value = json.find(key);
    if (value == json.end() || !value->is_boolean())
      return Refuse(error, std::string("without a \"") + key + "\" flag");
    *flag = value->get<bool>();
  }
  return true;
}

template <class T>
bool ReadWhole(const Json& json, const char* key, T& out, std::string& error) {
  const auto value = json.find(key);
  if (value == json.end() || !value->is_number_integer())
    return Refuse(error, std::string("has no whole number \"") + key + "\"");
  // The parser keeps non-negative whole numbers as unsigned, and the two kinds are checked apart
  // so that no comparison mixes signs. For a uint32_t, 4294967296 is refused here and -1 below,
  // while 4.0 does not count as a whole number at all.
  if (value->is_number_unsigned()) {
    const auto v = value->get<uint64_t>();
    if (v > static_cast<uint64_t>(std::numeric_limits<T>::max()))
      return Refuse(error, std::string("has \"") + key + "\" out of range");
    out = static_cast<T>(v);
    return true;
  }
  const auto v = value->get<int64_t>();
  if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
      (v > 0 && static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<T>::max())))
    return Refuse(error, std::string("has \"") + key + "\" out of range");
  out = static_cast<T>(v);
  return true;
}

nlohmann::ordered_json EntryJson(const PluxoEditorInput& input) {
  // A list of name and value pairs becomes an object and the three numbers an array; the ordered
  // type keeps the keys in the order written here.
  return {{"Mouse", {input.Mouse.x, input.Mouse.y, input.Mouse.z}},
          {"IsMouseDown", input.IsMouseDown},
          {"IsMouse", input.IsMouse}};
}

}  // namespace

std::filesystem::path RecordingFile::Resolve(const std::filesystem::path& path) {
  return path.is_absolute() ? path : engine::DataFolder::Path() / path;
}

std::optional<RecordingFile> RecordingFile::Parse(const std::string& text, std::string& error) {
  Json json = Json::parse(text, nullptr, false);
  if (json.is_discarded()) return Refuse(error, "is not JSON"), std::nullopt;
  if (!json.is_object()) return Refuse(error, "is not a JSON object"), std::nullopt;
  RecordingFile file;
  if (!ReadWhole(json, "Level", file.Level, error) || !ReadWhole(json, "StartStep", file.StartStep, error))
    return std::nullopt;
  // A missing seed is fine, but one that is present and invalid refuses the whole recording.
  if (json.contains("Seed")) {
    uint32_t seed = 0;
    if (!ReadWhole(json, "Seed", seed, error)) return std::nullopt;
    file.Seed = seed;
  }
  const auto inputs = json.find("Inputs");
  if (inputs == json.end() || !inputs->is_array()) return Refuse(error, "has no \"Inputs\" list"), std::nullopt;
  file.Input.Inputs.reserve(inputs->size());
  for (size_t i = 0; i < inputs->size(); ++i) {
    PluxoEditorInput entry;
    std::string problem;
    if (!ReadEntry((*inputs)[i], entry, problem))
      return Refuse(error, "has input " + std::to_string(i) + " " + problem), std::nullopt;
    file.Input.Inputs.push_back(entry);
  }
  return file;
}

std::optional<RecordingFile> RecordingFile::Read(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return Refuse(error, file.string() + " does not exist"), std::nullopt;
  if (!std::filesystem::is_regular_file(file, ec))
    return Refuse(error, file.string() + " is not a regular file"), std::nullopt;
  std::string problem;
  const std::optional<std::string> text = engine::ReadWholeFile(file, problem);
  if (!text) return Refuse(error, file.string() + " " + problem), std::nullopt;
  std::optional<RecordingFile> recording = Parse(*text, problem);
  if (!recording) Refuse(error, file.string() + " is not a recording: it " + problem);
  return recording;
}

std::string RecordingFile::Serialize() const {
  nlohmann::ordered_json head = nlohmann::ordered_json::object();
  head["Level"] = Level;
  head["StartStep"] = StartStep;
  if (Seed) head["Seed"] = *Seed;
  std::string text = head.dump();
  // Cuts the closing brace so that the list can be appended by hand. Level and StartStep are in
  // every head, so the comma added next always follows a field, as in
  // {"Level":4,"StartStep":251,"Inputs":[.
  text.pop_back();
  text += ",\"Inputs\":[";
  // The separator goes before each entry but the first, so an empty list still closes as valid
  // JSON.
  for (size_t i = 0; i < Input.Inputs.size(); ++i) text += (i ? ",\n" : "\n") + EntryJson(Input.Inputs[i]).dump();
  text += "\n]}\n";
  return text;
}

bool RecordingFile::Write(const std::filesystem::path& file, std::string& error) const {
  return WriteFileAtomically(file, Serialize(), error);
}

}  // namespace pluxo
