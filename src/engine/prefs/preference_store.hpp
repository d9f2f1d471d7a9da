#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;

namespace engine {

enum class PreferenceType : int { Int = 0, Float = 1, Text = 2 };

const char* PreferenceTypeName(PreferenceType type);

using PreferenceValue = std::variant<int, float, std::string>;

struct PreferenceEntry {
  std::string key;
  PreferenceValue value;
  PreferenceType type() const { return static_cast<PreferenceType>(value.index()); }
};

// Integers, floats and texts by key in one SQLite file. Every write is its own transaction,
// synced to disk before the call returns, so a process killed at any moment leaves each key
// at its old or its new value. A file SQLite reports corrupt or not a database is moved aside
// and replaced by an empty store. A file that fails otherwise (permission denied, read-only,
// an I/O error, another layout) is left as it is: the store then lives in memory, starting
// from what could still be read from the file. Without a file the store lives in memory.
class PreferenceStore {
 public:
  // An empty store in memory.
  PreferenceStore();
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // Opens (or creates) the store file at `path`, replacing what this store held. Returns
  // false when it had to fall back: to an empty store in place of a corrupt file, or to memory
  // (then `path()` is empty).
  bool Open(const std::filesystem::path& path);
  // Back to an empty store in memory.
  void Close();
  // The store file, empty while in memory.
  const std::filesystem::path& path() const { return _path; }

  // Reading a key stored with another type logs one line and yields the default.
  int GetInt(std::string_view key, int defaultValue = 0);
  float GetFloat(std::string_view key, float defaultValue = 0.0f);
  std::string GetString(std::string_view key, std::string_view defaultValue = {});
  std::optional<PreferenceValue> Get(std::string_view key);

  // Each returns false (with a log line) when the write failed; the old value stays.
  bool SetInt(std::string_view key, int value) { return Set(key, PreferenceValue(value)); }
  bool SetFloat(std::string_view key, float value) { return Set(key, PreferenceValue(value)); }
  bool SetString(std::string_view key, std::string_view value) { return Set(key, PreferenceValue(std::string(value))); }
  bool Set(std::string_view key, const PreferenceValue& value);
  // Writes every entry in one transaction: after a failed write, or a kill at any moment, the
  // file holds all of them or none of them. False (with a log line) when nothing was written.
  bool SetAll(const std::vector<PreferenceEntry>& entries);

  bool HasKey(std::string_view key);
  bool DeleteKey(std::string_view key);
  bool DeleteAll();
  // Every entry, sorted by key.
  std::vector<PreferenceEntry> Entries();

  // Runs SQLite's integrity check on the open database.
  bool IsIntact();

 private:
  // Why a database could not serve as the store; `corrupt` when SQLite found it damaged or
  // not a database at all.
  struct OpenFailure {
    std::string message;
    bool corrupt = false;
  };

  bool OpenDatabase(const std::string& target, bool isFile, OpenFailure& failure);
  // Fills `failure` from the open database's last error; always false.
  bool Fail(OpenFailure& failure, std::string message);
  bool CheckIntegrity(OpenFailure& failure);
  void CloseDatabase();
  void OpenInMemory();
  bool MoveAside(const std::filesystem::path& path, const std::string& reason);
  void KeepFileAndRunInMemory(const std::filesystem::path& path, const std::string& reason, bool readWhatItHolds);
  // Copies the well-formed entries of the file at `path`, opened read-only, into this store.
  size_t CopyReadableEntries(const std::filesystem::path& path);
  bool Execute(const char* sql, std::string& error);
  // One write inside whatever transaction is open; logs and returns false when it fails.
  bool Upsert(std::string_view key, const PreferenceValue& value);
  template <class T>
  std::optional<T> GetTyped(std::string_view key, PreferenceType wanted);

  std::recursive_mutex _mutex;
  sqlite3* _db = nullptr;
  std::filesystem::path _path;
};

}  // namespace engine
