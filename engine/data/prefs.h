#pragma once
// The persistent preference store: string keys to integers or strings, on
// SQLite. Reads see writes at once (an in-memory map is the truth during the
// run); writes reach the database at the end of the frame they were made in,
// one transaction per frame at most, never waiting for another program's
// lock (a blocked commit keeps its changes for the next frame; only the last
// one, at exit, waits a bounded time). Moving the log of commits into the
// main file, which waits on the disk, is done on a thread of its own where
// there are threads, never by a frame's commit. A damaged database (not a
// database, a failed integrity check, a format this SQLite cannot read or
// write, a wrong schema) is reported in one log line, renamed aside with its
// journal files (never deleted), and the store starts empty. A database that
// cannot be opened or written for any other reason (no permission, a full
// disk) is left as it is; the store then keeps the run's changes in memory,
// with one log line.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace eng {

class Prefs {
 public:
  using Value = std::variant<int, std::string>;

  // Opens (or creates) "prefs.sqlite" in `dataDir`. An empty path keeps the store in memory.
  explicit Prefs(const std::filesystem::path& dataDir);
  // $XDG_DATA_HOME/kidsort, else ~/.local/share/kidsort; empty when neither is known.
  static std::filesystem::path defaultDataDir();
  ~Prefs();  // commitAtExit()

  bool hasKey(const std::string& key) const;
  int getInt(const std::string& key) const;             // 0 when missing or not an int
  std::string getString(const std::string& key) const;  // "" when missing or not a string
  void setInt(const std::string& key, int value);
  void setString(const std::string& key, const std::string& value);
  void deleteKey(const std::string& key);

  // Writes pending changes in one transaction (the loop calls it at the end of
  // each frame). A failed write is logged once and tried again at the next commit.
  void commit();
  // The run's last commit (the destructor makes it too): waits up to 2 s for
  // another program's lock; what still cannot be saved is named in one error
  // line and dropped, and the answer is false.
  bool commitAtExit();
  const std::map<std::string, Value>& all() const { return values_; }
  std::filesystem::path databasePath() const { return dbPath_; }  // empty when in memory
  bool persistent() const { return db_ != nullptr; }              // false: changes last this run only

 private:
  std::map<std::string, Value> values_;
  std::map<std::string, std::optional<Value>> pending_;  // nullopt = delete
  std::filesystem::path dbPath_;
  struct Db;
  std::unique_ptr<Db> db_;
};

}  // namespace eng
