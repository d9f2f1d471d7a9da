/*
 * Builds mail links from text supplied at run time: MailTo gives nothing for an address that fails
 * IsPlainMailAddress, then runs subject and body through PercentEncode, so a '&' or '#' in them
 * cannot end their field. The address is inserted unencoded and relies on that check alone.
 */
#include "game/platform/app_link.hpp"

#include <cctype>

namespace pluxo {

namespace {

bool IsUnreserved(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; }

bool IsAddressCharacter(unsigned char c, bool local) {
  return std::isalnum(c) || c == '.' || c == '-' || c == '_' || c == '+' || (local && c == '%');
}

}  // namespace

std::string PercentEncode(std::string_view text) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (char ch : text) {
    // isalnum is undefined for negative values other than EOF, and a negative char would index
    // outside Hex: byte 0xC3 has to give indices 12 and 3, hence "%C3".
    const auto c = static_cast<unsigned char>(ch);
    if (IsUnreserved(c)) {
      out += ch;
    } else {
      out += '%';
      out += Hex[c >> 4];
      out += Hex[c & 0x0F];
    }
  }
  return out;
}

bool IsPlainMailAddress(std::string_view address) {
  const size_t at = address.find('@');
  if (at == std::string_view::npos || at == 0 || address.find('@', at + 1) != std::string_view::npos) return false;
  const std::string_view local = address.substr(0, at);
  const std::string_view domain = address.substr(at + 1);
  const size_t dot = domain.find('.');
  if (domain.empty() || dot == 0 || dot == std::string_view::npos || domain.back() == '.') return false;
  for (char c : local)
    if (!IsAddressCharacter(static_cast<unsigned char>(c), true)) return false;
  for (char c : domain)
    if (!IsAddressCharacter(static_cast<unsigned char>(c), false) || c == '+' || c == '_') return false;
  return true;
}

std::optional<AppLink> AppLink::MailTo(std::string_view address, std::string_view subject, std::string_view body) {
  if (!IsPlainMailAddress(address)) return std::nullopt;
  std::string mailto = "mailto:" + std::string(address);
  // Copied before the query is appended, so the log text ends with the address.
  std::string logText = mailto;
  mailto += "?subject=" + PercentEncode(subject) + "&body=" + PercentEncode(body);
  return AppLink(std::move(mailto), std::move(logText));
}

}  // namespace pluxo
