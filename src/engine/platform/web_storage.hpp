#pragma once

namespace engine {

// The data folder in the browser's storage. web/storage.js mounts FolderPath on IndexedDB and
// loads it before main runs; a browser that refuses its storage leaves the folder in memory.
class WebStorage {
 public:
  static constexpr const char* FolderPath = "/data";

  // Once the data folder is in use: a refused storage is logged and shown on the page, and the
  // game plays on without saving; otherwise every change to the folder is saved soon after it
  // is made, and at once when the page is hidden. The log stays in the browser's console: a log
  // file in the folder would be copied whole at every save. Installs window.pluxo.storedInt and
  // window.pluxo.saved.
  static void Start();
};

}  // namespace engine
