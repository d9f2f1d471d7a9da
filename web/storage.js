// Before main runs, the data folder is mounted on IndexedDB and loaded from it. A browser that
// refuses its storage (private mode, IndexedDB blocked, unavailable or full) leaves the folder in
// memory: the game plays without saving. window.pluxo.storage says which: "persistent" or
// "memory"; Module.pluxoStorage keeps the reason for the game's log.
Module['preRun'] = [].concat(Module['preRun'] || [], function pluxoLoadDataFolder() {
  var folder = '/data';
  var page = typeof window == 'object' ? (window['pluxo'] = window['pluxo'] || {}) : {};
  var waiting = 'pluxo-data-folder';

  function describe(error) {
    if (!error) return 'unknown error';
    if (typeof error == 'string') return error;
    return (error.name || 'Error') + (error.message ? ': ' + error.message : '');
  }

  function finish(problem) {
    Module['pluxoStorage'] = {persistent: !problem, problem: problem || ''};
    page['storage'] = problem ? 'memory' : 'persistent';
    removeRunDependency(waiting);
  }

  // A database of its own, opened and written once: IndexedDB that is missing, refused or full
  // fails here, with a reason, before the data folder depends on it.
  function probe(done) {
    var answered = false;
    function answer(problem) {
      if (answered) return;
      answered = true;
      clearTimeout(timer);
      done(problem);
    }
    var timer = setTimeout(function () { answer('IndexedDB did not answer'); }, 5000);
    try {
      if (typeof indexedDB == 'undefined' || !indexedDB) return answer('IndexedDB is not available');
      var request = indexedDB.open('pluxo-storage-check', 1);
      request.onupgradeneeded = function () { request.result.createObjectStore('check'); };
      request.onerror = function (event) {
        event.preventDefault();
        answer('IndexedDB cannot be opened: ' + describe(request.error));
      };
      request.onsuccess = function () {
        var db = request.result;
        try {
          var transaction = db.transaction('check', 'readwrite');
          transaction.objectStore('check').put(Date.now(), 'written');
          transaction.oncomplete = function () {
            db.close();
            answer('');
          };
          transaction.onabort = function () {
            db.close();
            answer('IndexedDB refused a write: ' + describe(transaction.error));
          };
        } catch (e) {
          db.close();
          answer('IndexedDB refused a write: ' + describe(e));
        }
      };
    } catch (e) {
      answer('IndexedDB cannot be opened: ' + describe(e));
    }
  }

  addRunDependency(waiting);
  FS.mkdir(folder);
  probe(function (problem) {
    if (problem) return finish(problem);
    FS.mount(IDBFS, {}, folder);
    var loaded = false;
    var timer = setTimeout(function () {
      if (loaded) return;
      loaded = true;
      // A load that answers after the game has started must not write over its files.
      IDBFS.storeLocalEntry = function (path, entry, callback) { callback(null); };
      IDBFS.removeLocalEntry = function (path, callback) { callback(null); };
      finish('the data folder was not read from IndexedDB in time');
    }, 10000);
    FS.syncfs(true, function (error) {
      if (loaded) return;
      loaded = true;
      clearTimeout(timer);
      finish(error ? 'the data folder cannot be read from IndexedDB: ' + describe(error) : '');
    });
  });
});
