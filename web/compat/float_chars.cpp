#include "float_chars.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace web_compat {

namespace {

float ReadBack(const char* text, float) { return std::strtof(text, nullptr); }
double ReadBack(const char* text, double) { return std::strtod(text, nullptr); }

// The value's decimal digits (no leading or trailing zeros) and the exponent of the first one.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

// Reads "%.Ne" output of a positive finite value: "d.ddde[+-]x".
Decimal SplitScientific(const char* text) {
  Decimal d;
  const char* p = text;
  for (; *p != 'e'; ++p)
    if (*p != '.') d.digits += *p;
  d.exponent = std::atoi(p + 1);
  return d;
}

std::string ScientificText(const Decimal& d) {
  std::string out(1, d.digits[0]);
  if (d.digits.size() > 1) out += '.' + d.digits.substr(1);
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "e%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
  return out + exponent;
}

// An integer too long for its shortest digits is written exactly, as printf's "%.0f" does.
std::string FixedText(const Decimal& d, double value) {
  const int count = static_cast<int>(d.digits.size());
  if (d.exponent < 0) return "0." + std::string(static_cast<size_t>(-d.exponent - 1), '0') + d.digits;
  if (d.exponent + 1 > count) {
    char text[400];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
  }
  if (d.exponent + 1 == count) return d.digits;
  return d.digits.substr(0, static_cast<size_t>(d.exponent + 1)) + '.' +
         d.digits.substr(static_cast<size_t>(d.exponent + 1));
}

// Moves the last digit one step up or down (carrying), keeping the count of digits.
Decimal Neighbour(Decimal d, int step) {
  int i = static_cast<int>(d.digits.size()) - 1;
  if (step > 0) {
    for (; i >= 0 && d.digits[static_cast<size_t>(i)] == '9'; --i) d.digits[static_cast<size_t>(i)] = '0';
    if (i < 0) {
      d.digits.insert(d.digits.begin(), '1');
      d.digits.pop_back();
      ++d.exponent;
    } else {
      ++d.digits[static_cast<size_t>(i)];
    }
  } else {
    for (; i >= 0 && d.digits[static_cast<size_t>(i)] == '0'; --i) d.digits[static_cast<size_t>(i)] = '9';
    if (i >= 0) --d.digits[static_cast<size_t>(i)];
    if (d.digits[0] == '0') {  // 10..0 went down to 099..9: one digit fewer at the front
      d.digits.erase(d.digits.begin());
      d.digits += '9';
      --d.exponent;
    }
  }
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

template <class T>
bool ReadsBackAs(const Decimal& d, T value) {
  if (d.digits.empty() || d.digits[0] == '0') return false;
  return ReadBack(ScientificText(d).c_str(), T{}) == value;
}

// The shortest digits that read back as `value` (positive, finite); of several, the nearest.
template <class T>
Decimal Shortest(T value) {
  constexpr int MaxDigits = std::numeric_limits<T>::max_digits10;
  char text[64];
  for (int count = 1; count < MaxDigits; ++count) {
    std::snprintf(text, sizeof text, "%.*e", count - 1, static_cast<double>(value));
    Decimal nearest = SplitScientific(text);
    if (ReadBack(text, T{}) == value) return nearest;
    // Next to a power of two the gap below is half the gap above: a neighbour of the nearest
    // may read back when the nearest does not.
    for (int step : {1, -1}) {
      Decimal other = Neighbour(nearest, step);
      if (other.digits.size() <= static_cast<size_t>(count) && ReadsBackAs(other, value)) return other;
    }
  }
  std::snprintf(text, sizeof text, "%.*e", MaxDigits - 1, static_cast<double>(value));
  Decimal d = SplitScientific(text);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

template <class T>
std::to_chars_result ToChars(char* first, char* last, T value) {
  std::string text;
  if (std::isnan(value)) {
    text = std::signbit(value) ? "-nan" : "nan";
  } else if (std::isinf(value)) {
    text = value < 0 ? "-inf" : "inf";
  } else if (value == 0) {
    text = std::signbit(value) ? "-0" : "0";
  } else {
    const Decimal d = Shortest(std::fabs(value));
    const std::string fixed = FixedText(d, static_cast<double>(std::fabs(value)));
    const std::string scientific = ScientificText(d);
    text = (value < 0 ? "-" : "") + (scientific.size() < fixed.size() ? scientific : fixed);
  }
  if (last - first < static_cast<std::ptrdiff_t>(text.size())) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

bool StartsWithWord(const char* p, const char* last, const char* word) {
  const size_t n = std::strlen(word);
  if (static_cast<size_t>(last - p) < n) return false;
  for (size_t i = 0; i < n; ++i)
    if ((p[i] | 0x20) != word[i]) return false;
  return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Where the longest number of the standard's general form starting at `first` ends; `first` when
// there is none. An optional '-', then digits with at most one point, then an optional exponent;
// or "inf", "infinity", "nan", "nan(chars)".
const char* NumberEnd(const char* first, const char* last) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  if (StartsWithWord(p, last, "infinity")) return p + 8;
  if (StartsWithWord(p, last, "inf")) return p + 3;
  if (StartsWithWord(p, last, "nan")) {
    p += 3;
    const char* q = p;
    if (q != last && *q == '(') {
      for (++q; q != last && (IsDigit(*q) || std::isalpha(static_cast<unsigned char>(*q)) || *q == '_'); ++q) {
      }
      if (q != last && *q == ')') return q + 1;
    }
    return p;
  }
  const char* digitsStart = p;
  int digits = 0;
  for (; p != last && IsDigit(*p); ++p) ++digits;
  if (p != last && *p == '.')
    for (++p; p != last && IsDigit(*p); ++p) ++digits;
  if (digits == 0) return first;
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    if (q != last && IsDigit(*q)) {
      for (; q != last && IsDigit(*q); ++q) {
      }
      p = q;
    }
  }
  (void)digitsStart;
  return p;
}

template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
  const char* end = NumberEnd(first, last);
  if (end == first) return {first, std::errc::invalid_argument};
  const std::string text(first, end);
  errno = 0;
  const T read = ReadBack(text.c_str(), T{});
  // Too large, or so small that it reads as zero.
  if (errno == ERANGE && (std::isinf(read) || read == 0)) return {end, std::errc::result_out_of_range};
  value = read;
  return {end, std::errc()};
}

}  // namespace

std::to_chars_result FloatToChars(char* first, char* last, float value) { return ToChars(first, last, value); }
std::to_chars_result FloatToChars(char* first, char* last, double value) { return ToChars(first, last, value); }
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
  return FromChars(first, last, value);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
  return FromChars(first, last, value);
}

}  // namespace web_compat
