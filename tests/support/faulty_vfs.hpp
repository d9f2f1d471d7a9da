#pragma once

#include <filesystem>

// Makes SQLite fail on one database file the way a device can: while alive, a VFS over the
// default one is the default, and opens of `file` meet `fault`. Other files, and the file
// once this is gone, behave normally (files opened under it too). One at a time.
class FaultyVfs {
 public:
  enum class Fault {
    OpenRefused,     // permission denied: the file cannot be opened at all
    WriteProtected,  // the file opens for reading only
    ReadFails,       // every read of the file is an I/O error
    DiskFull,        // the file and its journal cannot grow
    WritesRunOut,    // the file and its journal take `writesAllowed` writes, then every write fails
  };

  FaultyVfs(std::filesystem::path file, Fault fault, int writesAllowed = 0);
  ~FaultyVfs();
  FaultyVfs(const FaultyVfs&) = delete;
  FaultyVfs& operator=(const FaultyVfs&) = delete;
};
