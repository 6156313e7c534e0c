/*
 * Gives SQLite a file layer whose reads and writes work on strings in memory. vfsOpen finds or
 * makes the Node for a path and builds a File in SQLite's buffer; handles opened on the same path
 * share that Node, so they see the same bytes and the same WAL index. The last fileClose writes a
 * changed Node to disk and drops it from the table. Calls that are not about files go to realVfs,
 * which useMemoryFiles must set before SQLite can reach any of them.
 */
#include "fuzz/memory_vfs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace fuzz {

namespace {

// Far beyond any store the harness sees; a write past it is refused as a full disk
// rather than taking the machine's memory.
constexpr sqlite3_int64 kMaxFileBytes = sqlite3_int64(1) << 30;

// One file's contents while any handle has it open.
struct Node {
  std::string path;  // empty: a temporary file that never reaches the disk
  std::string data;
  // Set by fileWrite and fileTruncate; a file that was only read is not rewritten at its last
  // close.
  bool dirty = false;
  bool deleted = false;  // removed while open: nothing is written back
  // Counts the open Files. The shared_ptr count would not do, because the table in openNodes holds
  // a reference too.
  int handles = 0;
  // Each region is its own allocation, so growing the vector moves only the pointers and the
  // addresses already given to SQLite stay valid.
  std::vector<std::unique_ptr<char[]>> shm;  // the WAL index, region by region
};

// Nodes by path, each with at least one open handle. Temporary files are not entered, and a
// deleted file leaves at once even while handles still use it.
std::map<std::string, std::shared_ptr<Node>>& openNodes() {
  static std::map<std::string, std::shared_ptr<Node>> nodes;
  return nodes;
}

// Null until useMemoryFiles has run, which also makes it the mark that the layer is registered.
sqlite3_vfs* realVfs = nullptr;

// SQLite hands the layer szOsFile raw bytes per handle; a File is built in them.
struct File {
  // Must stay the first member: SQLite passes a sqlite3_file pointer and asFile casts it to the
  // whole File.
  sqlite3_file base;
  std::shared_ptr<Node> node;
  bool readOnly = false;
  int persistWal = 0;
  int powersafeOverwrite = 1;
  // Kept per handle and only reported through SQLITE_FCNTL_LOCKSTATE; it is not compared with
  // other handles.
  int lock = SQLITE_LOCK_NONE;
};

File* asFile(sqlite3_file* f) { return reinterpret_cast<File*>(f); }

// Replaces `out` with the file's bytes, read in blocks until read returns 0. On false, `out` may
// hold a part of the file.
bool readWhole(const std::string& path, std::string& out) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  out.clear();
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    out.append(buf, size_t(n));
  }
  ::close(fd);
  return true;
}

// True only when every byte was written and close succeeded too. With empty data the loop is
// skipped and an empty file remains, which is how vfsOpen creates a new one.
bool writeWhole(const std::string& path, const std::string& data) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      return false;
    }
    // write may take less than asked: after 4096 of 10000 bytes the next round starts at 4096 with
    // 5904 left.
    done += size_t(n);
  }
  return ::close(fd) == 0;
}

// Takes the Node out of the File first, since its contents are still needed for the write-back. A
// failed write-back is reported, but the handle is closed all the same.
int fileClose(sqlite3_file* f) {
  File* file = asFile(f);
  std::shared_ptr<Node> node = std::move(file->node);
  int rc = SQLITE_OK;
  if (--node->handles == 0 && !node->path.empty()) {
    auto it = openNodes().find(node->path);
    // After a delete, the same path may have been opened again with a newer Node. The comparison
    // keeps this close from removing that newer entry.
    if (it != openNodes().end() && it->second == node) openNodes().erase(it);
    if (!node->deleted && node->dirty && !writeWhole(node->path, node->data)) rc = SQLITE_IOERR_CLOSE;
  }
  // The File was built by placement new in bytes SQLite owns, so only the destructor runs here and
  // no memory is freed.
  file->~File();
  return rc;
}

// A read past the end must fill the rest with zeros, as SQLite relies on it. With 100 bytes
// stored, reading 50 at offset 80 copies 20, clears 30 and returns the short-read code.
int fileRead(sqlite3_file* f, void* buf, int amount, sqlite3_int64 offset) {
  const std::string& data = asFile(f)->node->data;
  const sqlite3_int64 size = sqlite3_int64(data.size());
  const sqlite3_int64 n = offset >= size ? 0 : std::min<sqlite3_int64>(amount, size - offset);
  if (n > 0) std::memcpy(buf, data.data() + offset, size_t(n));
  if (n == amount) return SQLITE_OK;
  std::memset(static_cast<char*>(buf) + n, 0, size_t(amount - n));
  return SQLITE_IOERR_SHORT_READ;
}

int fileWrite(sqlite3_file* f, const void* buf, int amount, sqlite3_int64 offset) {
  File* file = asFile(f);
  if (file->readOnly) return SQLITE_IOERR_WRITE;
  if (offset + amount > kMaxFileBytes) return SQLITE_FULL;
  std::string& data = file->node->data;
  // A write beyond the end fills the gap with zeros: 50 bytes at offset 200 of a 100-byte file
  // grow it to 250, with 100 to 199 zero.
  if (sqlite3_int64(data.size()) < offset + amount) data.resize(size_t(offset + amount), '\0');
  std::memcpy(data.data() + offset, buf, size_t(amount));
  file->node->dirty = true;
  return SQLITE_OK;
}

int fileTruncate(sqlite3_file* f, sqlite3_int64 size) {
  File* file = asFile(f);
  if (file->readOnly) return SQLITE_IOERR_TRUNCATE;
  if (size > kMaxFileBytes) return SQLITE_FULL;
  file->node->data.resize(size_t(size), '\0');
  file->node->dirty = true;
  return SQLITE_OK;
}

// Nothing to flush: the bytes go to disk at the last close.
int fileSync(sqlite3_file*, int) { return SQLITE_OK; }

int fileSize(sqlite3_file* f, sqlite3_int64* size) {
  *size = sqlite3_int64(asFile(f)->node->data.size());
  return SQLITE_OK;
}

// Locking only raises the level and fileUnlock only lowers it, so a request for a level already
// passed changes nothing.
int fileLock(sqlite3_file* f, int level) {
  asFile(f)->lock = std::max(asFile(f)->lock, level);
  return SQLITE_OK;
}

int fileUnlock(sqlite3_file* f, int level) {
  asFile(f)->lock = std::min(asFile(f)->lock, level);
  return SQLITE_OK;
}

// Answers that nobody holds a reserved lock. SQLite asks this when it decides whether a leftover
// journal must be rolled back.
int fileCheckReservedLock(sqlite3_file*, int* out) {
  *out = 0;
  return SQLITE_OK;
}

// The controls the real layer answers and SQLite or the store rely on.
int fileControl(sqlite3_file* f, int op, void* arg) {
  File* file = asFile(f);
  // SQLite's convention for these switches: a negative value asks for the current setting, 0 or
  // more sets it.
  auto flag = [](int& setting, void* a) {
    int* v = static_cast<int*>(a);
    if (*v < 0)
      *v = setting;
    else
      setting = *v ? 1 : 0;
    return SQLITE_OK;
  };
  switch (op) {
    case SQLITE_FCNTL_PERSIST_WAL: return flag(file->persistWal, arg);
    case SQLITE_FCNTL_POWERSAFE_OVERWRITE: return flag(file->powersafeOverwrite, arg);
    case SQLITE_FCNTL_LOCKSTATE: *static_cast<int*>(arg) = file->lock; return SQLITE_OK;
    case SQLITE_FCNTL_HAS_MOVED: *static_cast<int*>(arg) = 0; return SQLITE_OK;
    // The caller releases this string with sqlite3_free, so it has to come from SQLite's
    // allocator.
    case SQLITE_FCNTL_VFSNAME: *static_cast<char**>(arg) = sqlite3_mprintf("memory"); return SQLITE_OK;
    default: return SQLITE_NOTFOUND;
  }
}

int fileSectorSize(sqlite3_file*) { return 4096; }  // what the real layer reports on Linux

int fileDeviceCharacteristics(sqlite3_file* f) {
  return asFile(f)->powersafeOverwrite ? SQLITE_IOCAP_POWERSAFE_OVERWRITE : 0;
}

// Without `extend` a region that does not exist yet is no error: the pointer is null and the
// result OK. With it, all regions up to the wanted one are made, zeroed as SQLite expects: asking
// for region 2 first creates 0, 1 and 2.
int fileShmMap(sqlite3_file* f, int region, int regionSize, int extend, void volatile** out) {
  auto& shm = asFile(f)->node->shm;
  if (size_t(region) >= shm.size()) {
    if (!extend) {
      *out = nullptr;
      return SQLITE_OK;
    }
    while (shm.size() <= size_t(region)) shm.push_back(std::make_unique<char[]>(size_t(regionSize)));
  }
  *out = shm[size_t(region)].get();
  return SQLITE_OK;
}

int fileShmLock(sqlite3_file*, int, int, int) { return SQLITE_OK; }

void fileShmBarrier(sqlite3_file*) { std::atomic_thread_fence(std::memory_order_seq_cst); }

// Clearing frees the index for every handle on this Node; without the flag it stays for the next
// mapping.
int fileShmUnmap(sqlite3_file* f, int deleteFlag) {
  if (deleteFlag) asFile(f)->node->shm.clear();
  return SQLITE_OK;
}

// Version 2 of the method table covers the shared-memory calls that WAL needs. The two null
// entries are the memory-mapping calls of version 3.
const sqlite3_io_methods kFileMethods = {2,
                                         fileClose,
                                         fileRead,
                                         fileWrite,
                                         fileTruncate,
                                         fileSync,
                                         fileSize,
                                         fileLock,
                                         fileUnlock,
                                         fileCheckReservedLock,
                                         fileControl,
                                         fileSectorSize,
                                         fileDeviceCharacteristics,
                                         fileShmMap,
                                         fileShmLock,
                                         fileShmBarrier,
                                         fileShmUnmap,
                                         nullptr,
                                         nullptr};

// Returns before a File is built on every failure, and enters a new Node in the table only once
// its contents are loaded, so a refused open leaves no entry behind.
int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  f->pMethods = nullptr;  // until opened: SQLite then never calls close
  bool readOnly = (flags & SQLITE_OPEN_READONLY) != 0;
  std::shared_ptr<Node> node;
  // Such a file gets a private Node with an empty path, so no other open finds it and fileClose
  // writes nothing.
  if (!name || (flags & SQLITE_OPEN_DELETEONCLOSE)) {
    node = std::make_shared<Node>();
  } else if (auto it = openNodes().find(name); it != openNodes().end()) {
    // Exclusive means the file must be created by this call; one already open exists by
    // definition.
    if (flags & SQLITE_OPEN_EXCLUSIVE) return SQLITE_CANTOPEN;
    node = it->second;
  } else {
    node = std::make_shared<Node>();
    node->path = name;
    struct stat st {};
    if (::stat(name, &st) == 0) {
      if (!S_ISREG(st.st_mode) || (flags & SQLITE_OPEN_EXCLUSIVE)) return SQLITE_CANTOPEN;
      // As the real layer: a file that cannot be written is opened for reading.
      if (!readOnly && ::access(name, W_OK) != 0) readOnly = true;
      if (!readWhole(name, node->data)) return SQLITE_CANTOPEN;
    } else {
      if (readOnly || !(flags & SQLITE_OPEN_CREATE)) return SQLITE_CANTOPEN;
      // The file shows in the folder from the start, as with the real layer.
      if (!writeWhole(name, {})) return SQLITE_CANTOPEN;
    }
    openNodes()[node->path] = node;
  }
  File* file = new (f) File{};
  file->node = std::move(node);
  file->node->handles++;
  file->readOnly = readOnly;
  // Tells SQLite the mode it really got: a read-write request on a write-protected file comes back
  // with the read-write and create bits cleared and read-only set.
  if (outFlags)
    *outFlags = readOnly ? (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY : flags;
  f->pMethods = &kFileMethods;
  return SQLITE_OK;
}

// Handles still open keep their Node and its bytes, while a later open of the name starts from a
// new one.
int vfsDelete(sqlite3_vfs*, const char* name, int) {
  if (auto it = openNodes().find(name); it != openNodes().end()) {
    it->second->deleted = true;
    openNodes().erase(it);
  }
  if (::unlink(name) == 0) return SQLITE_OK;
  // A missing file gets its own code, because SQLite does not treat that as a failed delete.
  return errno == ENOENT ? SQLITE_IOERR_DELETE_NOENT : SQLITE_IOERR_DELETE;
}

// Existence is answered from the Node when the file is open, since the size on disk may be behind
// the one in memory.
int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
  if (flags == SQLITE_ACCESS_EXISTS) {
    // As the real layer: an empty file counts as missing.
    if (auto it = openNodes().find(name); it != openNodes().end()) {
      *out = !it->second->data.empty();
    } else {
      struct stat st {};
      *out = ::stat(name, &st) == 0 && (!S_ISREG(st.st_mode) || st.st_size > 0);
    }
  } else {
    *out = ::access(name, flags == SQLITE_ACCESS_READWRITE ? (R_OK | W_OK) : R_OK) == 0;
  }
  return SQLITE_OK;
}

int vfsFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
  std::string full = name;
  if (full.empty() || full[0] != '/') {
    char cwd[4096];
    if (!::getcwd(cwd, sizeof cwd)) return SQLITE_CANTOPEN;
    full = std::string(cwd) + "/" + full;
  }
  // `size` includes the closing zero: a buffer of 10 holds a path of at most 9 characters.
  if (int(full.size()) >= size) return SQLITE_CANTOPEN;
  std::memcpy(out, full.c_str(), full.size() + 1);
  return SQLITE_OK;
}

// Everything that is not about files comes from the real layer.
void* vfsDlOpen(sqlite3_vfs*, const char* name) { return realVfs->xDlOpen(realVfs, name); }
void vfsDlError(sqlite3_vfs*, int n, char* out) { realVfs->xDlError(realVfs, n, out); }
void (*vfsDlSym(sqlite3_vfs*, void* lib, const char* sym))(void) { return realVfs->xDlSym(realVfs, lib, sym); }
void vfsDlClose(sqlite3_vfs*, void* lib) { realVfs->xDlClose(realVfs, lib); }
int vfsRandomness(sqlite3_vfs*, int n, char* out) { return realVfs->xRandomness(realVfs, n, out); }
int vfsSleep(sqlite3_vfs*, int us) { return realVfs->xSleep(realVfs, us); }
int vfsCurrentTime(sqlite3_vfs*, double* t) { return realVfs->xCurrentTime(realVfs, t); }
int vfsGetLastError(sqlite3_vfs*, int n, char* out) { return realVfs->xGetLastError(realVfs, n, out); }
int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) { return realVfs->xCurrentTimeInt64(realVfs, t); }

// The second entry tells SQLite how many bytes to allocate per handle, so it must follow the size
// of File.
sqlite3_vfs memoryVfs = {2,
                         int(sizeof(File)),
                         512,
                         nullptr,
                         "kidsort-memory",
                         nullptr,
                         vfsOpen,
                         vfsDelete,
                         vfsAccess,
                         vfsFullPathname,
                         vfsDlOpen,
                         vfsDlError,
                         vfsDlSym,
                         vfsDlClose,
                         vfsRandomness,
                         vfsSleep,
                         vfsCurrentTime,
                         vfsGetLastError,
                         vfsCurrentTimeInt64,
                         nullptr,
                         nullptr,
                         nullptr};

}  // namespace

void useMemoryFiles() {
  if (realVfs) return;
  // Must come before the registration: afterwards the default is memoryVfs itself, and the
  // forwarding calls would call themselves without end.
  realVfs = sqlite3_vfs_find(nullptr);
  sqlite3_vfs_register(&memoryVfs, 1);
}

}  // namespace fuzz
