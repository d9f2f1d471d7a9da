/*
 * Turns a piece's parameter text into a LevelPiece template: its JSON node, its formatted text and
 * its asset path. Author reads members through Reader, which fills in defaults and names the
 * faulty member, and gathers the bits of rings, blocks and patterns in one list, in that order.
 * "BitKinds" and "Children" are read before these, because ReadCommon checks against both.
 * AuthorPiece is the entry point and turns parameter and JSON errors into text; nothing is written
 * to disk here.
 */
#include "game/level/piece_author.hpp"

#include <set>
#include <stdexcept>
#include <vector>

#include "game/level/circle_piece_creator.hpp"
#include "game/level/cube_piece_creator.hpp"
#include "game/level/difficulty.hpp"
#include "game/level/level_piece_blueprint.hpp"
#include "game/level/level_piece_creator.hpp"
#include "game/level/level_records_json.hpp"
#include "game/level/piece_layouts.hpp"

namespace pluxo {

namespace {

using nlohmann::json;

// Holds for the whole piece in Append. The layout loops also test it per entry before laying out,
// so an oversized request is refused before its bits are built.
constexpr size_t MaxBitsPerPiece = 5000;

// A type of its own, so AuthorPiece can catch parameter faults without also catching unrelated
// runtime errors.
struct ParameterError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads optional members of one parameter object, naming the faulty member on error.
class Reader {
 public:
  // Keeps a reference to `object`, which must outlive the reader. The check here lets the other
  // methods look members up without testing for an object again.
  Reader(const json& object, std::string where) : _j(object), _where(std::move(where)) {
    if (!_j.is_object()) throw ParameterError(_where + " is not an object");
  }

  // The fallback stands in for an absent member; one that is present but faulty throws.
  float Float(const char* name, float fallback) const {
    const json* v = Find(name);
    if (!v) return fallback;
    auto f = FiniteFloat(*v);
    if (!f) Fail(name, "a number");
    return *f;
  }
  int Int(const char* name, int fallback) const {
    const json* v = Find(name);
    if (!v) return fallback;
    // Both limits are inclusive, and 1000001 gets the same message as a text would. A number
    // written as 2.0 is a float in nlohmann and is refused.
    if (!v->is_number_integer() || v->get<int64_t>() < -1000000 || v->get<int64_t>() > 1000000)
      Fail(name, "an integer");
    return v->get<int>();
  }
  bool Bool(const char* name, bool fallback) const {
    const json* v = Find(name);
    if (!v) return fallback;
    if (!v->is_boolean()) Fail(name, "true or false");
    return v->get<bool>();
  }
  std::string Text(const char* name, const std::string& fallback) const {
    const json* v = Find(name);
    if (!v) return fallback;
    if (!v->is_string()) Fail(name, "a text");
    return v->get<std::string>();
  }
  // The fallback also sets the required length: {0, 0} for "Pitch" demands exactly two numbers.
  std::vector<float> Floats(const char* name, std::vector<float> fallback) const {
    const json* v = Find(name);
    if (!v) return fallback;
    if (!v->is_array() || v->size() != fallback.size()) Fail(name, std::to_string(fallback.size()) + " numbers");
    std::vector<float> out;
    for (const json& n : *v) {
      auto f = FiniteFloat(n);
      if (!f) Fail(name, std::to_string(fallback.size()) + " numbers");
      out.push_back(*f);
    }
    return out;
  }
  engine::Vector3 Vector(const char* name, engine::Vector3 fallback) const {
    auto f = Floats(name, {fallback.x, fallback.y, fallback.z});
    return {f[0], f[1], f[2]};
  }
  // An absent member and an empty array both give an empty list.
  std::vector<std::string> Texts(const char* name) const {
    const json* v = Find(name);
    std::vector<std::string> out;
    if (!v) return out;
    if (!v->is_array()) Fail(name, "an array of texts");
    for (const json& t : *v) {
      if (!t.is_string()) Fail(name, "an array of texts");
      out.push_back(t.get<std::string>());
    }
    return out;
  }
  // Null when the member is absent, so callers can skip the whole section. Otherwise the pointer
  // leads into the parameter object.
  const json* Array(const char* name) const {
    const json* v = Find(name);
    if (v && !v->is_array()) Fail(name, "an array");
    return v;
  }
  // For reader "Rings[2]", member "Radius" and "a number" the message is: Rings[2]: "Radius" must
  // be a number.
  [[noreturn]] void Fail(const char* name, const std::string& expected) const {
    throw ParameterError(_where + ": \"" + name + "\" must be " + expected);
  }
  const std::string& where() const { return _where; }

 private:
  // A null pointer means absent. A member holding JSON null is found, and is left to the caller's
  // type check.
  const json* Find(const char* name) const {
    auto it = _j.find(name);
    return it == _j.end() ? nullptr : &*it;
  }
  const json& _j;
  std::string _where;
};

// A name for a file or an object: no path separators, no "." or "..", printable.
bool IsPlainName(const std::string& name) {
  // The length limit counts bytes, so a name with multi-byte characters reaches it sooner.
  if (name.empty() || name == "." || name == ".." || name.size() > 100) return false;
  for (char c : name)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  return true;
}

// Splits at '/' and requires each part to be a plain name, so "a/../b", "/a" and "a//b" are
// refused. The empty text is accepted and stands for no folder.
bool IsSafeFolder(const std::string& folder) {
  if (folder.empty()) return true;
  size_t start = 0;
  // The <= lets an empty last part be seen: for "a/" the second pass starts at 2, the size of the
  // text, and finds an empty name.
  while (start <= folder.size()) {
    size_t end = folder.find('/', start);
    if (end == std::string::npos) end = folder.size();
    if (!IsPlainName(folder.substr(start, end - start))) return false;
    start = end + 1;
  }
  return true;
}

// What the bits of one ring, block or pattern have in common.
struct Common {
  std::string kind, matName, parentName;
};

Common ReadCommon(const Reader& r, const std::vector<std::string>& kinds, const std::set<std::string>& children) {
  Common c;
  // The kind is chosen by position. An empty "BitKinds" admits no index, not even the default 0,
  // so a layout entry needs at least one kind.
  int index = r.Int("SelectedBitIndex", 0);
  if (index < 0 || static_cast<size_t>(index) >= kinds.size())
    r.Fail("SelectedBitIndex", "an index into \"BitKinds\" (0-" + std::to_string(kinds.size()) + ")");
  c.kind = kinds[static_cast<size_t>(index)];
  c.matName = r.Text("MatName", "");
  c.parentName = r.Text("ParentName", "");
  // Caught here, an unknown parent stops the authoring; at run time LevelPiece::Generate would
  // just warn and use the piece root.
  if (!c.parentName.empty() && !children.count(c.parentName))
    r.Fail("ParentName", "the name of an entry of \"Children\"");
  return c;
}

// Completes the laid-out bits with the entry's material and parent, then moves them into the
// piece's list. The limit applies to the running total: 3000 bits followed by 2500 fails on the
// second entry, which `where` names.
void Append(std::vector<LevelPieceBlueprint>& all, std::vector<LevelPieceBlueprint> bits, const Common& c,
            const std::string& where) {
  for (auto& b : bits) {
    b.MatName = c.matName;
    b.ParentName = c.parentName;
    all.push_back(std::move(b));
  }
  if (all.size() > MaxBitsPerPiece)
    throw ParameterError(where + " makes more than " + std::to_string(MaxBitsPerPiece) + " bits");
}

// One blueprint per line, so that a change to a piece shows as a readable diff.
std::string TemplateText(const json& node) {
  // Expects a node as Author builds it: the first component holds "Blueprints" and at least one
  // other member, since the text before the list ends in a comma.
  const json& component = node["components"][0];
  std::string text = "{\n \"name\": " + node["name"].dump() + ",\n \"components\": [\n  {";
  bool first = true;
  for (auto it = component.begin(); it != component.end(); ++it) {
    // Held back so that the long list comes last. The other members follow the key order of
    // nlohmann's json, which is sorted.
    if (it.key() == "Blueprints") continue;
    text += (first ? "" : ", ") + json(it.key()).dump() + ": " + it.value().dump();
    first = false;
  }
  text += ", \"Blueprints\": [";
  const json& bits = component["Blueprints"];
  for (size_t i = 0; i < bits.size(); ++i) text += (i ? ",\n   " : "\n   ") + bits[i].dump();
  // An empty list closes on the line it was opened on.
  text += bits.empty() ? "]}\n ]" : "\n  ]}\n ]";
  if (node.contains("children")) {
    text += ",\n \"children\": [";
    const json& children = node["children"];
    for (size_t i = 0; i < children.size(); ++i) text += (i ? ",\n  " : "\n  ") + children[i].dump();
    text += "\n ]";
  }
  return text + "\n}\n";
}

// Stops at the first fault by throwing, so a partly built piece is not returned. Defaults for
// rings and blocks come from the creator objects themselves.
AuthoredPiece Author(const json& params) {
  Reader top(params, "the parameter file");
  LevelPieceCreator piece;
  piece.PrefabName = top.Text("PrefabName", "");
  // Also catches a missing "PrefabName", because its empty fallback is not a plain name.
  if (!IsPlainName(piece.PrefabName)) top.Fail("PrefabName", "a plain name");
  const std::string difficultyName = top.Text("PieceDifficulty", "Easy");
  auto difficulty = DifficultyFromName(difficultyName);
  if (!difficulty) top.Fail("PieceDifficulty", "one of Easy, Medium, Hard, Extra, Bonus");
  piece.PieceDifficulty = *difficulty;
  piece.Length = top.Float("Length", 0);
  piece.IsTrigger = top.Bool("IsTrigger", false);
  piece.TriggerDistance = top.Float("TriggerDistance", 0);
  if (!(piece.Length >= 0)) top.Fail("Length", "a number of 0 or more");
  // The default folder follows the difficulty. An explicit empty text is different: it leaves the
  // piece without a folder.
  const std::string folder = top.Text("Folder", "LevelPieces/" + std::string(DifficultyName(piece.PieceDifficulty)));
  if (!IsSafeFolder(folder)) top.Fail("Folder", "a folder inside the assets");

  const std::vector<std::string> kinds = top.Texts("BitKinds");
  for (const auto& k : kinds)
    if (!IsPlainName(k)) top.Fail("BitKinds", "plain names");

  json childNodes = json::array();
  std::set<std::string> childNames;
  if (const json* children = top.Array("Children")) {
    for (size_t i = 0; i < children->size(); ++i) {
      Reader c((*children)[i], "Children[" + std::to_string(i) + "]");
      std::string name = c.Text("Name", "");
      // insert reports false for a name already present. Names must be unique because blueprints
      // refer to their parent by name.
      if (!IsPlainName(name) || !childNames.insert(name).second) c.Fail("Name", "a plain name used once");
      engine::Vector3 p = c.Vector("Position", {0, 0, 0});
      childNodes.push_back(
          json{{"name", name}, {"position", {ShortestDecimal(p.x), ShortestDecimal(p.y), ShortestDecimal(p.z)}}});
    }
  }

  std::vector<LevelPieceBlueprint> bits;
  if (const json* rings = top.Array("Rings")) {
    for (size_t i = 0; i < rings->size(); ++i) {
      Reader r((*rings)[i], "Rings[" + std::to_string(i) + "]");
      CirclePieceCreator ring;
      ring.Radius = r.Float("Radius", ring.Radius);
      ring.Angle = r.Float("Angle", ring.Angle);
      ring.RotateBits = r.Bool("RotateBits", ring.RotateBits);
      ring.Offsets = r.Vector("Offsets", ring.Offsets);
      ring.Scales = r.Vector("Scales", ring.Scales);
      const int count = r.Int("Count", 0);
      const float startAngle = r.Float("StartAngle", 0);
      if (count < 0 || static_cast<size_t>(count) > MaxBitsPerPiece) r.Fail("Count", "0 (a full turn) or more");
      // With a count of 0 the number of bits follows from the angle: 0.05 degrees would mean 7200
      // bits and is refused, while 0.1 means 3600 and passes. A radius or angle of 0 or less skips
      // this test.
      if (ring.Radius > 0 && ring.Angle > 0 && count == 0 && 360.0 / ring.Angle > MaxBitsPerPiece)
        r.Fail("Angle", "large enough for a ring of at most " + std::to_string(MaxBitsPerPiece) + " bits");
      Common c = ReadCommon(r, kinds, childNames);
      Append(bits, LayOutRing(ring, count, startAngle, c.kind), c, r.where());
    }
  }
  if (const json* blocks = top.Array("Blocks")) {
    for (size_t i = 0; i < blocks->size(); ++i) {
      Reader r((*blocks)[i], "Blocks[" + std::to_string(i) + "]");
      CubePieceCreator block;
      auto dims = r.Floats("Dimensions", {1, 1, 1});
      for (size_t a = 0; a < block.Dimensions.size(); ++a) {
        // The range test comes first, so the cast to int cannot overflow. The round trip then
        // finds fractions: 2.5 becomes 2, which differs from 2.5.
        if (dims[a] < 1 || dims[a] > 100 || dims[a] != static_cast<float>(static_cast<int>(dims[a])))
          r.Fail("Dimensions", "3 whole numbers from 1 to 100");
        block.Dimensions[a] = static_cast<int>(dims[a]);
      }
      // The product is at most 100 * 100 * 100 = 1000000, which fits an int. A block of 20 by 20
      // by 20 makes 8000 bits and is refused.
      if (static_cast<size_t>(block.Dimensions[0] * block.Dimensions[1] * block.Dimensions[2]) > MaxBitsPerPiece)
        r.Fail("Dimensions", "at most " + std::to_string(MaxBitsPerPiece) + " bits");
      block.Offsets = r.Vector("Offsets", block.Offsets);
      block.Scales = r.Vector("Scales", block.Scales);
      Common c = ReadCommon(r, kinds, childNames);
      Append(bits, LayOutBlock(block, c.kind), c, r.where());
    }
  }
  if (const json* patterns = top.Array("Patterns")) {
    for (size_t i = 0; i < patterns->size(); ++i) {
      Reader r((*patterns)[i], "Patterns[" + std::to_string(i) + "]");
      auto rows = r.Texts("Rows");
      auto pitch = r.Floats("Pitch", {0, 0});
      engine::Vector3 offsets = r.Vector("Offsets", {0, 0, 0});
      engine::Vector3 scales = r.Vector("Scales", {1, 1, 1});
      Common c = ReadCommon(r, kinds, childNames);
      size_t cells = 0;
      // Counts the characters of the rows, whether or not a character yields a bit: 60 rows of 90
      // make 5400 cells and are refused.
      for (const auto& row : rows) cells += row.size();
      if (cells > MaxBitsPerPiece) r.Fail("Rows", "at most " + std::to_string(MaxBitsPerPiece) + " cells");
      Append(bits, LayOutPattern(rows, pitch[0], pitch[1], offsets, scales, c.kind), c, r.where());
    }
  }

  // Derived from the finished list rather than read as a parameter, so the count agrees with the
  // blueprints of all three layouts.
  int gemCount = 0;
  for (const auto& b : bits)
    if (b.Kind == GemBitKind) ++gemCount;

  // The member names must match the fields that RegisterLevelPiece registers. The blueprints are
  // converted by their to_json.
  json component = {{"type", "LevelPiece"},         {"Length", ShortestDecimal(piece.Length)},
                    {"IsTrigger", piece.IsTrigger}, {"TriggerDistance", ShortestDecimal(piece.TriggerDistance)},
                    {"GemCount", gemCount},         {"Blueprints", bits}};
  // json::array keeps the single component inside a list, where TemplateText reads it as element
  // 0.
  json node = {{"name", piece.PrefabName}, {"components", json::array({component})}};
  if (!childNodes.empty()) node["children"] = childNodes;

  AuthoredPiece result;
  result.AssetPath = folder.empty() ? piece.PrefabName : folder + "/" + piece.PrefabName;
  // Has to come before the move below, which empties `node`.
  result.Text = TemplateText(node);
  result.Template = std::move(node);
  return result;
}

}  // namespace

// `error` is set only on failure. Valid JSON that is not an object, such as [], gets past the
// parser and is refused by the first Reader.
std::optional<AuthoredPiece> AuthorPiece(std::string_view parameterText, std::string& error) {
  json params = json::parse(parameterText.begin(), parameterText.end(), nullptr, false);
  if (params.is_discarded()) {
    error = "the parameter file is not valid JSON";
    return std::nullopt;
  }
  try {
    return Author(params);
  } catch (const ParameterError& e) {
    error = e.what();
  } catch (const json::exception& e) {
    error = JsonErrorText(e);
  }
  return std::nullopt;
}

}  // namespace pluxo
