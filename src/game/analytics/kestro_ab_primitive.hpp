#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace pluxo {

// Client-side A/B experiments: puts new players into groups once, keeps the groups in the
// preference store under the test names, and turns them into typed configuration values.
class KestroABPrimitive {
 public:
  using Value = std::variant<bool, int32_t, int64_t, float, std::string>;

  static constexpr const char* AnalyticsEnterKey = "ABTestEnter";

  // Stored group values: not decided yet (never stored), not included, then groups A, B, C.
  static constexpr int NotDecided = -2;
  static constexpr int NotIncluded = -1;

  // Computes every experiment; `userLevel` is the restored level number (bonus levels negative).
  void Init(int userLevel);
  // Computes every experiment from the stored groups alone, for looking at them from outside
  // the game: nothing is drawn, stored or sent, and an experiment not decided yet keeps its
  // defaults.
  void InitFromStoredGroups();

  // Typed reads; an absent key, or one holding another type, gives the default.
  bool GetBool(const std::string& key) const;
  int32_t GetInt(const std::string& key) const;
  int64_t GetLong(const std::string& key) const;
  float GetFloat(const std::string& key) const;
  std::optional<std::string> GetString(const std::string& key) const;

  // Replaces a value for this run only.
  void SetAbValue(const std::string& key, Value value);

  // Debug: stores `value` as the group of the first test whose name contains `partialKey`.
  // The running values do not change; the stored group applies from the next start.
  // False (logged) when no test name contains `partialKey` or the store refuses the write.
  bool SetAbWithPartialKey(const std::string& partialKey, int value);
  // Debug: logs every test with its stored group and the values it set.
  void Log() const;

  // "test name" + " " + key, one per key an experiment set, in the order of computation.
  const std::vector<std::string>& currentTests() const { return _currentTests; }

 private:
  // Draws groups for new players when `userLevel` is given; otherwise only reads them.
  void Compute(std::optional<int> userLevel);
  int CalculateAbGroup(const std::string& testName, int userLevel, int count);
  int CalculateRolledOutAb(const std::string& testName, int rollOutVersion);
  // The value under `key` when it holds a T; nullptr otherwise.
  template <class T>
  const T* Find(const std::string& key) const;

  std::unordered_map<std::string, Value> _values;
  std::vector<std::string> _currentTests;
};

}  // namespace pluxo
