// Floating-point to_chars/from_chars as the standard defines them (plain form: the shortest text
// that reads back as the same value, in fixed or scientific notation, whichever is shorter), for a
// C++ library that lacks them.
#pragma once

#include <charconv>

namespace web_compat {

std::to_chars_result FloatToChars(char* first, char* last, float value);
std::to_chars_result FloatToChars(char* first, char* last, double value);
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value);
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value);

}  // namespace web_compat
