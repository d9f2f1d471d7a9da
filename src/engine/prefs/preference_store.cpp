/*
 * Keeps typed values by key in one SQLite table and decides what to do when the database file
 * cannot be used. OpenDatabase either leaves a checked connection in _db or closes it again, and
 * Open then settles on the file, a fresh file or a database in memory. Reads turn a row back into
 * a variant through ReadValue; writes go through Upsert, which stores the variant's index as the
 * type code. The mutex is recursive because Open, while holding it, can reach Set through
 * CopyReadableEntries. _db is null when even the memory database could not be opened, so
 * operations test it first.
 */
#include "engine/prefs/preference_store.hpp"

#include <sqlite3.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <system_error>

#include "engine/core/log.hpp"

namespace engine {

namespace {

constexpr const char* LogTag = "[Prefs] ";

// A prepared statement that finalizes itself.
class Statement {
 public:
  // The -1 makes SQLite read the SQL up to its terminating zero. If preparing fails, _stmt stays
  // null, which sqlite3_finalize accepts.
  Statement(sqlite3* db, const char* sql) : _db(db) { _rc = sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr); }
  ~Statement() { sqlite3_finalize(_stmt); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return _rc == SQLITE_OK && _stmt; }
  sqlite3_stmt* get() const { return _stmt; }
  // Reads the connection's latest error, so call it before another call on the same connection
  // replaces that error.
  std::string error() const { return sqlite3_errmsg(_db); }

  // SQLITE_TRANSIENT makes SQLite copy the text, so the view need not outlive this call. The
  // length is passed because a string_view need not end in a zero. Parameter indexes start at 1,
  // column indexes at 0.
  void BindText(int index, std::string_view text) {
    sqlite3_bind_text(_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }

 private:
  sqlite3* _db;
  sqlite3_stmt* _stmt = nullptr;
  int _rc;
};

// The text is fetched before its size, because fetching may convert the value and the size must be
// that of the converted form. SQL NULL gives an empty string.
std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

// Reads (type, value) columns; nullopt, with `problem` saying why, for a record whose type code
// or value is not one we write, or a number outside the range of its type.
std::optional<PreferenceValue> ReadValue(sqlite3_stmt* stmt, int typeColumn, int valueColumn, std::string& problem) {
  const int type = sqlite3_column_int(stmt, typeColumn);
  // Must be asked before the value is fetched: a fetch may convert the column, after which SQLite
  // no longer defines its type.
  const int stored = sqlite3_column_type(stmt, valueColumn);
  problem = "holds a malformed record";
  switch (static_cast<PreferenceType>(type)) {
    case PreferenceType::Int: {
      if (stored != SQLITE_INTEGER) return std::nullopt;
      // Read as 64 bits so that the range test sees the whole number; a 32-bit read would turn
      // 4294967297 into 1 without notice.
      const sqlite3_int64 value = sqlite3_column_int64(stmt, valueColumn);
      if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        problem = "holds " + std::to_string(value) + ", outside the range of an int";
        return std::nullopt;
      }
      return PreferenceValue(static_cast<int>(value));
    }
    case PreferenceType::Float: {
      // An integer is accepted as well, so a stored 3 with the float type code reads as 3.0f.
      // NULL, text and blobs are refused.
      if (stored != SQLITE_FLOAT && stored != SQLITE_INTEGER) return std::nullopt;
      const double value = sqlite3_column_double(stmt, valueColumn);
      // Infinities are stored as themselves; a finite value must stay finite as a float.
      if (std::isfinite(value) && std::abs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
        problem = "holds " + ColumnText(stmt, valueColumn) + ", outside the range of a float";
        return std::nullopt;
      }
      return PreferenceValue(static_cast<float>(value));
    }
    case PreferenceType::Text:
      if (stored != SQLITE_TEXT) return std::nullopt;
      return PreferenceValue(ColumnText(stmt, valueColumn));
  }
  // Reached by a type code that matches no case, such as 7.
  return std::nullopt;
}

std::string Quoted(std::string_view key) {
  std::string quoted;
  quoted.reserve(key.size() + 2);
  quoted.push_back('"');
  quoted.append(key);
  quoted.push_back('"');
  return quoted;
}

// Hands every well-formed entry of `db` to `take`, sorted by key; a malformed one is logged and
// skipped. False, with `error`, when the entries cannot be read to the end.
template <class Take>
bool ForEachEntry(sqlite3* db, Take take, std::string& error) {
  // The column order fixes the indexes 0, 1 and 2 used below. SQLite compares keys byte by byte by
  // default, so "Zoom" sorts before "audio".
  Statement select(db, "SELECT key, type, value FROM prefs ORDER BY key");
  if (!select.ok()) {
    error = select.error();
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    std::string key = ColumnText(select.get(), 0);
    std::string problem;
    if (auto value = ReadValue(select.get(), 1, 2, problem))
      take(PreferenceEntry{std::move(key), std::move(*value)});
    else
      Log::Warning(std::string(LogTag) + "Key " + Quoted(key) + " " + problem + "; ignored");
  }
  // Any code but SQLITE_DONE means the scan stopped early; entries already handed to `take` are
  // not withdrawn.
  if (rc == SQLITE_DONE) return true;
  error = select.error();
  return false;
}

// UTC time as eight digits, a hyphen and six digits: 15 characters and a zero, well within the
// buffer. Calls within the same second give the same text, which MoveAside allows for.
std::string TimestampSuffix() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &utc);
  return buffer;
}

}  // namespace

const char* PreferenceTypeName(PreferenceType type) {
  switch (type) {
    case PreferenceType::Int:
      return "int";
    case PreferenceType::Float:
      return "float";
    case PreferenceType::Text:
      return "text";
  }
  return "unknown";
}

PreferenceStore::PreferenceStore() { OpenInMemory(); }

PreferenceStore::~PreferenceStore() { CloseDatabase(); }

// Clearing _path here keeps path() empty for a store in memory; Open sets it again only after the
// file has opened. Nulling _db makes a second call harmless.
void PreferenceStore::CloseDatabase() {
  if (_db) sqlite3_close_v2(_db);
  _db = nullptr;
  _path.clear();
}

void PreferenceStore::Close() {
  std::lock_guard lock(_mutex);
  OpenInMemory();
}

// If this fails too, _db stays null: reads then find nothing and writes return false.
void PreferenceStore::OpenInMemory() {
  CloseDatabase();
  OpenFailure failure;
  if (!OpenDatabase(":memory:", false, failure))
    Log::Error(std::string(LogTag) + "Cannot create the store in memory: " + failure.message);
}

// SQLite allocates `message`, so it is copied into `error` before being freed. When SQLite gives
// no message, the connection's last error is used.
bool PreferenceStore::Execute(const char* sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(_db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  error = message ? message : sqlite3_errmsg(_db);
  sqlite3_free(message);
  return false;
}

// The mask reduces an extended result code to its primary one: SQLITE_CORRUPT_VTAB is 267, and 267
// & 0xff is 11, SQLITE_CORRUPT. Call it before anything else uses the connection, or the code read
// belongs to another call. A null _db means SQLite could not allocate a connection.
bool PreferenceStore::Fail(OpenFailure& failure, std::string message) {
  const int code = _db ? sqlite3_errcode(_db) & 0xff : SQLITE_NOMEM;
  failure.message = std::move(message);
  failure.corrupt = code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
  return false;
}

bool PreferenceStore::CheckIntegrity(OpenFailure& failure) {
  Statement check(_db, "PRAGMA integrity_check");
  if (!check.ok()) return Fail(failure, check.error());
  const int rc = sqlite3_step(check.get());
  if (rc != SQLITE_ROW) return Fail(failure, check.error());
  const std::string verdict = ColumnText(check.get(), 0);
  if (verdict == "ok") return true;
  failure.message = "integrity check failed: " + verdict;
  failure.corrupt = true;
  return false;
}

// Expects _db to be closed already, since the open call overwrites the pointer. Each step runs
// only while `ok` holds; Fail returns false, so `condition || Fail(...)` both records the reason
// and clears `ok`. The caller sets _path.
bool PreferenceStore::OpenDatabase(const std::string& target, bool isFile, OpenFailure& failure) {
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  const int rc = sqlite3_open_v2(target.c_str(), &_db, flags, nullptr);
  bool ok = rc == SQLITE_OK || Fail(failure, _db ? sqlite3_errmsg(_db) : "out of memory");
  if (ok) {
    // Waits up to two seconds for a lock held by another connection before giving up.
    sqlite3_busy_timeout(_db, 2000);
    std::string error;
    // With these two settings a commit returns only after the journal and the database are synced,
    // and a journal left by a killed process is rolled back when the file is next read.
    ok = (Execute("PRAGMA journal_mode=DELETE", error) && Execute("PRAGMA synchronous=FULL", error)) ||
         Fail(failure, error);
  }
  // SQLite falls back to reading a file it may not write; a store that cannot keep a write is no store.
  if (ok && isFile && sqlite3_db_readonly(_db, "main") == 1) {
    // Not marked corrupt, so Open leaves the file where it is.
    failure = {"the file is read-only", false};
    ok = false;
  }
  // Comes before CREATE TABLE so that no table is added to a damaged file.
  if (ok && isFile) ok = CheckIntegrity(failure);
  if (ok) {
    std::string error;
    // `value` has no declared type, so SQLite keeps integers, floats and texts as they were bound.
    // The primary key is what the ON CONFLICT clause in Upsert relies on.
    ok = Execute("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)",
                 error) ||
         Fail(failure, error);
  }
  if (ok) {
    // An existing table of another shape passes the step above, but preparing this query fails if
    // a column is missing. That is a plain SQL error, not corruption, so the file is kept.
    Statement probe(_db, "SELECT key, type, value FROM prefs LIMIT 0");
    if (!probe.ok()) ok = Fail(failure, "unexpected table layout: " + probe.error());
  }
  // SQLite can hand out a connection even when opening fails, and it has to be closed as well.
  if (!ok) CloseDatabase();
  return ok;
}

bool PreferenceStore::MoveAside(const std::filesystem::path& path, const std::string& reason) {
  std::error_code ec;
  std::filesystem::path aside = path;
  aside += ".broken-" + TimestampSuffix();
  // A name already taken gets a number, starting at 2: "p.broken-<time>", then
  // "p.broken-<time>-2".
  for (int n = 2; std::filesystem::exists(aside, ec); ++n) {
    aside = path;
    aside += ".broken-" + TimestampSuffix() + "-" + std::to_string(n);
  }
  std::filesystem::rename(path, aside, ec);
  if (ec) {
    Log::Error(std::string(LogTag) + "Store file " + path.string() + " is corrupt (" + reason +
               ") and could not be moved aside: " + ec.message());
    return false;
  }
  // A journal left beside the file belongs to it and must not be replayed into the new store.
  std::filesystem::path journal = path;
  journal += "-journal";
  if (std::filesystem::exists(journal, ec)) {
    // The journal takes the new name plus "-journal", the name SQLite looks for beside a database,
    // so the pair still belongs together.
    std::filesystem::path asideJournal = aside;
    asideJournal += "-journal";
    std::filesystem::rename(journal, asideJournal, ec);
  }
  Log::Error(std::string(LogTag) + "Store file " + path.string() + " is corrupt (" + reason + "); moved it to " +
             aside.string() + " and started an empty store");
  return true;
}

// Reads through a second connection while Set writes to _db, so the memory database must be open
// first. Only successful writes are counted, and entries copied before a read error are kept.
size_t PreferenceStore::CopyReadableEntries(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return 0;
  sqlite3* source = nullptr;
  size_t copied = 0;
  if (sqlite3_open_v2(path.c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(source, 2000);
    std::string error;
    ForEachEntry(
        source,
        [&](PreferenceEntry entry) {
          if (Set(entry.key, entry.value)) ++copied;
        },
        error);
  }
  sqlite3_close_v2(source);
  return copied;
}

void PreferenceStore::KeepFileAndRunInMemory(const std::filesystem::path& path, const std::string& reason,
                                             bool readWhatItHolds) {
  // Opened first because CopyReadableEntries writes into it.
  OpenInMemory();
  std::error_code ec;
  std::string outcome = "preferences are kept in memory only";
  if (std::filesystem::exists(path, ec)) {
    const size_t copied = readWhatItHolds ? CopyReadableEntries(path) : 0;
    outcome = "the file is left as it is and " + outcome + ", starting from the " + std::to_string(copied) +
              " entries read from it";
  }
  Log::Error(std::string(LogTag) + "Cannot open store file " + path.string() + " (" + reason + "); " + outcome);
}

// Ends in one of three ways: true with the file open, a missing one being created; false with
// path() set, after a corrupt file was replaced by an empty one; or false with an empty path(),
// running in memory. Entries held before the call are dropped, not carried into the file.
bool PreferenceStore::Open(const std::filesystem::path& path) {
  std::lock_guard lock(_mutex);
  CloseDatabase();
  OpenFailure failure;
  if (OpenDatabase(path.string(), true, failure)) {
    _path = path;
    return true;
  }
  // Only a file SQLite finds damaged is replaced; any other fault leaves the player's progress
  // where it is, for a later start to read.
  if (failure.corrupt && MoveAside(path, failure.message)) {
    OpenFailure retry;
    if (OpenDatabase(path.string(), true, retry)) {
      _path = path;
      return false;
    }
    failure = retry;
  }
  // After a failed retry, `failure` describes the new file. A file still judged corrupt is not
  // read for entries.
  KeepFileAndRunInMemory(path, failure.message, !failure.corrupt);
  return false;
}

// Also false when the check cannot run or no database is open.
bool PreferenceStore::IsIntact() {
  std::lock_guard lock(_mutex);
  OpenFailure failure;
  return _db && CheckIntegrity(failure);
}

std::optional<PreferenceValue> PreferenceStore::Get(std::string_view key) {
  std::lock_guard lock(_mutex);
  if (!_db) return std::nullopt;
  Statement select(_db, "SELECT type, value FROM prefs WHERE key = ?1");
  if (!select.ok()) {
    Log::Error(std::string(LogTag) + "Cannot read " + Quoted(key) + ": " + select.error());
    return std::nullopt;
  }
  select.BindText(1, key);
  const int rc = sqlite3_step(select.get());
  // No row means the key is absent, an ordinary case that is not logged. The key is unique, so one
  // step is enough.
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) {
    Log::Error(std::string(LogTag) + "Cannot read " + Quoted(key) + ": " + select.error());
    return std::nullopt;
  }
  std::string problem;
  auto value = ReadValue(select.get(), 0, 1, problem);
  if (!value) Log::Warning(std::string(LogTag) + "Key " + Quoted(key) + " " + problem + "; ignored");
  return value;
}

// Types are not converted: GetFloat on a key stored as the int 3 yields the default. The cast from
// index to PreferenceType needs the enum and the variant's alternatives to keep the same order.
template <class T>
std::optional<T> PreferenceStore::GetTyped(std::string_view key, PreferenceType wanted) {
  auto value = Get(key);
  if (!value) return std::nullopt;
  if (const T* typed = std::get_if<T>(&*value)) return *typed;
  Log::Warning(std::string(LogTag) + "Key " + Quoted(key) + " holds a " +
               PreferenceTypeName(static_cast<PreferenceType>(value->index())) + ", not a " +
               PreferenceTypeName(wanted) + "; using the default");
  return std::nullopt;
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) {
  return GetTyped<int>(key, PreferenceType::Int).value_or(defaultValue);
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) {
  return GetTyped<float>(key, PreferenceType::Float).value_or(defaultValue);
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) {
  auto value = GetTyped<std::string>(key, PreferenceType::Text);
  return value ? std::move(*value) : std::string(defaultValue);
}

bool PreferenceStore::Set(std::string_view key, const PreferenceValue& value) {
  std::lock_guard lock(_mutex);
  // SQLite stores NaN as NULL, which ReadValue would reject, so writing it would lose the old
  // value. Infinities pass.
  if (const float* f = std::get_if<float>(&value); f && std::isnan(*f)) {
    Log::Warning(std::string(LogTag) + "Not storing NaN under " + Quoted(key) + "; the old value stays");
    return false;
  }
  return _db && Upsert(key, value);
}

// All values are checked for NaN before the transaction starts. If a key occurs twice the later
// entry wins, and an empty list commits nothing and returns true.
bool PreferenceStore::SetAll(const std::vector<PreferenceEntry>& entries) {
  std::lock_guard lock(_mutex);
  for (const PreferenceEntry& entry : entries)
    if (const float* f = std::get_if<float>(&entry.value); f && std::isnan(*f)) {
      Log::Warning(std::string(LogTag) + "Not storing NaN under " + Quoted(entry.key) +
                   "; none of the keys written with it changes");
      return false;
    }
  if (!_db) return false;
  std::string error;
  // IMMEDIATE takes the write lock at once, so a conflict with another writer shows up here and
  // not halfway through the entries.
  if (!Execute("BEGIN IMMEDIATE", error)) {
    Log::Error(std::string(LogTag) + "Cannot start a transaction: " + error);
    return false;
  }
  bool written = true;
  for (const PreferenceEntry& entry : entries)
    if (!Upsert(entry.key, entry.value)) {
      written = false;
      break;
    }
  if (written && !Execute("COMMIT", error)) {
    Log::Error(std::string(LogTag) + "Cannot commit " + std::to_string(entries.size()) + " keys: " + error);
    written = false;
  }
  // A failed commit can leave the transaction open; undoing it keeps every key at its old value.
  if (!written && sqlite3_get_autocommit(_db) == 0 && !Execute("ROLLBACK", error))
    Log::Error(std::string(LogTag) + "Cannot undo a failed transaction: " + error);
  if (!written) Log::Error(std::string(LogTag) + "None of the " + std::to_string(entries.size()) + " keys was written");
  return written;
}

// Outside a transaction the statement commits by itself, which is how Set works; inside SetAll it
// waits for the COMMIT. Type and value are replaced together, so a key may change type.
bool PreferenceStore::Upsert(std::string_view key, const PreferenceValue& value) {
  Statement upsert(_db,
                   "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                   "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
  if (!upsert.ok()) {
    Log::Error(std::string(LogTag) + "Cannot write " + Quoted(key) + ": " + upsert.error());
    return false;
  }
  upsert.BindText(1, key);
  sqlite3_bind_int(upsert.get(), 2, static_cast<int>(value.index()));
  // Widening a float to double is exact, so the cast in ReadValue gives back the same float. `if
  // constexpr` is needed because BindText would not compile for a number.
  std::visit(
      [&](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, int>)
          sqlite3_bind_int64(upsert.get(), 3, v);
        else if constexpr (std::is_same_v<V, float>)
          sqlite3_bind_double(upsert.get(), 3, static_cast<double>(v));
        else
          upsert.BindText(3, v);
      },
      value);
  if (sqlite3_step(upsert.get()) != SQLITE_DONE) {
    Log::Error(std::string(LogTag) + "Cannot write " + Quoted(key) + ": " + upsert.error());
    return false;
  }
  return true;
}

// Looks only for the row, so it is true even for a malformed record that Get ignores.
bool PreferenceStore::HasKey(std::string_view key) {
  std::lock_guard lock(_mutex);
  if (!_db) return false;
  Statement select(_db, "SELECT 1 FROM prefs WHERE key = ?1");
  if (!select.ok()) return false;
  select.BindText(1, key);
  return sqlite3_step(select.get()) == SQLITE_ROW;
}

bool PreferenceStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(_mutex);
  if (!_db) return false;
  Statement remove(_db, "DELETE FROM prefs WHERE key = ?1");
  if (remove.ok()) {
    remove.BindText(1, key);
    // Deleting an absent key also ends in SQLITE_DONE and counts as success.
    if (sqlite3_step(remove.get()) == SQLITE_DONE) return true;
  }
  Log::Error(std::string(LogTag) + "Cannot delete " + Quoted(key) + ": " + remove.error());
  return false;
}

bool PreferenceStore::DeleteAll() {
  std::lock_guard lock(_mutex);
  if (!_db) return false;
  std::string error;
  if (Execute("DELETE FROM prefs", error)) return true;
  Log::Error(std::string(LogTag) + "Cannot delete all keys: " + error);
  return false;
}

// If reading fails midway, the entries read so far are returned and only the log tells.
std::vector<PreferenceEntry> PreferenceStore::Entries() {
  std::lock_guard lock(_mutex);
  std::vector<PreferenceEntry> entries;
  if (!_db) return entries;
  std::string error;
  if (!ForEachEntry(
          _db, [&](PreferenceEntry entry) { entries.push_back(std::move(entry)); }, error))
    Log::Error(std::string(LogTag) + "Cannot list keys: " + error);
  return entries;
}

}  // namespace engine
