#include "engine/data/prefs.h"

#include <sqlite3.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <system_error>
#include <vector>
#ifndef KIDSORT_NO_THREADS
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/log.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// Marks a database as ours, laid out as below; anything else is a wrong schema.
constexpr int kSchemaVersion = 1;
constexpr const char* kTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL,"
    " value NOT NULL CHECK (typeof(value) IN ('integer', 'text')))";
// SQLite's own index of the primary key: the only other object a store of ours holds.
constexpr const char* kKeyIndex = "sqlite_autoindex_prefs_1";

// What went wrong while opening: a damaged file is set aside, any other
// failure (no permission, a full disk, a folder in the way) leaves the file
// alone and the store keeps its changes for this run only.
struct OpenError {
  bool damaged = false;
  std::string reason;
};

// Errors that say the file itself cannot serve as our database: not one at
// all, broken, laid out in a format this SQLite does not read ("unsupported
// file format" comes as a plain SQLITE_ERROR), or a schema that does not parse.
// Our own statements are fixed and valid, so a plain error while reading the
// file comes from the file. Environment failures (permissions, a full disk,
// input/output errors, another program's lock, memory) are not damage.
bool isDamageCode(int rc) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_ERROR:
    case SQLITE_SCHEMA:
    case SQLITE_RANGE:
    case SQLITE_MISMATCH: return true;
    default: return false;
  }
}

// How many mended rows one log line names (the rest are counted).
constexpr size_t kMaxMendedNamed = 5;

// How long the last commit before exit may wait for another program's lock.
constexpr int kExitWaitMs = 2000;
// How long opening may wait for it (start-up, before the first frame).
constexpr int kOpenWaitMs = 100;

// Percent-escapes what a URI file name may not hold as it is.
std::string uriEscape(const std::string& path) {
  std::string out;
  for (unsigned char c : path) {
    if (c == '%' || c == '?' || c == '#' || c < 0x21 || c > 0x7e) {
      static const char hex[] = "0123456789ABCDEF";
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += char(c);
    }
  }
  return out;
}

// The file and its folder may be written by this process.
bool writable(const fs::path& file) {
  const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
  return access(file.c_str(), W_OK) == 0 && access(dir.c_str(), W_OK) == 0;
}

std::string timestamp() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

#ifndef KIDSORT_NO_THREADS
// SQLite's own threshold: the log is moved into the main file once it holds
// this many pages.
constexpr int kCheckpointPages = 1000;

// Moves the write-ahead log into the main file (a checkpoint) on a thread and
// a connection of its own, when a commit has filled it. SQLite would do it in
// the commit that fills the log, and a checkpoint syncs the log and the main
// file to the disk (tens of milliseconds on a busy disk) where a commit of
// the frame syncs nothing. Commits are as durable as before: each is whole
// in the log when it returns, the checkpoint copies only what is committed,
// and one cut short by a crash is done again from the log at the next open.
// Passive: it never waits for, nor holds up, a commit. A build without
// threads (the web page) keeps SQLite's own checkpoints.
class Checkpointer {
 public:
  explicit Checkpointer(const fs::path& file) {
    // A connection learns that the file is in WAL form, and opens the log,
    // when it first reads the file: a read, ended at once, does that here,
    // so that the thread only checkpoints.
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
      sqlite3_close_v2(db_);
      db_ = nullptr;
      return;
    }
    thread_ = std::thread([this] { run(); });
  }
  ~Checkpointer() {
    {
      std::lock_guard<std::mutex> lock(m_);
      stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
    if (db_) sqlite3_close_v2(db_);
  }
  Checkpointer(const Checkpointer&) = delete;
  Checkpointer& operator=(const Checkpointer&) = delete;

  bool running() const { return db_ != nullptr; }
  void ask() {
    {
      std::lock_guard<std::mutex> lock(m_);
      asked_ = true;
    }
    wake_.notify_one();
  }
  // Held while a checkpoint runs: the store's own checkpoint on a full disk
  // takes it, so that the two never meet.
  std::mutex& checkpointLock() { return checkpointing_; }

 private:
  void run() {
    std::unique_lock<std::mutex> lock(m_);
    while (true) {
      wake_.wait(lock, [&] { return asked_ || stop_; });
      if (stop_) return;
      asked_ = false;
      lock.unlock();
      {
        // A checkpoint that fails (a full disk, another program's lock) is
        // tried again when a commit next finds the log full.
        std::lock_guard<std::mutex> busy(checkpointing_);
        sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
      }
      lock.lock();
    }
  }

  sqlite3* db_ = nullptr;
  std::mutex m_, checkpointing_;
  std::condition_variable wake_;
  bool asked_ = false, stop_ = false;
  std::thread thread_;
};
#endif

}  // namespace

struct Prefs::Db {
  sqlite3* db = nullptr;
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* del = nullptr;
  bool saveFailureLogged = false;
#ifndef KIDSORT_NO_THREADS
  std::unique_ptr<Checkpointer> checkpointer;  // made the first time the log is full
  fs::path file;
  bool logFull = false;  // a commit has filled the log

  // After each commit: the pages now in the log (SQLite's commit hook for a
  // log, with this Db as its context). It replaces SQLite's own checkpoint
  // in the commit.
  static int committed(void* self, sqlite3*, const char*, int pages) {
    if (pages >= kCheckpointPages) static_cast<Db*>(self)->logFull = true;
    return SQLITE_OK;
  }
  void checkpointAside(const fs::path& path) {
    file = path;
    sqlite3_wal_hook(db, &Db::committed, this);
  }
  // After a commit that filled the log: the checkpoint goes to its thread,
  // or, where that cannot start, is made here as SQLite would have made it.
  void checkpointIfFull() {
    if (!logFull) return;
    logFull = false;
    if (!checkpointer || !checkpointer->running()) checkpointer = std::make_unique<Checkpointer>(file);
    if (checkpointer->running())
      checkpointer->ask();
    else
      sqlite3_wal_checkpoint(db, "main");
  }
#endif

  ~Db() { close(); }
  void close() {
#ifndef KIDSORT_NO_THREADS
    // First, so that the store's own connection is the last one: closing it
    // then moves the log into the main file and removes it, as at every exit.
    checkpointer.reset();
#endif
    sqlite3_finalize(put);
    sqlite3_finalize(del);
    put = del = nullptr;
    if (db) sqlite3_close_v2(db);
    db = nullptr;
  }
  std::string message() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

  void setKeepJournal(bool on) {
    int flag = on ? 1 : 0;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &flag);
  }

  // Runs SQL without parameters (pragmas, transaction control).
  int exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

  // Opens and checks the file, then reads every key into `out`. On failure
  // returns the error and leaves the connection closed.
  // `readOnly` only reads what is saved (a folder we may not write to).
  std::optional<OpenError> open(const fs::path& file, std::map<std::string, Value>& out, bool readOnly = false) {
    auto fail = [&](int rc, std::string why) -> std::optional<OpenError> {
      OpenError e{isDamageCode(rc), std::move(why)};
      close();
      return e;
    };
    int rc = SQLITE_OK;
    if (readOnly) {
      // Without write access SQLite cannot make the WAL index; "immutable" reads
      // the main file alone, which holds everything after a clean close.
      std::string uri = "file:" + uriEscape(file.string()) + "?mode=ro";
      rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
      if (rc == SQLITE_OK && exec("PRAGMA quick_check") != SQLITE_OK) {
        close();
        // A log of commits not yet in the main file, whose index is gone and
        // cannot be made here (a crash, then the folder turned read-only):
        // a private copy of the two files shows the last committed state.
        std::error_code ec;
        const fs::path wal = file.string() + "-wal";
        if (fs::file_size(wal, ec) > 0 && !ec) {
          if (!copied)
            if (auto shown = readCopy(file, out)) return *shown;
          olderState = true;
        }
        uri += "&immutable=1";
        rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
      }
    } else {
      rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    }
    if (rc != SQLITE_OK) return fail(rc, message());
    // Whether the file layer gave the file for reading only (before any read,
    // this is not yet mixed with what the file's header allows).
    const bool openedForReading = sqlite3_db_readonly(db, "main") == 1;
    // Until the file has passed its checks, closing it must not remove its
    // journal files: a damaged store is kept aside whole.
    setKeepJournal(true);
    sqlite3_extended_result_codes(db, 1);
    // Opening may wait a moment for another program's lock; frame commits never do (see below).
    sqlite3_busy_timeout(db, kOpenWaitMs);

    // Integrity first: a file that is not a database fails right here. The
    // full check, because the quick one skips the contents of the key index,
    // and a damaged index passes it yet refuses every later write.
    // A row whose value is neither an integer nor a text (another program
    // wrote it) is reported by the check too; such rows alone are not damage:
    // they are mended below and everything else is kept.
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, readOnly ? "PRAGMA quick_check" : "PRAGMA integrity_check", -1, &st, nullptr);
    std::string check;
    bool oddRows = false;
    if (rc == SQLITE_OK) {
      while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        auto t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const std::string line = t ? t : "";
        if (line == "ok") continue;
        if (line == "CHECK constraint failed in prefs" || line == "NULL value in prefs.value")
          oddRows = true;
        else
          check += (check.empty() ? "" : " ") + line;
      }
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return fail(rc, message());
    if (!check.empty()) {
      for (char& ch : check)
        if (ch == '\n') ch = ' ';
      return fail(SQLITE_CORRUPT, "integrity check failed: " + check);
    }

    // Schema: a fresh file gets ours; a file of ours must have exactly it.
    int version = -1, tables = -1;
    auto scalar = [&](const char* sql, int& v) {
      sqlite3_stmt* s = nullptr;
      int r = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
      if (r == SQLITE_OK && (r = sqlite3_step(s)) == SQLITE_ROW) v = sqlite3_column_int(s, 0), r = SQLITE_OK;
      sqlite3_finalize(s);
      return r;
    };
    if ((rc = scalar("PRAGMA user_version", version)) != SQLITE_OK ||
        (rc = scalar("SELECT count(*) FROM sqlite_master", tables)) != SQLITE_OK)
      return fail(rc, message());
    // WAL: a commit is one append, and a killed process never leaves the file half written.
    // synchronous=NORMAL: a commit survives the process being killed at any
    // moment; only a power cut can take back the last commits, never corrupt.
    auto walMode = [&](bool synced) {
      int r = exec("PRAGMA journal_mode = WAL");
      return r != SQLITE_OK || !synced ? r : exec("PRAGMA synchronous = NORMAL");
    };
    if (version == 0 && tables == 0) {
      if (readOnly) return std::nullopt;  // an empty file: nothing saved yet
      // A new store is made in WAL and unsynced: the first start then writes
      // its empty schema without waiting on the disk. A killed process loses
      // nothing the kernel already holds, and a power cut now can only cost
      // a store with nothing in it yet; synchronous=NORMAL follows below.
      if ((rc = exec("PRAGMA synchronous = OFF")) != SQLITE_OK || (rc = walMode(false)) != SQLITE_OK)
        return fail(rc, message());
      const std::string schema = std::string(kTable) + "; PRAGMA user_version = 1;";
      if ((rc = exec("BEGIN")) != SQLITE_OK || (rc = exec(schema.c_str())) != SQLITE_OK ||
          (rc = exec("COMMIT")) != SQLITE_OK)
        return fail(rc, message());
    } else {
      // Exactly our table and its key index: another check, a trigger or an
      // extra table could refuse or undo every write we make.
      rc = sqlite3_prepare_v2(db, "SELECT type, name, sql FROM sqlite_master ORDER BY name", -1, &st, nullptr);
      if (rc != SQLITE_OK) return fail(rc, message());
      std::vector<std::string> found;
      while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::string row;
        for (int c = 0; c < 3; ++c) {
          auto t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
          row += std::string(t ? t : "(null)", t ? size_t(sqlite3_column_bytes(st, c)) : 6) + '\n';
        }
        found.push_back(std::move(row));
      }
      sqlite3_finalize(st);
      if (rc != SQLITE_DONE) return fail(rc, message());
      const std::vector<std::string> ours = {"table\nprefs\n" + std::string(kTable) + "\n",
                                             "index\n" + std::string(kKeyIndex) + "\n(null)\n"};
      if (version != kSchemaVersion || found.size() != 2 || found[0] != ours[0] || found[1] != ours[1])
        return fail(SQLITE_FORMAT, "not a preference database of this program");
    }

    // A header that forbids writing (a newer write format) makes SQLite refuse
    // every write although the file and folder are ours to write: damage, or
    // every run would lose its changes.
    auto writeFailed = [&](int rc) -> std::optional<OpenError> {
      const bool refusedAlthoughWritable = (rc & 0xff) == SQLITE_READONLY && !openedForReading && writable(file);
      std::string why = message();
      close();
      return OpenError{refusedAlthoughWritable || isDamageCode(rc), why};
    };
    // Switching to WAL writes the header, so a header forbidding that fails here.
    if (!readOnly && (rc = walMode(true)) != SQLITE_OK) return writeFailed(rc);
    // A file already in WAL form is not written by the switch: a write that is rolled back tells.
    if (!readOnly) {
      rc = exec("BEGIN IMMEDIATE");
      if (rc == SQLITE_OK) {
        rc = exec("PRAGMA user_version = 1");  // a real write, taken back at once
        exec("ROLLBACK");
      }
      // Another program writing right now: nothing is known yet, commits will retry.
      if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) rc = SQLITE_OK;
      if (rc != SQLITE_OK) return writeFailed(rc);
    }

    // Odd rows, mended in the file when it may be written (one transaction,
    // before anything is read) and in what is read in any case: a whole
    // number in the integers' range becomes that integer, any other real
    // number its decimal text (a place), and bytes or an empty value are
    // dropped. Nothing else is touched.
    auto wholeInt = [](double v) { return v >= INT_MIN && v <= INT_MAX && v == double(sqlite3_int64(v)); };
    auto oddRow = [&](int type, double v) {
      return type == SQLITE_BLOB    ? " (bytes, dropped)"
             : type != SQLITE_FLOAT ? " (empty, dropped)"
             : wholeInt(v)          ? " (a real number, now an integer)"
                                    : " (a real number, now a text)";
    };
    std::vector<std::string> mended;
    if (oddRows) {
      rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs WHERE typeof(value) NOT IN ('integer', 'text')", -1,
                              &st, nullptr);
      if (rc != SQLITE_OK) return fail(rc, message());
      while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        auto keyText = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const std::string key = quoteForLog(std::string(keyText ? keyText : "", size_t(sqlite3_column_bytes(st, 0))));
        const int type = sqlite3_column_type(st, 1);
        mended.push_back(key + oddRow(type, sqlite3_column_double(st, 1)));
      }
      sqlite3_finalize(st);
      if (rc != SQLITE_DONE) return fail(rc, message());
    }
    if (!mended.empty() && !readOnly) {
      rc = exec(
          "BEGIN IMMEDIATE;"
          " UPDATE prefs SET value = CAST(value AS INTEGER) WHERE typeof(value) = 'real'"
          "  AND value BETWEEN -2147483648 AND 2147483647 AND value = CAST(value AS INTEGER);"
          " UPDATE prefs SET value = CAST(value AS TEXT) WHERE typeof(value) = 'real';"
          " DELETE FROM prefs WHERE typeof(value) NOT IN ('integer', 'text');"
          " COMMIT;");
      if (rc != SQLITE_OK) {
        const int failed = rc;
        exec("ROLLBACK");
        // Another program writing right now: the rows are mended as read, and in the file next time.
        if ((failed & 0xff) != SQLITE_BUSY && (failed & 0xff) != SQLITE_LOCKED) return writeFailed(failed);
      }
    }
    rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr);
    if (rc != SQLITE_OK) return fail(rc, message());
    std::map<std::string, Value> read;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      auto keyText = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      std::string key(keyText ? keyText : "", size_t(sqlite3_column_bytes(st, 0)));
      const int type = sqlite3_column_type(st, 1);
      if (type == SQLITE_INTEGER) {
        sqlite3_int64 v = sqlite3_column_int64(st, 1);
        if (v < INT_MIN || v > INT_MAX) continue;  // never written by us; ignore rather than wrap
        read[key] = int(v);
      } else if (type == SQLITE_TEXT) {
        auto t = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        read[key] = std::string(t ? t : "", size_t(sqlite3_column_bytes(st, 1)));
      } else {
        // As mended above. The quick check of a store read without writing
        // does not look at the values: such a row is first met here.
        const double v = sqlite3_column_double(st, 1);
        if (!oddRows) mended.push_back(quoteForLog(key) + oddRow(type, v));
        if (type == SQLITE_FLOAT && wholeInt(v)) {
          read[key] = int(v);
        } else if (type == SQLITE_FLOAT) {
          auto t = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
          read[key] = std::string(t ? t : "", size_t(sqlite3_column_bytes(st, 1)));
        }
      }
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return fail(rc, message());
    out = std::move(read);
    if (!mended.empty()) {
      std::string list;
      for (size_t i = 0; i < mended.size() && i < kMaxMendedNamed; ++i) list += (i ? ", " : "") + mended[i];
      if (mended.size() > kMaxMendedNamed) list += " and " + std::to_string(mended.size() - kMaxMendedNamed) + " more";
      log("PREFS: " + std::to_string(mended.size()) + " saved value" + (mended.size() == 1 ? " is" : "s are") +
          " of a kind this program does not keep, the rest of " + file.string() + " is kept; " +
          (readOnly ? "read as: " : "mended: ") + list);
    }
    if (readOnly) {
      close();
      return std::nullopt;
    }

    setKeepJournal(false);
    // The frame loop never waits on another program's lock: a blocked commit
    // fails at once, keeps its changes and is tried again next frame.
    sqlite3_busy_timeout(db, 0);
    if ((rc = sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, value) VALUES (?1, ?2)", -1, &put, nullptr)) !=
            SQLITE_OK ||
        (rc = sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &del, nullptr)) != SQLITE_OK)
      return fail(rc, message());
#ifndef KIDSORT_NO_THREADS
    checkpointAside(file);
#endif
    return std::nullopt;
  }

  // Reads `file` and its write-ahead log from copies in a private temporary
  // folder, which is removed again. Nothing when the copies cannot be made
  // or read; otherwise the outcome of opening them.
  std::optional<std::optional<OpenError>> readCopy(const fs::path& file, std::map<std::string, Value>& out) {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "kidsort-prefs-XXXXXX").string();
    if (ec || !mkdtemp(pattern.data())) return std::nullopt;
    const fs::path folder = pattern, copy = folder / file.filename();
    std::optional<std::optional<OpenError>> shown;
    if (fs::copy_file(file, copy, ec) && fs::copy_file(file.string() + "-wal", copy.string() + "-wal", ec)) {
      Db reader;
      reader.copied = true;
      std::map<std::string, Value> read;
      if (!reader.open(copy, read, true) && !reader.olderState) {
        out = std::move(read);
        shown = std::optional<OpenError>();
      }
    }
    fs::remove_all(folder, ec);
    return shown;
  }
  bool copied = false;      // this connection reads a private copy (see readCopy)
  bool olderState = false;  // read only the main file: the last commits in its log are not shown

  // One transaction for every pending change. False (and rolled back) on failure.
  // A full disk may be the write-ahead log's own doing: it grows by every
  // commit until the next checkpoint (every 1,000 pages), so a nearly full
  // disk fills early and then refuses every commit. Moving the log into the
  // main file and truncating it gives that room back, once per write.
  bool write(const std::map<std::string, std::optional<Value>>& pending) {
    if (writeOnce(pending)) return true;
    if ((lastCode & 0xff) != SQLITE_FULL) return false;
    const std::string full = lastError;
#ifndef KIDSORT_NO_THREADS
    std::unique_lock<std::mutex> alone;
    if (checkpointer) alone = std::unique_lock<std::mutex>(checkpointer->checkpointLock());
#endif
    if (exec("PRAGMA wal_checkpoint(TRUNCATE)") != SQLITE_OK || !writeOnce(pending)) {
      lastError = full;
      return false;
    }
    return true;
  }
  bool writeOnce(const std::map<std::string, std::optional<Value>>& pending) {
    auto failed = [&] {
      lastCode = db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM;
      lastError = message();
      exec("ROLLBACK");
      return false;
    };
    if (exec("BEGIN IMMEDIATE") != SQLITE_OK) return failed();
    for (const auto& [key, value] : pending) {
      sqlite3_stmt* s = value ? put : del;
      sqlite3_reset(s);
      sqlite3_clear_bindings(s);
      sqlite3_bind_text(s, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
      if (value) {
        if (auto* i = std::get_if<int>(&*value))
          sqlite3_bind_int(s, 2, *i);
        else {
          const auto& t = std::get<std::string>(*value);
          sqlite3_bind_text(s, 2, t.data(), int(t.size()), SQLITE_TRANSIENT);
        }
      }
      int rc = sqlite3_step(s);
      if (rc != SQLITE_DONE) {
        // The statement's error, before resetting it.
        lastCode = sqlite3_extended_errcode(db);
        lastError = message();
        sqlite3_reset(s);
        exec("ROLLBACK");
        return false;
      }
      sqlite3_reset(s);
    }
    if (exec("COMMIT") != SQLITE_OK) return failed();
    return true;
  }
  int lastCode = SQLITE_OK;
  std::string lastError;
};

fs::path Prefs::defaultDataDir() {
  // Relative XDG paths are to be ignored, as the base-directory rules say.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return fs::path(xdg) / "kidsort";
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/kidsort";
  return {};
}

Prefs::Prefs(const fs::path& dataDir) {
  if (dataDir.empty()) return;  // in memory only
  dbPath_ = dataDir / "prefs.sqlite";
  std::error_code ec;
  // A child's data: folders made here are the user's alone (0700, as the
  // base-directory rules ask of the data home), and so is a new store (0600;
  // SQLite gives its journal files the store's own mode). Folders and files
  // that exist already keep the mode they have.
  std::vector<fs::path> made;
  for (fs::path p = dataDir; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
    made.push_back(p);
    if (p == p.parent_path()) break;
  }
  fs::create_directories(dataDir, ec);
  for (const fs::path& p : made) {
    std::error_code pec;
    if (fs::is_directory(p, pec)) fs::permissions(p, fs::perms::owner_all, fs::perm_options::replace, pec);
  }
  if (ec || !fs::is_directory(dataDir)) {
    log("PREFS: cannot use the data folder " + dataDir.string() + " (" +
        (ec ? ec.message() : std::string("not a folder")) + "); changes last this run only");
    return;
  }

  auto createPrivately = [&] {
    if (int fd = ::open(dbPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600); fd >= 0) ::close(fd);
  };
  createPrivately();
  auto db = std::make_unique<Db>();
  auto err = db->open(dbPath_, values_);
  if (err && err->damaged) {
    // Keep the damaged file (and its journal files) under a new name, never delete it.
    std::string aside = dbPath_.filename().string() + ".damaged-" + timestamp();
    for (int n = 2; fs::exists(dataDir / aside, ec); ++n)
      aside = dbPath_.filename().string() + ".damaged-" + timestamp() + "-" + std::to_string(n);
    fs::rename(dbPath_, dataDir / aside, ec);
    if (ec) {
      log("PREFS: " + dbPath_.string() + " is damaged (" + err->reason + ") and cannot be moved aside (" +
          ec.message() + "); changes last this run only");
      return;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
      fs::path side = dbPath_.string() + suffix;
      if (!fs::exists(side, ec)) continue;
      fs::rename(side, dataDir / (aside + suffix), ec);
      if (ec) {
        // A new store must not start on top of the old journal.
        log("PREFS: " + dbPath_.string() + " is damaged (" + err->reason + "); kept aside as " + aside +
            ", but its journal cannot be moved (" + ec.message() + "); changes last this run only");
        values_.clear();
        return;
      }
    }
    log("PREFS: " + dbPath_.string() + " is damaged (" + err->reason + "), starting empty; kept aside as " + aside);
    values_.clear();
    createPrivately();
    err = db->open(dbPath_, values_);
  }
  if (err) {
    // Not damaged, only out of reach for writing: show what is saved, keep it as it is.
    values_.clear();
    std::error_code ec2;
    Db reader;
    if (!err->damaged && fs::is_regular_file(dbPath_, ec2) && !reader.open(dbPath_, values_, true))
      log("PREFS: cannot write " + dbPath_.string() + " (" + err->reason + "); saved settings are read" +
          (reader.olderState ? " as they were before the last changes, which cannot be read without writing" : "") +
          ", changes last this run only");
    else
      log("PREFS: cannot open " + dbPath_.string() + " (" + err->reason + "); changes last this run only");
    return;
  }
  db_ = std::move(db);
}

// A destructor must not throw: a failure of the last commit (out of memory
// while building the statement, say) is logged and the run ends anyway.
Prefs::~Prefs() {
  try {
    commitAtExit();
  } catch (...) {
    try {
      log("PREFS: the last changes could not be saved at exit");
    } catch (...) {
    }
  }
}

bool Prefs::commitAtExit() {
  commit();
  if (pending_.empty() || !db_) return true;
  // The last chance: wait a bounded time for another program's lock, then
  // say plainly which keys are lost.
  sqlite3_busy_timeout(db_->db, kExitWaitMs);
  const bool saved = db_->write(pending_);
  sqlite3_busy_timeout(db_->db, 0);
  if (!saved) {
    std::string keys;
    for (const auto& [key, value] : pending_) keys += (keys.empty() ? "" : ", ") + key;
    log("PREFS: ERROR: could not save to " + dbPath_.string() + " before exit (" + db_->lastError +
        "); not saved: " + keys);
  }
  pending_.clear();
  return saved;
}

bool Prefs::hasKey(const std::string& key) const { return values_.count(key) > 0; }

int Prefs::getInt(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return 0;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : 0;
}

std::string Prefs::getString(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return {};
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string();
}

void Prefs::setInt(const std::string& key, int value) {
  values_[key] = value;
  pending_[key] = Value(value);
}

void Prefs::setString(const std::string& key, const std::string& value) {
  values_[key] = value;
  pending_[key] = Value(value);
}

void Prefs::deleteKey(const std::string& key) {
  if (values_.erase(key) == 0 && !pending_.count(key)) return;
  pending_[key] = std::nullopt;
}

void Prefs::commit() {
  if (pending_.empty()) return;
  if (!db_) {
    pending_.clear();
    return;
  }
  if (db_->write(pending_)) {
#ifndef KIDSORT_NO_THREADS
    db_->checkpointIfFull();
#endif
    pending_.clear();
    db_->saveFailureLogged = false;
    return;
  }
  // Kept pending: the next frame's commit tries again. Logged once per failing spell.
  if (!db_->saveFailureLogged)
    log("PREFS: cannot save to " + dbPath_.string() + " (" + db_->lastError + "); will retry");
  db_->saveFailureLogged = true;
}

}  // namespace eng
