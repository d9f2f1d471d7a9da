#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace pluxo {

// A parameter value of an analytics event. std::monostate is an absent value; bool is a
// value that the typed back-end does not take.
using AnalyticsValue = std::variant<std::monostate, std::string, int32_t, int64_t, float, double, bool>;

// Event parameters by key, in insertion order; setting a key again replaces its value in place.
class AnalyticsParams {
 public:
  using Entry = std::pair<std::string, AnalyticsValue>;

  AnalyticsParams() = default;
  AnalyticsParams(std::initializer_list<Entry> entries);

  void Set(const std::string& key, AnalyticsValue value);
  const AnalyticsValue* Find(const std::string& key) const;
  size_t size() const { return _entries.size(); }
  bool empty() const { return _entries.empty(); }
  auto begin() const { return _entries.begin(); }
  auto end() const { return _entries.end(); }
  bool operator==(const AnalyticsParams&) const = default;

 private:
  std::vector<Entry> _entries;
};

// Text of a value as the log lines show it: numbers in shortest form, booleans as "True" or
// "False", an absent value as empty text.
std::string AnalyticsValueText(const AnalyticsValue& value);

}  // namespace pluxo
