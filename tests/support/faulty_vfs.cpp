/*
 * Puts a thin layer between SQLite and its default VFS that can refuse opens, reads or writes for
 * one chosen database. The constructor registers the layer as the default, Open decides for each
 * file whether the fault applies to it, and the file methods check that mark before forwarding to
 * the real file. Everything hangs on one global state, which SQLite and open files may still point
 * to after the FaultyVfs object is gone.
 */
#include "faulty_vfs.hpp"

#include <sqlite3.h>

#include <string>
#include <string_view>

namespace {

struct State {
  sqlite3_vfs* base = nullptr;
  sqlite3_vfs vfs{};
  std::string file;
  FaultyVfs::Fault fault{};
  int writesLeft = 0;
  bool active = false;  // files opened under the fault keep our methods after it is lifted
};
State g_state;

// Our file in front of the default VFS's file, which follows it in the same allocation.
struct FaultyFile {
  // Must stay first: SQLite sees only a sqlite3_file pointer and finds the method table through
  // it, and the casts here rely on the same address.
  sqlite3_file header;
  sqlite3_file* real;
  bool faulty;
};

sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<FaultyFile*>(file)->real; }
// The mark is fixed when the file is opened, but active is read on every call, so lifting the
// fault heals files that are already open.
bool Faulty(sqlite3_file* file, FaultyVfs::Fault fault) {
  return g_state.active && reinterpret_cast<FaultyFile*>(file)->faulty && g_state.fault == fault;
}

int Close(sqlite3_file* file) { return Real(file)->pMethods->xClose(Real(file)); }
int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
  if (Faulty(file, FaultyVfs::Fault::ReadFails)) return SQLITE_IOERR_READ;
  return Real(file)->pMethods->xRead(Real(file), buffer, amount, offset);
}
int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
  // A full disk still takes writes over blocks the file already has.
  sqlite3_int64 size = 0;
  // With a file of 8192 bytes, 4096 bytes at offset 4096 end at 8192 and pass, while the same
  // write at 8192 would end at 12288 and is refused. A size that cannot be read counts as full.
  if (Faulty(file, FaultyVfs::Fault::DiskFull) &&
      (Real(file)->pMethods->xFileSize(Real(file), &size) != SQLITE_OK || offset + amount > size))
    return SQLITE_FULL;
  // The budget is shared by the file and its journal and drops only under this fault. With 2
  // allowed, the checks see 2, 1, then 0, so the third write and those after it fail.
  if (Faulty(file, FaultyVfs::Fault::WritesRunOut) && g_state.writesLeft-- <= 0) return SQLITE_IOERR_WRITE;
  return Real(file)->pMethods->xWrite(Real(file), buffer, amount, offset);
}
int Truncate(sqlite3_file* file, sqlite3_int64 size) { return Real(file)->pMethods->xTruncate(Real(file), size); }
int Sync(sqlite3_file* file, int flags) { return Real(file)->pMethods->xSync(Real(file), flags); }
int FileSize(sqlite3_file* file, sqlite3_int64* size) { return Real(file)->pMethods->xFileSize(Real(file), size); }
int Lock(sqlite3_file* file, int level) { return Real(file)->pMethods->xLock(Real(file), level); }
int Unlock(sqlite3_file* file, int level) { return Real(file)->pMethods->xUnlock(Real(file), level); }
int CheckReservedLock(sqlite3_file* file, int* out) {
  return Real(file)->pMethods->xCheckReservedLock(Real(file), out);
}
int FileControl(sqlite3_file* file, int op, void* arg) {
  return Real(file)->pMethods->xFileControl(Real(file), op, arg);
}
int SectorSize(sqlite3_file* file) { return Real(file)->pMethods->xSectorSize(Real(file)); }
int DeviceCharacteristics(sqlite3_file* file) { return Real(file)->pMethods->xDeviceCharacteristics(Real(file)); }

// Version 1: no shared memory and no memory mapping, which a rollback-journal store does not use.
const sqlite3_io_methods g_methods = {
    .iVersion = 1,
    .xClose = Close,
    .xRead = Read,
    .xWrite = Write,
    .xTruncate = Truncate,
    .xSync = Sync,
    .xFileSize = FileSize,
    .xLock = Lock,
    .xUnlock = Unlock,
    .xCheckReservedLock = CheckReservedLock,
    .xFileControl = FileControl,
    .xSectorSize = SectorSize,
    .xDeviceCharacteristics = DeviceCharacteristics,
    .xShmMap = nullptr,
    .xShmLock = nullptr,
    .xShmBarrier = nullptr,
    .xShmUnmap = nullptr,
    .xFetch = nullptr,
    .xUnfetch = nullptr,
};

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  auto* faulty = reinterpret_cast<FaultyFile*>(file);
  faulty->real = reinterpret_cast<sqlite3_file*>(faulty + 1);
  // A full disk and a write budget also take the journal beside the file; the other faults are the
  // file's own.
  const std::string_view path = name ? name : "";
  const bool withJournal =
      g_state.fault == FaultyVfs::Fault::DiskFull || g_state.fault == FaultyVfs::Fault::WritesRunOut;
  // The prefix test also matches the journal, whose name is the database path plus a suffix. A
  // temporary file may have no name and then matches nothing.
  faulty->faulty = withJournal ? path.starts_with(g_state.file) : (flags & SQLITE_OPEN_MAIN_DB) && path == g_state.file;
  // SQLite calls xClose after a failed open if pMethods is set, so it stays null until the real
  // open succeeds.
  file->pMethods = nullptr;
  if (faulty->faulty && g_state.fault == FaultyVfs::Fault::OpenRefused) return SQLITE_CANTOPEN;
  if (faulty->faulty && g_state.fault == FaultyVfs::Fault::WriteProtected)
    flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
  const int rc = g_state.base->xOpen(g_state.base, name, faulty->real, flags, outFlags);
  if (rc == SQLITE_OK) file->pMethods = &g_methods;
  return rc;
}

}  // namespace

FaultyVfs::FaultyVfs(std::filesystem::path file, Fault fault, int writesAllowed) {
  // Looked up before registering, since afterwards the default would be this layer itself.
  g_state.base = sqlite3_vfs_find(nullptr);
  // Copying the default VFS keeps its functions for deleting, path handling, time and the rest;
  // only opening is replaced below.
  g_state.vfs = *g_state.base;
  g_state.vfs.pNext = nullptr;
  g_state.vfs.zName = "pluxo-faulty";
  // SQLite allocates this many bytes per file, which must hold our part and the default VFS's part
  // behind it.
  g_state.vfs.szOsFile = static_cast<int>(sizeof(FaultyFile)) + g_state.base->szOsFile;
  g_state.vfs.xOpen = Open;
  // SQLite passes Open a full path, so the name is made absolute to compare equal. The weak form
  // also accepts a file that does not exist yet.
  g_state.file = std::filesystem::weakly_canonical(file).string();
  g_state.fault = fault;
  g_state.writesLeft = writesAllowed;
  g_state.active = true;
  sqlite3_vfs_register(&g_state.vfs, 1);
}

FaultyVfs::~FaultyVfs() {
  g_state.active = false;
  // The original default is put back before ours is removed, so SQLite has the same default as
  // before.
  sqlite3_vfs_register(g_state.base, 1);
  sqlite3_vfs_unregister(&g_state.vfs);
}
