/*
 * Decides which experiment group a player is in and turns the groups into the settings the game
 * reads. Both Init calls lead to Compute, which walks the catalogue, writes each experiment's
 * defaults, finds the group and lets it override them. Groups live in the preferences under the
 * test name, so they outlast a run, while the resulting values live in memory. The getters
 * therefore give meaningful answers only after one of the Init calls.
 */
#include "game/analytics/kestro_ab_primitive.hpp"

#include <charconv>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/prefs/prefs.hpp"
#include "game/analytics/analytics.hpp"

namespace pluxo {

namespace {

using Value = KestroABPrimitive::Value;

// The literal's type matters, because a getter finds only a value of exactly its own type. Rows
// must use the same types as the defaults they replace.
struct KeyDefault {
  const char* key;
  Value value;
};

// One experiment of the catalogue. An assigned experiment draws among `groupCount` groups for
// new players; a rolled-out one (groupCount 0) gives `rollOutVersion` to everyone not assigned.
struct Experiment {
  // Doubles as the preference key of the stored group. It must not contain a blank, since list
  // entries are split at the first one.
  const char* testName;
  int groupCount;
  int rollOutVersion;
  std::vector<KeyDefault> defaults;
  // Values of the keys by group, in the order of `defaults`; a group without a row keeps them.
  std::vector<std::vector<Value>> rows;
  // The single key holds the group itself (also -1, not included).
  bool valueIsGroup;
  // Keys that are listed for Log and SetAbWithPartialKey; a key can have values without being
  // listed, as cam_fov does.
  std::vector<const char*> listedKeys;
};

const std::vector<Experiment>& Catalogue() {
  static const std::vector<Experiment> experiments = {
      {"pb_20190404_mob_new_adfrequency1",
       0,
       0,
       {{"interstitial_delay", 30}, {"rewarded_delay", 15}, {"interstitial_try_count", 3}},
       {{30, 15, 3}, {30, 15, 1000}, {0, 0, 0}},
       false,
       {"interstitial_delay", "rewarded_delay", "interstitial_try_count"}},
      {"pb_20190501_session_interstitial_delay1",
       0,
       1,
       {{"session_interstitial_delay", 0}},
       {{0}, {30}},
       false,
       {"session_interstitial_delay"}},
      {"pb_20190501_unlimited_rewarded1",
       0,
       0,
       {{"unlimited_rewarded", false}},
       {{false}, {true}},
       false,
       {"unlimited_rewarded"}},
      {"pb_20190501_interstitial_level_delay1",
       0,
       2,
       {{"interstitial_level_delay", 0}},
       {{0}, {3}, {1}},
       false,
       {"interstitial_level_delay"}},
      {"pb_20190515_gameplay_type1",
       2,
       0,
       {{"game_type", 0}, {"game_speed", 0.56f}, {"cam_fov", 67}},
       {{0, 0.56f, 67}, {1, 0.56f, 67}, {2, 0.42f, 72}},
       false,
       {"game_type", "game_speed"}},
      {"pb_20190601_fever", 0, 1, {{"fever_enabled", false}}, {{false}, {true}}, false, {"fever_enabled"}},
      {"pb_20190718_level_data2", 2, 0, {{"level_data_2", 0}}, {}, true, {"level_data_2"}},
      {"pb_20190816_staged_levels1", 0, 0, {{"staged_levels", 0}}, {}, true, {"staged_levels"}},
      {"pb_20190823_staged_levels2", 3, 0, {{"staged_levels_2", 0}}, {}, true, {"staged_levels_2"}},
  };
  return experiments;
}

std::string ValueText(const Value& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        // Has to come before the number branch, as std::to_chars does not accept bool.
        if constexpr (std::is_same_v<T, bool>)
          return v ? "True" : "False";
        else if constexpr (std::is_same_v<T, std::string>)
          return v;
        else {
          // std::to_chars writes the shortest text that reads back as the same number, so 0.56f
          // shows as "0.56".
          char buffer[64];
          auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
          return std::string(buffer, result.ptr);
        }
      },
      value);
}

// The stored groups with a character of their own, 'A' plus the value: not decided ('?'), not
// included ('@') and the groups A to C. Any other value, from a store edited by hand or written
// by another version, shows as the number.
constexpr int LetteredGroupsEnd = 3;

// Group 1 gives "B", while 3 lies past the lettered range and gives "3".
std::string GroupText(int group) {
  if (group >= KestroABPrimitive::NotDecided && group < LetteredGroupsEnd)
    return std::string(1, static_cast<char>('A' + group));
  return std::to_string(group);
}

// Entries have the form "pb_20190601_fever fever_enabled": this takes the part before the blank,
// KeyOf the part after it.
std::string TestNameOf(const std::string& entry) { return entry.substr(0, entry.find(' ')); }

std::string KeyOf(const std::string& entry) {
  const auto blank = entry.find(' ');
  return blank == std::string::npos ? std::string() : entry.substr(blank + 1);
}

}  // namespace

void KestroABPrimitive::Init(int userLevel) { Compute(userLevel); }

// Draws nothing and stores nothing: an assigned experiment with no stored group keeps its
// defaults.
void KestroABPrimitive::InitFromStoredGroups() { Compute(std::nullopt); }

void KestroABPrimitive::Compute(std::optional<int> userLevel) {
  for (const Experiment& experiment : Catalogue()) {
    // Defaults go in first, so that every key has a value even if the group has no row or is
    // negative.
    for (const auto& [key, value] : experiment.defaults) _values[key] = value;
    const std::string testName = experiment.testName;
    int group;
    if (experiment.groupCount == 0)
      group = CalculateRolledOutAb(testName, experiment.rollOutVersion);
    else if (userLevel)
      group = CalculateAbGroup(testName, *userLevel, experiment.groupCount);
    else
      group = engine::Prefs::GetInt(testName, NotDecided);
    if (group >= 0) engine::Log::Info("User in ab: " + testName + ". Group: " + std::to_string(group));
    if (experiment.valueIsGroup) {
      // NotIncluded passes this test and is stored as -1; only an undecided player keeps the
      // default.
      if (group != NotDecided) _values[experiment.defaults.front().key] = group;
    } else if (group >= 0 && group < static_cast<int>(experiment.rows.size())) {
      // Values are matched to keys by position: group 2 of pb_20190515_gameplay_type1 sets
      // game_type to 2, game_speed to 0.42 and cam_fov to 72.
      const auto& row = experiment.rows[static_cast<size_t>(group)];
      for (size_t i = 0; i < row.size(); ++i) _values[experiment.defaults[i].key] = row[i];
    }
    for (const char* key : experiment.listedKeys) _currentTests.push_back(testName + " " + key);
  }
}

// A stored group wins, NotIncluded among them, so a player is decided once and keeps the result on
// later runs. Only user levels 0 to 3 count as new; a player first seen at level 4 is stored as
// NotIncluded.
int KestroABPrimitive::CalculateAbGroup(const std::string& testName, int userLevel, int count) {
  const int stored = engine::Prefs::GetInt(testName, NotDecided);
  engine::Log::Info("Calculating ab for: " + testName + " : " + std::to_string(stored));
  if (stored != NotDecided) return stored;
  int group;
  if (userLevel < 0 || userLevel > 3) {
    engine::Log::Info("[KestroABPrimitive] [" + testName + "] Not a new user. Not including any ab.");
    group = NotIncluded;
  } else {
    group = engine::Random::Range(0, count);
    const std::string letter = GroupText(group);
    // Reached only when a group is drawn, so a stored group is not reported again. This overload
    // queues the event if the back-ends are not ready.
    Analytics::Log(AnalyticsEnterKey, testName, letter);
    engine::Log::Info("[KestroABPrimitive] [" + testName + "] Wasn't included in test, now picked side: " + letter +
                      ".");
  }
  engine::Prefs::SetInt(testName, group);
  return group;
}

// Players drawn into a group earlier keep it, and those left out get the rolled-out version like
// everyone else. Nothing is stored, so a changed rollOutVersion reaches them at the next Init. For
// example, pb_20190501_session_interstitial_delay1 has version 1, which selects a delay of 30.
int KestroABPrimitive::CalculateRolledOutAb(const std::string& testName, int rollOutVersion) {
  const int stored = engine::Prefs::GetInt(testName, NotDecided);
  return stored == NotDecided || stored == NotIncluded ? rollOutVersion : stored;
}

// Returns null for a missing key and for a value of another type alike. cam_fov holds the int 67,
// so GetInt gives 67 but GetFloat gives 0.
template <class T>
const T* KestroABPrimitive::Find(const std::string& key) const {
  auto it = _values.find(key);
  return it == _values.end() ? nullptr : std::get_if<T>(&it->second);
}

bool KestroABPrimitive::GetBool(const std::string& key) const {
  const bool* value = Find<bool>(key);
  return value && *value;
}

int32_t KestroABPrimitive::GetInt(const std::string& key) const {
  const int32_t* value = Find<int32_t>(key);
  return value ? *value : 0;
}

int64_t KestroABPrimitive::GetLong(const std::string& key) const {
  const int64_t* value = Find<int64_t>(key);
  return value ? *value : 0;
}

float KestroABPrimitive::GetFloat(const std::string& key) const {
  const float* value = Find<float>(key);
  return value ? *value : 0;
}

// Unlike the number getters, lets the caller tell a missing string from an empty one.
std::optional<std::string> KestroABPrimitive::GetString(const std::string& key) const {
  const std::string* value = Find<std::string>(key);
  return value ? std::optional<std::string>(*value) : std::nullopt;
}

// Changes the value in memory only; the stored group stays, and a later Init overwrites keys of
// the catalogue.
void KestroABPrimitive::SetAbValue(const std::string& key, Value value) { _values[key] = std::move(value); }

// Takes the first listed test whose name, not key, contains the text. Only the stored group
// changes, while the values in memory stay as computed, which is why the game has to be restarted.
bool KestroABPrimitive::SetAbWithPartialKey(const std::string& partialKey, int value) {
  for (const std::string& entry : _currentTests) {
    const std::string testName = TestNameOf(entry);
    if (testName.find(partialKey) == std::string::npos) continue;
    if (!engine::Prefs::SetInt(testName, value)) {
      engine::Log::Error("[Ab] The preference store refused the group of " + testName + "; nothing changed");
      return false;
    }
    engine::Log::Info("[Ab]  test name: " + testName + " to value " + std::to_string(value) +
                      ". Kill the game to see the effect.");
    return true;
  }
  engine::Log::Warning("[Ab] No test name contains \"" + partialKey + "\"; nothing stored");
  return false;
}

void KestroABPrimitive::Log() const {
  std::string previousTest;
  for (const std::string& entry : _currentTests) {
    const std::string testName = TestNameOf(entry);
    // Entries of one test stand next to each other, so comparing with the previous name is enough
    // to print each heading once.
    if (testName != previousTest) {
      engine::Log::Info("-------------");
      // The group is read from the store but the values below come from memory, so after
      // SetAbWithPartialKey the two can disagree until the restart.
      const int stored = engine::Prefs::GetInt(testName, NotDecided);
      engine::Log::Info("[Ab] Test name: " + testName + " => Group: " + GroupText(stored));
      previousTest = testName;
    }
    const std::string key = KeyOf(entry);
    auto it = _values.find(key);
    const std::string value = it == _values.end() ? std::string() : ValueText(it->second);
    engine::Log::Info("[Ab] key: " + key + ",  value: " + value);
  }
}

}  // namespace pluxo
