#pragma once
// A file layer for SQLite that fails on demand, as SQLite's own tests do it:
// it wraps the default layer, becomes the default itself, and passes every
// call through until a fault is switched on. Lets the tests show a full disk,
// a file that opens only for reading and a failed sync to the preference
// store below SQLite, whoever runs them (root ignores file permissions, so
// real read-only files prove nothing there).

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace failing_vfs {

enum Fault : unsigned {
  None = 0,
  FullDisk = 1,    // every write fails with SQLITE_FULL
  ReadOnly = 2,    // files open for reading only (under readOnlyUnder(), when set), and the layer says none
                   // may be written; a missing "-shm" index cannot be made
  FailedSync = 4,  // every sync fails with SQLITE_IOERR_FSYNC
  Quota = 8,       // a disk of quotaBytes(): a write that would grow the files past it fails with SQLITE_FULL
};

namespace detail {

struct File {
  sqlite3_file base;
  sqlite3_file* real;  // the wrapped layer's file, stored right after this one
  bool counted;        // a database, journal or write-ahead log: its bytes count against the quota
  const char* name;    // as SQLite gave it at the open (it stays valid while the file is open)
};

inline std::atomic<unsigned>& faults() {
  static std::atomic<unsigned> f{None};
  return f;
}
inline bool on(Fault f) { return (faults().load() & f) != 0; }
inline std::string& readOnlyScope() {
  static std::string s;
  return s;
}
inline bool readOnlyHere(const char* name) {
  return on(ReadOnly) && (readOnlyScope().empty() || (name && std::string(name).rfind(readOnlyScope(), 0) == 0));
}
inline sqlite3_vfs*& real() {
  static sqlite3_vfs* r = nullptr;
  return r;
}
inline sqlite3_file* inner(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

// The open files whose bytes fill the quota (SQLite calls the layer from one
// thread at a time in these tests).
inline std::vector<File*>& countedFiles() {
  static std::vector<File*> files;
  return files;
}
inline sqlite3_int64 bytesUsed() {
  sqlite3_int64 used = 0;
  for (File* f : countedFiles()) {
    sqlite3_int64 size = 0;
    if (f->real->pMethods && f->real->pMethods->xFileSize(f->real, &size) == SQLITE_OK) used += size;
  }
  return used;
}
inline std::atomic<long long>& quota() {
  static std::atomic<long long> q{0};
  return q;
}
#define FAILING_VFS_FORWARD(name, ...) inner(f)->pMethods->name(inner(f) __VA_OPT__(, ) __VA_ARGS__)

inline int xClose(sqlite3_file* f) {
  auto& files = countedFiles();
  files.erase(std::remove(files.begin(), files.end(), reinterpret_cast<File*>(f)), files.end());
  return FAILING_VFS_FORWARD(xClose);
}
inline int xRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) { return FAILING_VFS_FORWARD(xRead, buf, n, at); }
inline int xWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
  if (on(FullDisk)) return SQLITE_FULL;
  if (on(Quota) && reinterpret_cast<File*>(f)->counted) {
    sqlite3_int64 size = 0;
    inner(f)->pMethods->xFileSize(inner(f), &size);
    if (at + n > size && bytesUsed() + (at + n - size) > quota().load()) return SQLITE_FULL;
  }
  return FAILING_VFS_FORWARD(xWrite, buf, n, at);
}
inline int xTruncate(sqlite3_file* f, sqlite3_int64 size) { return FAILING_VFS_FORWARD(xTruncate, size); }
// Syncs asked for by the calling thread, failed ones too.
inline int& syncsOnThisThread() {
  thread_local int n = 0;
  return n;
}
inline int xSync(sqlite3_file* f, int flags) {
  ++syncsOnThisThread();
  if (on(FailedSync)) return SQLITE_IOERR_FSYNC;
  return FAILING_VFS_FORWARD(xSync, flags);
}
inline int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return FAILING_VFS_FORWARD(xFileSize, size); }
inline int xLock(sqlite3_file* f, int level) { return FAILING_VFS_FORWARD(xLock, level); }
inline int xUnlock(sqlite3_file* f, int level) { return FAILING_VFS_FORWARD(xUnlock, level); }
inline int xCheckReservedLock(sqlite3_file* f, int* out) { return FAILING_VFS_FORWARD(xCheckReservedLock, out); }
inline int xFileControl(sqlite3_file* f, int op, void* arg) { return FAILING_VFS_FORWARD(xFileControl, op, arg); }
inline int xSectorSize(sqlite3_file* f) { return FAILING_VFS_FORWARD(xSectorSize); }
inline int xDeviceCharacteristics(sqlite3_file* f) { return FAILING_VFS_FORWARD(xDeviceCharacteristics); }
inline int xShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** p) {
  // The system layer opens the index file on the first map; without write
  // access to the folder a missing one cannot be made.
  const char* name = reinterpret_cast<File*>(f)->name;
  struct stat st;
  if (readOnlyHere(name) && stat((std::string(name) + "-shm").c_str(), &st) != 0) return SQLITE_CANTOPEN;
  return FAILING_VFS_FORWARD(xShmMap, page, size, extend, p);
}
inline int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return FAILING_VFS_FORWARD(xShmLock, offset, n, flags);
}
inline void xShmBarrier(sqlite3_file* f) { FAILING_VFS_FORWARD(xShmBarrier); }
inline int xShmUnmap(sqlite3_file* f, int deleteFlag) { return FAILING_VFS_FORWARD(xShmUnmap, deleteFlag); }
inline int xFetch(sqlite3_file* f, sqlite3_int64 at, int n, void** p) { return FAILING_VFS_FORWARD(xFetch, at, n, p); }
inline int xUnfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return FAILING_VFS_FORWARD(xUnfetch, at, p); }
#undef FAILING_VFS_FORWARD

inline const sqlite3_io_methods kMethods = {
    3,
    xClose,
    xRead,
    xWrite,
    xTruncate,
    xSync,
    xFileSize,
    xLock,
    xUnlock,
    xCheckReservedLock,
    xFileControl,
    xSectorSize,
    xDeviceCharacteristics,
    xShmMap,
    xShmLock,
    xShmBarrier,
    xShmUnmap,
    xFetch,
    xUnfetch,
};

inline int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  auto* f = reinterpret_cast<File*>(file);
  f->real = reinterpret_cast<sqlite3_file*>(f + 1);
  std::memset(f->real, 0, size_t(real()->szOsFile));
  // What the system layer does when a file cannot be opened for writing:
  // it opens it for reading and says so in the out flags.
  const bool persistent = (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL)) != 0;
  f->name = name;
  if (readOnlyHere(name) && persistent && (flags & SQLITE_OPEN_READWRITE))
    flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
  const int rc = real()->xOpen(real(), name, f->real, flags, outFlags);
  // SQLite closes a file whose methods are set, even after a failed open.
  f->base.pMethods = f->real->pMethods ? &kMethods : nullptr;
  f->counted = persistent && f->base.pMethods;
  if (f->counted) countedFiles().push_back(f);
  return rc;
}
inline int xDelete(sqlite3_vfs*, const char* name, int syncDir) { return real()->xDelete(real(), name, syncDir); }
inline int xAccess(sqlite3_vfs*, const char* name, int what, int* out) {
  if (what == SQLITE_ACCESS_READWRITE && readOnlyHere(name)) {
    *out = 0;
    return SQLITE_OK;
  }
  return real()->xAccess(real(), name, what, out);
}
inline int xFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
  return real()->xFullPathname(real(), name, n, out);
}
inline void* xDlOpen(sqlite3_vfs*, const char* name) { return real()->xDlOpen(real(), name); }
inline void xDlError(sqlite3_vfs*, int n, char* msg) { real()->xDlError(real(), n, msg); }
inline void (*xDlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return real()->xDlSym(real(), h, sym); }
inline void xDlClose(sqlite3_vfs*, void* h) { real()->xDlClose(real(), h); }
inline int xRandomness(sqlite3_vfs*, int n, char* out) { return real()->xRandomness(real(), n, out); }
inline int xSleep(sqlite3_vfs*, int us) { return real()->xSleep(real(), us); }
inline int xCurrentTime(sqlite3_vfs*, double* t) { return real()->xCurrentTime(real(), t); }
inline int xGetLastError(sqlite3_vfs*, int n, char* msg) { return real()->xGetLastError(real(), n, msg); }
inline int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) { return real()->xCurrentTimeInt64(real(), t); }

}  // namespace detail

// Makes the failing layer SQLite's default (once per process; it stays, and
// passes everything through while no fault is on) and sets the faults.
inline void set(unsigned faults) {
  static sqlite3_vfs vfs = [] {
    detail::real() = sqlite3_vfs_find(nullptr);
    sqlite3_vfs* r = detail::real();
    sqlite3_vfs v{};
    v.iVersion = 2;
    v.szOsFile = int(sizeof(detail::File)) + r->szOsFile;
    v.mxPathname = r->mxPathname;
    v.zName = "failing";
    v.xOpen = detail::xOpen;
    v.xDelete = detail::xDelete;
    v.xAccess = detail::xAccess;
    v.xFullPathname = detail::xFullPathname;
    v.xDlOpen = detail::xDlOpen;
    v.xDlError = detail::xDlError;
    v.xDlSym = detail::xDlSym;
    v.xDlClose = detail::xDlClose;
    v.xRandomness = detail::xRandomness;
    v.xSleep = detail::xSleep;
    v.xCurrentTime = detail::xCurrentTime;
    v.xGetLastError = detail::xGetLastError;
    v.xCurrentTimeInt64 = detail::xCurrentTimeInt64;
    return v;
  }();
  static const bool registered = sqlite3_vfs_register(&vfs, 1) == SQLITE_OK;
  (void)registered;
  detail::faults() = faults;
}

// Syncs of files that the calling thread has asked the layer for so far.
inline int syncsOnThisThread() { return detail::syncsOnThisThread(); }

// Limits ReadOnly to the files whose path starts with `prefix` (empty: every file).
inline void setReadOnlyUnder(const std::string& prefix) { detail::readOnlyScope() = prefix; }

// The size of the disk under Quota.
inline void setQuota(long long bytes) { detail::quota() = bytes; }
// What the open store's files hold now.
inline long long bytesUsed() { return detail::bytesUsed(); }

// Switches faults on for its life.
struct Scoped {
  explicit Scoped(unsigned faults) { set(faults); }
  ~Scoped() { set(None); }
  Scoped(const Scoped&) = delete;
  Scoped& operator=(const Scoped&) = delete;
};

}  // namespace failing_vfs
