/*
 * Keeps named values in the order their keys were first set, and turns a value into text. Lookup
 * is a linear search by key.
 */
#include "game/shared/analytics_params.hpp"

#include <charconv>

namespace pluxo {

AnalyticsParams::AnalyticsParams(std::initializer_list<Entry> entries) {
  for (const auto& [key, value] : entries) Set(key, value);
}

void AnalyticsParams::Set(const std::string& key, AnalyticsValue value) {
  // An existing key keeps its place: with a=1, b=2, setting a to 3 gives a=3, b=2.
  for (auto& entry : _entries)
    if (entry.first == key) {
      entry.second = std::move(value);
      return;
    }
  _entries.emplace_back(key, std::move(value));
}

const AnalyticsValue* AnalyticsParams::Find(const std::string& key) const {
  // The result points into the list itself, so do not keep it across a Set.
  for (const auto& entry : _entries)
    if (entry.first == key) return &entry.second;
  return nullptr;
}

namespace {

template <class T>
std::string NumberText(T value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

std::string AnalyticsValueText(const AnalyticsValue& value) {
  struct Visitor {
    // An unset value and an empty string both give empty text.
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(const std::string& text) const { return text; }
    std::string operator()(bool flag) const { return flag ? "True" : "False"; }
    std::string operator()(int32_t number) const { return NumberText(number); }
    std::string operator()(int64_t number) const { return NumberText(number); }
    // Float keeps its own overload: 0.1f gives 0.1, while widened to double it would give
    // 0.10000000149011612.
    std::string operator()(float number) const { return NumberText(number); }
    std::string operator()(double number) const { return NumberText(number); }
  };
  return std::visit(Visitor{}, value);
}

}  // namespace pluxo
