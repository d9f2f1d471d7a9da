#pragma once

#include <limits>
#include <string>
#include <string_view>

namespace engine {

// Keeps a persistent copy of a folder in step with the folder, where files live in memory and a
// copy of them is written elsewhere on request (the browser's storage on the web). Each tick
// looks at the folder; a change is saved soon after: one save at a time, at most one start per
// `minimumGap`. A failed save is logged once per streak of failures and tried again after
// `retryAfter`; the folder itself goes on.
class StorageSaver {
 public:
  // The folder and its copy.
  class Storage {
   public:
    virtual ~Storage() = default;
    // A summary of the folder that changes whenever a file in it is written, added or removed.
    virtual std::string Look() = 0;
    // Begins copying the folder as it is; the outcome comes back through Finished, later or
    // inside the call.
    virtual void StartSave() = 0;
    // Now on the clock of the folder's file times, in milliseconds.
    virtual double FileClock() = 0;
    // Moves on by a millisecond the time of every file written at or after `since`, on the file
    // clock; true when there was one.
    virtual bool MoveOnFilesWrittenSince(double since) = 0;
  };

  struct Timing {
    double minimumGap = 0.25;  // seconds between the starts of two saves
    double retryAfter = 5.0;   // seconds from a failed save to the next try
  };

  // `name` names the folder in log lines. The folder as it is now is taken to be saved already
  // (it was just loaded from the copy).
  StorageSaver(std::string name, Storage& storage, Timing timing);

  // Looks for changes and starts a save when one is due. `now` is in seconds, on any steady clock.
  void Tick(double now);
  // Saves what changed at once, without waiting for the gap: the page is going away. During a
  // save, the next one starts as soon as it ends.
  void SaveNow(double now);
  // The outcome of the running save; an answer while none runs is ignored.
  void Finished(double now, bool ok, std::string_view error);

  bool saving() const { return _saving; }
  // The last save failed; the next try is due.
  bool failing() const { return _failing; }
  // Nothing waits to be saved and no save runs.
  bool idle() const { return !_saving && !_changed; }

 private:
  void Look();
  void Start(double now);

  std::string _name;
  Storage& _storage;
  Timing _timing;
  std::string _seen;
  bool _changed = false;
  bool _saving = false;
  bool _saveWhenDone = false;
  bool _failing = false;
  double _lastStart = -std::numeric_limits<double>::infinity();
  double _retryAt = -std::numeric_limits<double>::infinity();
  double _saveStartedAt = 0;
};

}  // namespace engine
