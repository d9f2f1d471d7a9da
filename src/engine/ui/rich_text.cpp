/*
 * Turns label markup into a flat list of text and sprite elements, each carrying the size in force
 * where it stands. One pass cuts the input at '<' and '>' and offers each tag body to the sprite
 * parser, then to the size parser, then to the check for a closing size tag. A body that none of
 * them accepts goes back into the text as written. The helpers refuse malformed input as a whole,
 * so one bad attribute turns its entire tag into text.
 */
#include "engine/ui/rich_text.hpp"

#include <charconv>

namespace engine {

namespace {

// An `absolute` of 0 means that no pixel size is set and `scale` counts.
struct SizeState {
  float scale = 1;
  float absolute = 0;
};

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<int> ParseIndex(std::string_view s) {
  // Six characters cannot overflow an int. The check below needs the whole string consumed, so
  // "12a" fails, and it refuses negatives because -1 marks an unset index.
  if (s.empty() || s.size() > 6) return std::nullopt;
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v < 0) return std::nullopt;
  return v;
}

std::optional<float> ParseNumber(std::string_view s) {
  if (s.empty() || s.size() > 12) return std::nullopt;
  float v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // Written as !(v > 0) so that NaN, which from_chars can parse, is refused too; the upper limit
  // also stops infinity.
  if (ec != std::errc() || end != s.data() + s.size() || !(v > 0) || v > 10000) return std::nullopt;
  return v;
}

// Splits "a=b c="d e" f=g" into key/value pairs; false on anything else.
bool SplitAttributes(std::string_view s, std::vector<std::pair<std::string_view, std::string_view>>& out) {
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && IsSpace(s[i])) ++i;
    if (i == s.size()) break;
    size_t keyStart = i;
    while (i < s.size() && s[i] != '=' && !IsSpace(s[i])) ++i;
    // A key must be non-empty and touch its '=': "tint =1" fails.
    if (i == s.size() || s[i] != '=' || i == keyStart) return false;
    std::string_view key = s.substr(keyStart, i - keyStart);
    ++i;
    std::string_view value;
    if (i < s.size() && s[i] == '"') {
      size_t close = s.find('"', i + 1);
      if (close == std::string_view::npos) return false;
      value = s.substr(i + 1, close - i - 1);
      i = close + 1;
      // A closing quote must end the attribute, so name="a"tint=1 is refused.
      if (i < s.size() && !IsSpace(s[i])) return false;
    } else {
      size_t valueStart = i;
      while (i < s.size() && !IsSpace(s[i])) ++i;
      value = s.substr(valueStart, i - valueStart);
      // An empty value passes only when quoted.
      if (value.empty() || value.find('"') != std::string_view::npos) return false;
    }
    out.emplace_back(key, value);
  }
  return true;
}

// "sprite=0 tint=FFFFFF" or "sprite name="gem" tint=FFFFFF".
std::optional<RichTextElement> ParseSprite(std::string_view body) {
  constexpr std::string_view Word = "sprite";
  if (!body.starts_with(Word)) return std::nullopt;
  std::string_view rest = body.substr(Word.size());
  RichTextElement e;
  e.kind = RichTextElement::Kind::Sprite;
  std::vector<std::pair<std::string_view, std::string_view>> attrs;
  if (rest.starts_with('=')) {
    // "=N" then attributes; rewrite as an attribute list with an index key.
    size_t end = 1;
    while (end < rest.size() && !IsSpace(rest[end])) ++end;
    // For "=12 tint=1" `end` is 3: the index is 12 and " tint=1" remains for the attribute split.
    auto index = ParseIndex(rest.substr(1, end - 1));
    if (!index) return std::nullopt;
    e.spriteIndex = *index;
    rest = rest.substr(end);
    if (!rest.empty() && !IsSpace(rest[0])) return std::nullopt;
  } else if (rest.empty() || !IsSpace(rest[0])) {
    return std::nullopt;
  }
  if (!SplitAttributes(rest, attrs)) return std::nullopt;
  bool seenName = false, seenColor = false;
  for (auto [key, value] : attrs) {
    // A name is accepted only without an index. A repeated or unknown key falls through to the
    // last branch and refuses the tag.
    if (key == "name" && e.spriteIndex < 0 && !seenName) {
      if (value.empty()) return std::nullopt;
      e.spriteName = std::string(value);
      seenName = true;
    } else if ((key == "tint" || key == "color") && !seenColor) {
      seenColor = true;
      // One digit is never a valid colour length, so these two values cannot be mistaken for one.
      if (key == "tint" && (value == "1" || value == "0")) {
        e.tintWithLabel = value == "1";
        continue;
      }
      auto c = ParseHexColor(value);
      if (!c) return std::nullopt;
      e.spriteColor = c;
    } else {
      return std::nullopt;
    }
  }
  if (e.spriteIndex < 0 && !seenName) return std::nullopt;
  return e;
}

std::optional<SizeState> ParseSize(std::string_view body, const SizeState& base) {
  constexpr std::string_view Prefix = "size=";
  if (!body.starts_with(Prefix)) return std::nullopt;
  std::string_view v = body.substr(Prefix.size());
  SizeState s;
  if (v.ends_with('%')) {
    auto percent = ParseNumber(v.substr(0, v.size() - 1));
    if (!percent) return std::nullopt;
    // Relative to the size in force, like nested sizes read.
    s.scale = base.scale * *percent / 100.0f;
    // Inside size=40, 50% gives 20 pixels; inside 150% it gives a scale of 0.75 and leaves this at
    // 0.
    s.absolute = base.absolute > 0 ? base.absolute * *percent / 100.0f : 0;
  } else {
    if (v.ends_with("px")) v.remove_suffix(2);
    auto px = ParseNumber(v);
    if (!px) return std::nullopt;
    s.absolute = *px;
  }
  return s;
}

}  // namespace

std::optional<Color> ParseHexColor(std::string_view hex) {
  if (hex.starts_with('#')) hex.remove_prefix(1);
  if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
  // Alpha starts opaque for the six-digit form: "FF8000" gives 255, 128, 0, 255.
  uint8_t bytes[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < hex.size(); i += 2) {
    int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
  }
  return Color32(bytes[0], bytes[1], bytes[2], bytes[3]).ToColor();
}

std::vector<RichTextElement> ParseRichText(std::string_view text, std::vector<std::string>* unknownTags) {
  std::vector<RichTextElement> out;
  // The bottom entry is the default size and is never popped, so back() is valid throughout.
  std::vector<SizeState> sizes{SizeState{}};
  auto appendText = [&](std::string_view s) {
    if (s.empty()) return;
    const SizeState& size = sizes.back();
    // Joins text of equal size, so a refused tag or a stray '<' does not split a run.
    if (!out.empty() && out.back().kind == RichTextElement::Kind::Text && out.back().sizeScale == size.scale &&
        out.back().absoluteSize == size.absolute) {
      out.back().text += s;
      return;
    }
    RichTextElement e;
    e.text = std::string(s);
    e.sizeScale = size.scale;
    e.absoluteSize = size.absolute;
    out.push_back(std::move(e));
  };

  size_t i = 0;
  while (i < text.size()) {
    size_t open = text.find('<', i);
    if (open == std::string_view::npos) {
      appendText(text.substr(i));
      break;
    }
    appendText(text.substr(i, open - i));
    // The tag ends at the first '>' with no '<' before it; otherwise this '<' is text.
    size_t close = text.find_first_of("<>", open + 1);
    // In "a < b <size=40>" the second '<' comes before any '>', so "< b " becomes text and the
    // scan resumes at the real tag.
    if (close == std::string_view::npos || text[close] == '<') {
      appendText(text.substr(open, (close == std::string_view::npos ? text.size() : close) - open));
      i = close == std::string_view::npos ? text.size() : close;
      continue;
    }
    std::string_view body = text.substr(open + 1, close - open - 1);
    std::string_view whole = text.substr(open, close - open + 1);
    i = close + 1;
    if (auto sprite = ParseSprite(body)) {
      sprite->sizeScale = sizes.back().scale;
      sprite->absoluteSize = sizes.back().absolute;
      out.push_back(std::move(*sprite));
    } else if (auto size = ParseSize(body, sizes.back())) {
      // An opening tag that is never closed stays in force to the end of the text.
      sizes.push_back(*size);
    } else if (body == "/size" && sizes.size() > 1) {
      sizes.pop_back();
    } else {
      // A "/size" with nothing open also lands here, so it is shown and reported like an unknown
      // tag.
      appendText(whole);
      if (unknownTags) unknownTags->emplace_back(whole);
    }
  }
  return out;
}

}  // namespace engine
