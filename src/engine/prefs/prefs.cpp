/*
 * Forwards each call to one PreferenceStore shared by the whole process, which does the locking,
 * logging and error handling. Values live in memory until a file is opened.
 */
#include "engine/prefs/prefs.hpp"

#include "engine/core/data_folder.hpp"

namespace engine {

// C++ builds a local static once, on the first call, even if several threads arrive together. Open
// the file before writing: entries set earlier are dropped when the store switches from memory to
// the file.
PreferenceStore& Prefs::Store() {
  static PreferenceStore store;
  return store;
}

bool Prefs::Open(const std::filesystem::path& path) { return Store().Open(path); }

bool Prefs::OpenInDataFolder() { return Open(DataFolder::Path() / FileName); }

void Prefs::Close() { Store().Close(); }

int Prefs::GetInt(std::string_view key, int defaultValue) { return Store().GetInt(key, defaultValue); }

bool Prefs::SetInt(std::string_view key, int value) { return Store().SetInt(key, value); }

float Prefs::GetFloat(std::string_view key, float defaultValue) { return Store().GetFloat(key, defaultValue); }

bool Prefs::SetFloat(std::string_view key, float value) { return Store().SetFloat(key, value); }

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  return Store().GetString(key, defaultValue);
}

bool Prefs::SetString(std::string_view key, std::string_view value) { return Store().SetString(key, value); }

bool Prefs::SetAll(const std::vector<PreferenceEntry>& entries) { return Store().SetAll(entries); }

bool Prefs::HasKey(std::string_view key) { return Store().HasKey(key); }

bool Prefs::DeleteKey(std::string_view key) { return Store().DeleteKey(key); }

bool Prefs::DeleteAll() { return Store().DeleteAll(); }

}  // namespace engine
