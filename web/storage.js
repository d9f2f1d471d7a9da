// Before main runs, the data folder is mounted on IndexedDB and loaded from it. A browser that
// refuses its storage (private mode, IndexedDB blocked, unavailable or full) leaves the folder in
// memory: the game plays without saving. window.pluxo.storage says which: "persistent" or
// "memory"; Module.pluxoStorage keeps the reason for the game's log.
// Calls visit(path, stat) for every file and folder under root, folders before what they hold. An
// entry that cannot be read, or whose visit throws, is passed over.
Module['pluxoEachEntry'] = function(root, visit) {
  var check = [root];
  while (check.length) {
    var dir = check.pop();
    var names = [];
    try {
      names = FS.readdir(dir);
    } catch (e) {
    }
    names.forEach(function(name) {
      if (name == '.' || name == '..') return;
      var path = dir + '/' + name;
      try {
        var stat = FS.stat(path);
        if (FS.isDir(stat.mode)) check.push(path);
        visit(path, stat);
      } catch (e) {
      }
    });
  }
};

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

  // What the page held when it last went away: web_storage.cpp puts every file there, in a
  // database of its own so that no unfinished save of the folder holds that write up. Files newer
  // than the loaded ones are taken and saved with the folder; then the copy is emptied.
  function takeFilesLeftAtExit(then) {
    var timer = setTimeout(function () { skip('IndexedDB did not answer'); }, 5000);
    function done() {
      if (!then) return;
      clearTimeout(timer);
      var next = then;
      then = null;
      next();
    }
    function skip(why) {
      err('[Storage] The files kept as the page went away are not taken: ' + why);
      done();
    }
    var request;
    try {
      request = indexedDB.open('pluxo-data-at-exit', 1);
    } catch (e) {
      return skip(describe(e));
    }
    request.onupgradeneeded = function () { request.result.createObjectStore('files'); };
    request.onerror = function (event) {
      event.preventDefault();
      skip(describe(request.error));
    };
    request.onsuccess = function () {
      var db = request.result;
      Module['pluxoAtExit'] = db;
      var kept = 0;
      var newer = [];
      var reading = db.transaction('files', 'readonly');
      var cursor = reading.objectStore('files').openCursor();
      cursor.onsuccess = function () {
        var at = cursor.result;
        if (!at) return;
        ++kept;
        var loaded = null;
        try {
          loaded = FS.stat(at.key).mtime.getTime();
        } catch (e) {
        }
        if (loaded === null || at.value.timestamp.getTime() > loaded) newer.push([at.key, at.value]);
        at.continue();
      };
      reading.onabort = function () { skip(describe(reading.error)); };
      reading.oncomplete = function () {
        function empty() {
          if (kept) db.transaction('files', 'readwrite').objectStore('files').clear();
          done();
        }
        // Keys come sorted, so folders are made before the files in them.
        newer.forEach(function (item) {
          IDBFS.storeLocalEntry(item[0], item[1], function (error) {
            if (error) err('[Storage] ' + item[0] + ' is not taken: ' + describe(error));
          });
        });
        if (!newer.length) return empty();
        FS.syncfs(false, function (error) {
          if (error) return skip('the folder cannot be saved: ' + describe(error));
          empty();
        });
      };
    };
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
      if (error) return finish('the data folder cannot be read from IndexedDB: ' + describe(error));
      takeFilesLeftAtExit(function () { finish(''); });
    });
  });
});
