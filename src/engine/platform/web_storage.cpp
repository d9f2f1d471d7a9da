#include "engine/platform/web_storage.hpp"

#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/log.hpp"
#include "engine/platform/storage_saver.hpp"
#include "engine/platform/web_page.hpp"
#include "engine/prefs/prefs.hpp"

namespace {

constexpr double TickMilliseconds = 100;
constexpr size_t TextSize = 512;
// Keys from the page and error texts from the browser pass through here.
char g_text[TextSize];

}  // namespace

// The browser side, in JavaScript (clang-format would split its operators).
// clang-format off

// What web/storage.js found when it loaded the folder: 1 when the folder lives in IndexedDB; the
// problem, when it does not, goes to `text`.
EM_JS(int, pluxo_storage_persistent, (char* text, int size), {
  var storage = Module['pluxoStorage'] || {persistent: false, problem: 'the data folder was not loaded'};
  stringToUTF8(storage.problem || "", text, size);
  return storage.persistent ? 1 : 0;
});

// A number that changes whenever a path, size or time under the folder changes. Times are read
// through FS.stat, in milliseconds: the C library's stat gives whole seconds only.
EM_JS(double, pluxo_storage_look, (const char* folder), {
  var lines = [];
  Module['pluxoEachEntry'](UTF8ToString(folder), function(path, stat) {
    lines.push([path, stat.size, stat.mtime.getTime()]);
  });
  lines.sort(function(a, b) { return a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0; });
  var summary = JSON.stringify(lines);
  if (summary != Module['pluxoStorageSeen']) {
    Module['pluxoStorageSeen'] = summary;
    Module['pluxoStorageLooks'] = (Module['pluxoStorageLooks'] || 0) + 1;
  }
  return Module['pluxoStorageLooks'] || 0;
});

EM_JS(int, pluxo_storage_move_on, (const char* folder, double since), {
  var moved = 0;
  Module['pluxoEachEntry'](UTF8ToString(folder), function(path, stat) {
    if (FS.isDir(stat.mode) || stat.mtime.getTime() < since) return;
    var time = stat.mtime.getTime() + 1;
    FS.utime(path, time, time);
    moved = 1;
  });
  return moved;
});

// Copies the folder's changes to IndexedDB. FS.syncfs answers once, or, when IndexedDB fails
// in some ways (a transaction aborted for quota), never: a save without an answer in ten
// seconds counts as failed.
EM_JS(void, pluxo_storage_start_save, (), {
  var answered = false;
  var timer = 0;
  function answer(error) {
    if (answered) return;
    answered = true;
    clearTimeout(timer);
    var text = "";
    if (error) text = (error.name || 'Error') + (error.message ? ': ' + error.message : "");
    Module['pluxoStorageError'] = text;
    _pluxo_storage_saved(error ? 0 : 1);
  }
  timer = setTimeout(
      function() { answer(new Error('IndexedDB did not answer')); }, 10000);
  try {
    FS.syncfs(false, answer);
  } catch (e) {
    answer(e);
  }
});

EM_JS(void, pluxo_storage_error, (char* text, int size), {
  stringToUTF8(Module['pluxoStorageError'] || 'unknown error', text, size);
});

// The page is going away: every file of the folder is put at once, in one transaction committed
// before the handler returns, into the database web/storage.js keeps for this and takes from at
// the next load. A save of the folder itself first reads what its database holds (FS.syncfs), so
// it does not finish before a reload ends the page, and a write to that database would wait for it.
EM_JS(void, pluxo_storage_put_all_now, (const char* folder), {
  try {
    var db = Module['pluxoAtExit'];
    if (!db) return;
    var mount = FS.lookupPath(UTF8ToString(folder)).node.mount;
    var transaction = db.transaction(['files'], "readwrite");
    var store = transaction.objectStore('files');
    store.clear();
    IDBFS.getLocalSet(mount, function(error, local) {
      if (error) return;
      Object.keys(local.entries).sort().forEach(function(path) {
        IDBFS.loadLocalEntry(path, function(error, entry) {
          if (!error) store.put(entry, path);
        });
      });
    });
    if (transaction.commit) transaction.commit();
  } catch (e) {
    err("[Storage] The folder could not be kept as the page went away: " + e);
  }
});

EM_JS(void, pluxo_storage_watch_page, (), {
  if (typeof window != 'object') return;
  window.addEventListener(
      'pagehide', function() { _pluxo_storage_page_hidden(); });
  document.addEventListener(
      'visibilitychange', function() {
        if (document.visibilityState == 'hidden') _pluxo_storage_page_hidden();
      });
});

// window.pluxo.storedInt(key): the int the preference store holds under `key`, or null.
// window.pluxo.saved(): a promise of true once every change is in IndexedDB, false when a save
// fails or the folder is in memory.
EM_JS(void, pluxo_storage_install_page_calls, (char* text, int size), {
  if (typeof window != 'object') return;
  var page = window['pluxo'] = window['pluxo'] || {};
  page['storedInt'] = function(key) {
    key = String(key);
    if (lengthBytesUTF8(key) + 1 > size) return null;
    stringToUTF8(key, text, size);
    var value = _pluxo_storage_stored_int(text);
    return isNaN(value) ? null : value;
  };
  page['saved'] = function() {
    return new Promise(function(resolve) {
      var state = _pluxo_storage_save_now();
      if (state >= 0) return resolve(state == 1);
      var poll = setInterval(
          function() {
            state = _pluxo_storage_save_state();
            if (state >= 0) {
              clearInterval(poll);
              resolve(state == 1);
            }
          },
          50);
    });
  };
});

// clang-format on

namespace engine {

namespace {

double Now() { return emscripten_get_now() / 1000.0; }

class IndexedDbStorage : public StorageSaver::Storage {
 public:
  std::string Look() override { return std::to_string(pluxo_storage_look(WebStorage::FolderPath)); }
  void StartSave() override { pluxo_storage_start_save(); }
  double FileClock() override { return emscripten_date_now(); }
  bool MoveOnFilesWrittenSince(double since) override {
    return pluxo_storage_move_on(WebStorage::FolderPath, since) != 0;
  }
};

struct Saving {
  IndexedDbStorage storage;
  StorageSaver saver{WebStorage::FolderPath, storage, StorageSaver::Timing{}};
};

std::unique_ptr<Saving> g_saving;

void Tick(void*) {
  if (g_saving) g_saving->saver.Tick(Now());
}

}  // namespace

void WebStorage::Start() {
  Log::SetFile({});
  pluxo_storage_install_page_calls(g_text, static_cast<int>(TextSize));
  if (!pluxo_storage_persistent(g_text, static_cast<int>(TextSize))) {
    Log::Warning(std::string("[Storage] The browser refused its storage (") + g_text +
                 "); progress will not be saved in this browser");
    WebPage::ShowMessage("Progress will not be saved in this browser.");
    return;
  }
  g_saving = std::make_unique<Saving>();
  emscripten_set_interval(Tick, TickMilliseconds, nullptr);
  pluxo_storage_watch_page();
}

}  // namespace engine

extern "C" {

EMSCRIPTEN_KEEPALIVE void pluxo_storage_saved(int ok) {
  using engine::g_saving;
  if (!g_saving) return;
  if (!ok) pluxo_storage_error(g_text, static_cast<int>(TextSize));
  g_saving->saver.Finished(engine::Now(), ok != 0, ok ? "" : g_text);
}

EMSCRIPTEN_KEEPALIVE void pluxo_storage_page_hidden() {
  if (!engine::g_saving) return;
  pluxo_storage_put_all_now(engine::WebStorage::FolderPath);
  engine::g_saving->saver.SaveNow(engine::Now());
}

// 1 when every change is saved, 0 when saving fails or the folder is in memory, -1 while saving.
EMSCRIPTEN_KEEPALIVE int pluxo_storage_save_state() {
  if (!engine::g_saving || engine::g_saving->saver.failing()) return 0;
  return engine::g_saving->saver.idle() ? 1 : -1;
}

// Starts saving what changed, then answers as pluxo_storage_save_state does.
EMSCRIPTEN_KEEPALIVE int pluxo_storage_save_now() {
  if (engine::g_saving) engine::g_saving->saver.SaveNow(engine::Now());
  return pluxo_storage_save_state();
}

EMSCRIPTEN_KEEPALIVE double pluxo_storage_stored_int(const char* key) {
  const std::optional<engine::PreferenceValue> value = engine::Prefs::Store().Get(key);
  if (const int* number = value ? std::get_if<int>(&*value) : nullptr) return *number;
  return std::numeric_limits<double>::quiet_NaN();
}

}  // extern "C"
