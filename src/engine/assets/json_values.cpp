/*
 * Converts vectors, rotations and colours to and from JSON for nlohmann's conversions. The readers
 * check the shape first and throw type_error 302 on a mismatch, which ReadJsonValue catches and
 * returns as its error text.
 */
#include "engine/assets/json_values.hpp"

#include <cstdint>
#include <stdexcept>

namespace engine {

namespace {

// Runs before the j[i] reads below, because nlohmann's const operator[] does not check the index.
// Both counts are inclusive, so 3 and 4 accept a colour with or without alpha.
void ExpectNumbers(const nlohmann::json& j, size_t minCount, size_t maxCount, const char* what) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
    throw nlohmann::json::type_error::create(302, std::string("expected ") + what, &j);
  for (const auto& v : j)
    if (!v.is_number()) throw nlohmann::json::type_error::create(302, std::string("expected numbers in ") + what, &j);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

void to_json(nlohmann::json& j, const Vector2& v) { j = nlohmann::json::array({v.x, v.y}); }
void from_json(const nlohmann::json& j, Vector2& v) {
  ExpectNumbers(j, 2, 2, "[x, y]");
  v = {j[0].get<float>(), j[1].get<float>()};
}

void to_json(nlohmann::json& j, const Vector3& v) { j = nlohmann::json::array({v.x, v.y, v.z}); }
void from_json(const nlohmann::json& j, Vector3& v) {
  ExpectNumbers(j, 3, 3, "[x, y, z]");
  v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

void to_json(nlohmann::json& j, const Quaternion& q) { to_json(j, q.eulerAngles()); }
// Rotations borrow the Vector3 reader, so a wrong shape is reported as "[x, y, z]".
void from_json(const nlohmann::json& j, Quaternion& q) {
  Vector3 e;
  from_json(j, e);
  q = Quaternion::Euler(e);
}

void to_json(nlohmann::json& j, const Color& c) { j = nlohmann::json::array({c.r, c.g, c.b, c.a}); }
void from_json(const nlohmann::json& j, Color& c) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      uint8_t bytes[4] = {0, 0, 0, 255};
      bool ok = true;
      // Each step takes the two digits after i, past the '#': "#FF8000" gives FF = 255, 80 = 8 *
      // 16 + 0 = 128 and 00 = 0, while alpha keeps its preset 255.
      for (size_t i = 0; i + 1 < s.size(); i += 2) {
        int hi = HexDigit(s[i + 1]), lo = i + 2 < s.size() ? HexDigit(s[i + 2]) : -1;
        if (hi < 0 || lo < 0)
          ok = false;
        else
          bytes[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
      }
      if (ok) {
        c = Color32(bytes[0], bytes[1], bytes[2], bytes[3]).ToColor();
        return;
      }
    }
    throw nlohmann::json::type_error::create(302, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"", &j);
  }
  ExpectNumbers(j, 3, 4, "[r, g, b, a]");
  c = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
}

}  // namespace engine
