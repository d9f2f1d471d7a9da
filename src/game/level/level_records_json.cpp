/*
 * Converts the level records to and from JSON and turns JSON errors into short messages. nlohmann
 * finds the to_json and from_json pairs by argument type, so converting an outer record descends
 * into the nested ones. The readers fetch members through helpers that throw on a fault;
 * ParseGameLevelMeta catches this and hands back text, while code that calls get directly sees the
 * exception.
 */
#include "game/level/level_records_json.hpp"

#include <charconv>
#include <cmath>
#include <limits>

namespace pluxo {

namespace {

using nlohmann::json;

// Range and missing-member faults become a type_error too, so one catch of json::exception covers
// them along with the library's own errors.
[[noreturn]] void Fail(const std::string& what, const json& j) { throw json::type_error::create(302, what, &j); }

// The result refers into `j`, which must outlive it. Without the object check, find on a
// non-object would report the member as missing and hide the real fault.
const json& Member(const json& j, const char* name) {
  if (!j.is_object()) Fail("expected an object with \"" + std::string(name) + "\"", j);
  auto it = j.find(name);
  if (it == j.end()) Fail("missing \"" + std::string(name) + "\"", j);
  return *it;
}

int IntMember(const json& j, const char* name) {
  const json& v = Member(j, name);
  if (!v.is_number_integer()) Fail("\"" + std::string(name) + "\" is not an integer", j);
  // nlohmann stores parsed non-negative integers as unsigned, so the two kinds need separate range
  // checks. They come before get<int>, which would narrow silently: 3000000000 exceeds 2147483647
  // and is refused here.
  if (v.is_number_unsigned()) {
    if (v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max()))
      Fail("\"" + std::string(name) + "\" is out of range", j);
  } else {
    int64_t i = v.get<int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
      Fail("\"" + std::string(name) + "\" is out of range", j);
  }
  return v.get<int>();
}

std::string TextMember(const json& j, const char* name) {
  const json& v = Member(j, name);
  if (!v.is_string()) Fail("\"" + std::string(name) + "\" is not a text", j);
  return v.get<std::string>();
}

const json& ArrayMember(const json& j, const char* name) {
  const json& v = Member(j, name);
  if (!v.is_array()) Fail("\"" + std::string(name) + "\" is not an array", j);
  return v;
}

// Returns exactly `count` values or throws, so callers may index the result without checking.
std::vector<float> Floats(const json& j, const char* name, size_t count) {
  const json& v = ArrayMember(j, name);
  if (v.size() != count) Fail("\"" + std::string(name) + "\" needs " + std::to_string(count) + " numbers", j);
  std::vector<float> out;
  for (const json& n : v) {
    if (!n.is_number()) Fail("\"" + std::string(name) + "\" holds a non-number", j);
    float f = n.get<float>();
    // Checked after the conversion to float: 1e40 is finite as a double but not as a float.
    if (!std::isfinite(f)) Fail("\"" + std::string(name) + "\" holds a non-finite number", j);
    out.push_back(f);
  }
  return out;
}

json Numbers(std::initializer_list<float> values) {
  json a = json::array();
  for (float v : values) a.push_back(ShortestDecimal(v));
  return a;
}

}  // namespace

// Prints the float in its shortest form and reads that text as a double. 0.1f becomes "0.1" and
// then the double 0.1, where plain widening would be written as 0.10000000149011612. Infinities
// and NaN pass through unchanged.
double ShortestDecimal(float value) {
  if (!std::isfinite(value)) return value;
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  double result = value;
  if (ec == std::errc()) std::from_chars(buffer, end, result);
  return result == 0 ? 0.0 : result;  // no "-0.0" in files
}

void to_json(json& j, const LevelPieceMeta& v) { j = json{{"Name", v.Name}, {"DiffIndex", v.DiffIndex}}; }
void from_json(const json& j, LevelPieceMeta& v) {
  v.Name = TextMember(j, "Name");
  v.DiffIndex = IntMember(j, "DiffIndex");
}

void to_json(json& j, const LevelMeta& v) { j = json{{"Level", v.Level}, {"Pieces", v.Pieces}}; }
void from_json(const json& j, LevelMeta& v) {
  v.Level = IntMember(j, "Level");
  std::vector<LevelPieceMeta> pieces;
  // Entries gather in a local list, so a bad one leaves `v.Pieces` as it was, though `v.Level` has
  // already been replaced.
  for (const json& p : ArrayMember(j, "Pieces")) pieces.push_back(p.get<LevelPieceMeta>());
  v.Pieces = std::move(pieces);
}

void to_json(json& j, const LevelMetaFile& v) { j = json{{"Level", v.Level}, {"Pieces", v.Pieces}}; }
void from_json(const json& j, LevelMetaFile& v) {
  // Read first, because the error for a bad piece name quotes the level number.
  v.Level = IntMember(j, "Level");
  std::vector<std::string> pieces;
  for (const json& p : ArrayMember(j, "Pieces")) {
    if (!p.is_string()) Fail("\"Pieces\" of level " + std::to_string(v.Level) + " holds a non-text", j);
    pieces.push_back(p.get<std::string>());
  }
  v.Pieces = std::move(pieces);
}

void to_json(json& j, const GameLevelMeta& v) { j = json{{"Levels", v.Levels}}; }
void from_json(const json& j, GameLevelMeta& v) {
  std::vector<LevelMetaFile> levels;
  for (const json& l : ArrayMember(j, "Levels")) levels.push_back(l.get<LevelMetaFile>());
  v.Levels = std::move(levels);
}

// The order inside the arrays is part of the format and must match the indices used in from_json.
// Empty ParentName and MatName are written as well.
void to_json(json& j, const LevelPieceBlueprint& v) {
  j = json{{"Kind", v.Kind},
           {"Pos", Numbers({v.Pos.x, v.Pos.y, v.Pos.z})},
           {"Rot", Numbers({v.Rot.x, v.Rot.y, v.Rot.z, v.Rot.w})},
           {"Scale", Numbers({v.Scale.x, v.Scale.y, v.Scale.z})},
           {"ParentName", v.ParentName},
           {"MatName", v.MatName}};
}
void from_json(const json& j, LevelPieceBlueprint& v) {
  v.Kind = TextMember(j, "Kind");
  auto pos = Floats(j, "Pos", 3);
  auto rot = Floats(j, "Rot", 4);
  auto scale = Floats(j, "Scale", 3);
  v.Pos = {pos[0], pos[1], pos[2]};
  v.Rot = {rot[0], rot[1], rot[2], rot[3]};
  v.Scale = {scale[0], scale[1], scale[2]};
  // ParentName and MatName may be left out; the other members are required, even Scale, which has
  // a default in the struct. A present member of the wrong type still throws.
  v.ParentName = j.contains("ParentName") ? TextMember(j, "ParentName") : std::string();
  v.MatName = j.contains("MatName") ? TextMember(j, "MatName") : std::string();
}

std::optional<GameLevelMeta> ParseGameLevelMeta(std::string_view text, std::string& error) {
  // The final false turns parse exceptions off; bad text yields a discarded value instead.
  json data = json::parse(text.begin(), text.end(), nullptr, false);
  if (data.is_discarded()) {
    error = "not valid JSON";
    return std::nullopt;
  }
  try {
    return data.get<GameLevelMeta>();
  } catch (const json::exception& e) {
    error = JsonErrorText(e);
    return std::nullopt;
  }
}

std::string GameLevelMetaText(const GameLevelMeta& data) {
  std::string text = "{\"Levels\": [";
  // The separator goes before each entry, so no comma trails the last one. With no levels the text
  // is {"Levels": []} and a newline.
  for (size_t i = 0; i < data.Levels.size(); ++i) text += (i ? ",\n  " : "\n  ") + json(data.Levels[i]).dump();
  return text + (data.Levels.empty() ? "]}\n" : "\n]}\n");
}

std::string JsonErrorText(const nlohmann::json::exception& e) {
  std::string text = e.what();
  // Cuts through the first "] ", so "[json.exception.type_error.302] missing" becomes "missing".
  // Text without that prefix is returned whole.
  if (size_t end = text.find("] "); text.starts_with("[json.exception.") && end != std::string::npos)
    text.erase(0, end + 2);
  return text;
}

}  // namespace pluxo
