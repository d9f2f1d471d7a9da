#include "engine/platform/storage_saver.hpp"

#include "engine/core/log.hpp"

namespace engine {

namespace {

constexpr const char* LogTag = "[Storage] ";

}  // namespace

StorageSaver::StorageSaver(std::string name, Storage& storage, Timing timing)
    : _name(std::move(name)), _storage(storage), _timing(timing), _seen(storage.Look()) {}

void StorageSaver::Look() {
  std::string now = _storage.Look();
  if (now == _seen) return;
  _seen = std::move(now);
  _changed = true;
}

void StorageSaver::Tick(double now) {
  Look();
  if (_changed && !_saving && now >= _lastStart + _timing.minimumGap && now >= _retryAt) Start(now);
}

void StorageSaver::SaveNow(double now) {
  Look();
  if (!_changed) return;
  if (_saving)
    _saveWhenDone = true;
  else
    Start(now);
}

void StorageSaver::Start(double now) {
  _changed = false;
  _saving = true;
  _saveWhenDone = false;
  _lastStart = now;
  _saveStartedAt = _storage.FileClock();
  _storage.StartSave();
}

void StorageSaver::Finished(double now, bool ok, std::string_view error) {
  if (!_saving) return;
  _saving = false;
  if (ok) {
    if (_failing) Log::Info(std::string(LogTag) + "Saving " + _name + " works again");
    _failing = false;
    // The copy takes a file whose time differs from the one it holds. A file written while the
    // save ran may have been read by it and written again within the same millisecond, keeping
    // the time the copy holds: moved on, it is taken by the next save.
    if (_storage.MoveOnFilesWrittenSince(_saveStartedAt)) _changed = true;
  } else {
    _changed = true;
    _retryAt = now + _timing.retryAfter;
    if (!_failing)
      Log::Error(std::string(LogTag) + "Cannot save " + _name + " (" + std::string(error) +
                 "); play goes on and the save is tried again");
    _failing = true;
  }
  Look();
  if (_saveWhenDone && _changed) Start(now);
}

}  // namespace engine
