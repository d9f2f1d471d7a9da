/*
 * Splits a query string at each '&' and turns the parts into flags and values. Splitting comes
 * before decoding, so an encoded '&' or '=' stays inside its key or value.
 */
#include "engine/platform/query_flags.hpp"

namespace engine {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A '%' not followed by two hex digits stays as it is.
std::string Decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
      // "%2F" gives 2 * 16 + 15 = 47, a slash; the two digits are then skipped.
      out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::vector<std::string> QueryFlags(std::string_view query) {
  if (!query.empty() && query.front() == '?') query.remove_prefix(1);
  std::vector<std::string> flags;
  while (!query.empty()) {
    const size_t end = query.find('&');
    const std::string_view part = query.substr(0, end);
    query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
    if (part.empty()) continue;
    const size_t equals = part.find('=');
    // Without '=' the position is npos and the whole part is the key. "a=" still adds an empty
    // value, and "a=b=c" gives "b=c".
    flags.push_back("--" + Decode(part.substr(0, equals)));
    if (equals != std::string_view::npos) flags.push_back(Decode(part.substr(equals + 1)));
  }
  return flags;
}

}  // namespace engine
