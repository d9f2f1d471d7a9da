#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pluxo {

// A link written into the game's source: constructible only from a constant expression.
struct LinkLiteral {
  const char* text;
  consteval LinkLiteral(const char* literal) : text(literal) {}  // NOLINT: implicit from a literal on purpose
};

// A link that the game's own code made: a literal of the source, or a mail link whose address
// was checked and whose subject and body were percent-encoded. Text from anywhere else cannot
// become one, so the link opener opens every AppLink it is given and nothing else.
class AppLink {
 public:
  AppLink(LinkLiteral literal) : _text(literal.text), _logText(literal.text) {}  // NOLINT: implicit

  // "mailto:" + address + "?subject=" + subject + "&body=" + body, the subject and body
  // percent-encoded. Nothing when the address is not a plain e-mail address.
  static std::optional<AppLink> MailTo(std::string_view address, std::string_view subject, std::string_view body);

  const std::string& text() const { return _text; }
  // What a log line may show: a mail link without its subject and body, which hold player text.
  const std::string& logText() const { return _logText; }

 private:
  AppLink(std::string text, std::string logText) : _text(std::move(text)), _logText(std::move(logText)) {}

  std::string _text;
  std::string _logText;
};

// Every byte outside the unreserved characters of RFC 3986 (letters, digits, "-._~") as %XX.
std::string PercentEncode(std::string_view text);
// A plain e-mail address: one "@" with a local part and a dotted domain of letters, digits and
// ".-_+" (the local part may also hold "%"), no spaces, no query or header characters.
bool IsPlainMailAddress(std::string_view address);

}  // namespace pluxo
