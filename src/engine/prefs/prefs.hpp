#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/preference_store.hpp"

namespace engine {

// The game's preference store: one process-wide PreferenceStore behind static calls.
// Until Open is called it is an empty store in memory.
class Prefs {
 public:
  static constexpr const char* FileName = "prefs.sqlite";

  // Opens the store file; false when it fell back to an empty store (see PreferenceStore::Open).
  static bool Open(const std::filesystem::path& path);
  // Opens FileName in the persistent data folder.
  static bool OpenInDataFolder();
  static void Close();

  static int GetInt(std::string_view key, int defaultValue = 0);
  static bool SetInt(std::string_view key, int value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static bool SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static bool SetString(std::string_view key, std::string_view value);
  // Every entry or none, in one transaction (see PreferenceStore::SetAll).
  static bool SetAll(const std::vector<PreferenceEntry>& entries);
  static bool HasKey(std::string_view key);
  static bool DeleteKey(std::string_view key);
  static bool DeleteAll();

  static PreferenceStore& Store();
};

}  // namespace engine
