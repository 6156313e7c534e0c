#include "engine/data/prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <thread>

#include "engine/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace {

namespace fs = std::filesystem;
using Value = eng::Prefs::Value;

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Files in `dir` whose name starts with `prefix`.
std::vector<std::string> filesStarting(const fs::path& dir, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::string n = e.path().filename().string();
    if (n.rfind(prefix, 0) == 0) out.push_back(n);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Runs SQL on the database file directly, as another program would.
void rawExec(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
  std::string msg = err ? err : "";
  sqlite3_free(err);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << msg;
}

class PrefsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("kidsort_prefs_" + std::to_string(getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    db = dir / "prefs.sqlite";
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir, db;
};

TEST(Prefs, MissingKeysReadAsDefaults) {
  eng::Prefs p{fs::path()};
  EXPECT_FALSE(p.hasKey("game_type"));
  EXPECT_EQ(p.getInt("game_type"), 0);
  EXPECT_EQ(p.getString("character"), "");
  p.deleteKey("nothing");  // nothing happens
  EXPECT_TRUE(p.all().empty());
  EXPECT_FALSE(p.persistent());
}

TEST(Prefs, ReadsSeeWritesAtOnce) {
  eng::Prefs p{fs::path()};
  p.setInt("game_order_1", 4);
  p.setString("character", "lumbo");
  EXPECT_TRUE(p.hasKey("game_order_1"));
  EXPECT_EQ(p.getInt("game_order_1"), 4);
  EXPECT_EQ(p.getString("character"), "lumbo");
  p.setInt("game_order_1", 5);
  EXPECT_EQ(p.getInt("game_order_1"), 5);
  p.deleteKey("game_order_1");
  EXPECT_FALSE(p.hasKey("game_order_1"));
  EXPECT_EQ(p.getInt("game_order_1"), 0);
}

// A key holds one type at a time: the other getter gives its default.
TEST(Prefs, TypeFollowsTheLastWrite) {
  eng::Prefs p{fs::path()};
  p.setInt("k", 7);
  EXPECT_EQ(p.getString("k"), "");
  p.setString("k", "7");
  EXPECT_EQ(p.getInt("k"), 0);
  EXPECT_EQ(p.getString("k"), "7");
  p.setInt("k", 8);
  EXPECT_EQ(p.getInt("k"), 8);
  EXPECT_EQ(p.getString("k"), "");
  EXPECT_TRUE(p.hasKey("k"));
}

TEST_F(PrefsFile, ValuesSurviveReopening) {
  const std::map<std::string, Value> values = {
      {"game_type", 3},
      {"min", INT_MIN},
      {"max", INT_MAX},
      {"zero", 0},
      {"a_toy_6_x", std::string("-3.25")},
      {"empty", std::string()},
      {"ref", std::string("ref_open")},
      {"unicode ş ğ ü", std::string("çocuk ☺")},
      {"'; DROP TABLE prefs; --", std::string("x' OR '1'='1")},
      {"", 11},
      {"nul", std::string("a\0b", 3)},
  };
  {
    eng::Prefs p(dir);
    EXPECT_TRUE(p.persistent());
    EXPECT_EQ(p.databasePath(), db);
    for (const auto& [k, v] : values) {
      if (auto* i = std::get_if<int>(&v))
        p.setInt(k, *i);
      else
        p.setString(k, std::get<std::string>(v));
    }
    p.commit();
  }
  eng::Prefs again(dir);
  EXPECT_EQ(again.all(), values);
}

TEST_F(PrefsFile, DeleteAndTypeSwitchReachTheFile) {
  {
    eng::Prefs p(dir);
    p.setInt("game_order_1", 3);
    p.setInt("game_order_2", 4);
    p.setString("switch", "text");
    p.commit();
  }
  {
    eng::Prefs p(dir);
    p.deleteKey("game_order_1");
    p.setInt("switch", 2);
    p.deleteKey("never_there");
    p.commit();
  }
  eng::Prefs p(dir);
  EXPECT_EQ(p.all(), (std::map<std::string, Value>{{"game_order_2", 4}, {"switch", 2}}));
}

// Writes wait for commit(); a set followed by a delete in one frame leaves nothing.
TEST_F(PrefsFile, OnlyCommittedWritesAreInTheFile) {
  eng::Prefs p(dir);
  p.setInt("a", 1);
  { EXPECT_FALSE(eng::Prefs(dir).hasKey("a")); }
  p.commit();
  { EXPECT_EQ(eng::Prefs(dir).getInt("a"), 1); }
  p.setInt("b", 2);
  p.deleteKey("b");
  p.deleteKey("a");
  p.commit();
  EXPECT_TRUE(eng::Prefs(dir).all().empty());
}

// Runs `work` in a child process, which then says what it found (one
// character) and waits; the child is killed with SIGKILL, without any
// clean-up, as soon as it has spoken. Returns what it said (0 if nothing).
// What `work` leaves open must stay open until the kill (make it with new).
template <class Work>
char killedAfter(Work work) {
  int ready[2];
  if (pipe(ready) != 0) return 0;
  pid_t child = fork();
  if (child < 0) return 0;
  if (child == 0) {
    char c = work();
    (void)!write(ready[1], &c, 1);
    for (;;) pause();
  }
  close(ready[1]);
  char c = 0;
  if (read(ready[0], &c, 1) != 1) c = 0;
  close(ready[0]);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status));
  return c;
}

// The frame's write is committed, then the process is killed without any
// clean-up: the write is there on the next start.
TEST_F(PrefsFile, CommittedWriteSurvivesSigkill) {
  { eng::Prefs(dir).setInt("before", 1); }
  ASSERT_EQ(killedAfter([&] {
              auto* p = new eng::Prefs(dir);  // alive until the kill: never closed
              p->setInt("NewToy", 1);
              p->setString("a_toy_3_x", "1.5");
              p->deleteKey("before");
              p->commit();  // end of the frame
              p->setInt("uncommitted", 1);
              return 'k';
            }),
            'k');

  eng::LogCapture cap;
  eng::Prefs p(dir);
  EXPECT_EQ(p.all(), (std::map<std::string, Value>{{"NewToy", 1}, {"a_toy_3_x", std::string("1.5")}}));
  EXPECT_FALSE(cap.containsSubstring("PREFS:"));
}

// Writes a toy's state during its first update, as the game does at a level end.
struct ToyWinner : eng::Component {
  void update() override {
    if (eng::engine().frameCount() == 2) eng::engine().prefs().setInt("a_toy_5", 1);
  }
};

// The same through the engine's loop: the frame that made the write ends,
// then the process is killed; the next start sees the write.
TEST_F(PrefsFile, WriteInAFrameSurvivesSigkillAfterThatFrame) {
  ASSERT_EQ(killedAfter([&] {
              eng::EngineConfig cfg;
              cfg.headless = true;
              cfg.render = false;
              cfg.dataDir = dir;
              auto* e = new eng::Engine(cfg);  // alive until the kill: never closed
              e->newEmptyScene(3).createObject("GamePlay")->addComponent<ToyWinner>();
              e->step();
              e->step();  // the frame with the write
              return e->prefs().getInt("a_toy_5") == 1 ? 'k' : 'x';
            }),
            'k');
  EXPECT_EQ(eng::Prefs(dir).getInt("a_toy_5"), 1);
}

// A database file somebody else made, valid SQLite but not ours.
std::string foreignDatabase(const fs::path& scratch, const std::string& sql) {
  fs::remove(scratch);
  rawExec(scratch, sql);
  std::string bytes = readFile(scratch);
  fs::remove(scratch);
  return bytes;
}

// Every kind of damage: one log line, the file kept aside byte for byte, a
// fresh store that works and persists.
TEST_F(PrefsFile, DamagedFileIsKeptAsideAndStoreStartsEmpty) {
  fs::path scratch = dir / "scratch.sqlite";
  // A real store of ours with enough keys to span many pages, for truncation.
  std::string good;
  {
    fs::path gdir = dir / "good";
    eng::Prefs p(gdir);
    for (int i = 0; i < 400; ++i) p.setString("key_" + std::to_string(i), std::string(200, char('a' + i % 26)));
    p.commit();
  }
  good = readFile(dir / "good" / "prefs.sqlite");
  ASSERT_GT(good.size(), 40000u);
  std::string badHeader = good;
  for (int i = 16; i < 100; ++i) badHeader[i] = char(0xA5);
  // Header fields a newer or foreign SQLite would write: the schema format
  // number (offset 44) and the write format version (offset 18).
  auto patched = [&](size_t at, std::string bytes) {
    std::string s = good;
    s.replace(at, bytes.size(), bytes);
    return s;
  };
  std::string badPage = good;
  for (size_t i = 4096 * 3; i < 4096 * 4; ++i) badPage[i] = char(i * 7);

  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"garbage text", std::string(3000, 'x')},
      {"binary noise",
       [] {
         std::string s(8192, '\0');
         for (size_t i = 0; i < s.size(); ++i) s[i] = char((i * 2654435761u) >> 13);
         return s;
       }()},
      {"short garbage", "not a db"},
      {"truncated to half", good.substr(0, good.size() / 2)},
      {"truncated mid-page", good.substr(0, 4096 * 2 + 123)},
      {"truncated header", good.substr(0, 60)},
      {"damaged header", badHeader},
      {"unsupported schema format", patched(44, std::string("\0\0\0\x05", 4))},
      {"newer write format", patched(18, "\x03")},
      {"newer write format, rollback journal", patched(18, "\x03\x01")},
      {"newer read format", patched(19, "\x03")},
      {"damaged page", badPage},
      // Passes the quick check; the key index refuses every write.
      {"damaged key index", readFile(KIDSORT_SOURCE_DIR "/fuzz/corpus/prefs_open/index_refusing_writes.sqlite")},
      {"another program's database", foreignDatabase(scratch, "CREATE TABLE scores(name TEXT, points INT);")},
      {"wrong columns", foreignDatabase(scratch, "CREATE TABLE prefs(k TEXT, v INT); PRAGMA user_version = 1;")},
      {"a check refusing text", foreignDatabase(scratch,
                                                "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL"
                                                " CHECK (typeof(value) IN ('integer', 'inte')));"
                                                " PRAGMA user_version = 1;")},
      {"a trigger undoing writes",
       foreignDatabase(scratch,
                       "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL"
                       " CHECK (typeof(value) IN ('integer', 'text')));"
                       " CREATE TRIGGER undo AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END;"
                       " PRAGMA user_version = 1;")},
      {"newer schema",
       foreignDatabase(scratch, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value); PRAGMA user_version = 2;")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& e : fs::directory_iterator(dir))
      if (e.is_regular_file()) fs::remove(e.path());
    writeFile(db, c.bytes);
    writeFile(dir / "prefs.sqlite-wal", "stale journal");
    {
      eng::LogCapture cap;
      eng::Prefs p(dir);
      EXPECT_TRUE(p.all().empty());
      EXPECT_TRUE(p.persistent());
      auto lines = cap.lines();
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_NE(lines[0].find("PREFS: "), std::string::npos);
      auto pos = lines[0].find("kept aside as ");
      ASSERT_NE(pos, std::string::npos) << lines[0];
      std::string aside = lines[0].substr(pos + 14);
      EXPECT_EQ(aside.rfind("prefs.sqlite.damaged-", 0), 0u) << aside;
      EXPECT_EQ(readFile(dir / aside), c.bytes);
      EXPECT_EQ(readFile(dir / (aside + "-wal")), "stale journal");
      p.setInt("game_type", 2);
      p.commit();
    }
    eng::LogCapture cap;
    eng::Prefs again(dir);
    EXPECT_EQ(again.getInt("game_type"), 2);
    EXPECT_TRUE(cap.lines().empty());
    auto aside = filesStarting(dir, "prefs.sqlite.damaged-");  // the file, its journal, maybe its index
    EXPECT_GE(aside.size(), 2u);
    EXPECT_LE(aside.size(), 3u);
  }
}

// A second damage in the same second does not overwrite the first one kept aside.
TEST_F(PrefsFile, SecondDamageKeepsTheFirst) {
  writeFile(db, std::string(2000, '1'));
  { eng::Prefs p(dir); }
  writeFile(db, std::string(2000, '2'));
  { eng::Prefs p(dir); }
  auto aside = filesStarting(dir, "prefs.sqlite.damaged-");
  ASSERT_EQ(aside.size(), 2u);
  std::set<std::string> contents{readFile(dir / aside[0]), readFile(dir / aside[1])};
  EXPECT_EQ(contents, (std::set<std::string>{std::string(2000, '1'), std::string(2000, '2')}));
}

// An empty file is an empty database, not damage.
TEST_F(PrefsFile, EmptyFileIsAFreshStore) {
  writeFile(db, "");
  eng::LogCapture cap;
  {
    eng::Prefs p(dir);
    p.setInt("x", 1);
  }
  EXPECT_EQ(eng::Prefs(dir).getInt("x"), 1);
  EXPECT_TRUE(cap.lines().empty());
  EXPECT_TRUE(filesStarting(dir, "prefs.sqlite.damaged").empty());
}

TEST_F(PrefsFile, RowsOfOtherTypesAreSkipped) {
  { eng::Prefs(dir).setInt("ok", 1); }
  rawExec(db, "INSERT INTO prefs VALUES ('big', 9999999999)");
  eng::Prefs p(dir);
  EXPECT_EQ(p.all(), (std::map<std::string, Value>{{"ok", 1}}));
}

// A value of a kind the store never writes (another program's doing): that
// row alone is mended, with one line; the toys and everything else stay.
TEST_F(PrefsFile, AnOddRowIsMendedAloneAndTheRestKept) {
  struct Case {
    const char* what;
    const char* value;  // SQL
    std::optional<Value> becomes;
    const char* said;
  } cases[] = {
      {"a whole real number", "1.0", Value(1), "\"odd\" (a real number, now an integer)"},
      {"a real place", "-3.25", Value(std::string("-3.25")), "\"odd\" (a real number, now a text)"},
      {"a real beyond the integers", "1e300", Value(std::string("1.0e+300")), "\"odd\" (a real number, now a text)"},
      {"bytes", "x'00ff'", std::nullopt, "\"odd\" (bytes, dropped)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    {
      eng::Prefs p(dir);
      for (int n = 0; n < 37; ++n) p.setInt("a_toy_" + std::to_string(n), 1);
      p.setString("a_toy_3_x", "2.5");
    }
    rawExec(db, std::string("PRAGMA ignore_check_constraints = 1; INSERT INTO prefs VALUES ('odd', ") + c.value + ")");
    for (int pass = 0; pass < 2; ++pass) {
      eng::LogCapture cap;
      eng::Prefs p(dir);
      EXPECT_TRUE(p.persistent());
      EXPECT_EQ(p.all().size(), c.becomes ? 39u : 38u);
      EXPECT_EQ(p.getInt("a_toy_36"), 1);
      EXPECT_EQ(p.getString("a_toy_3_x"), "2.5");
      if (c.becomes) {
        ASSERT_TRUE(p.hasKey("odd"));
        EXPECT_EQ(p.all().at("odd"), *c.becomes);
      } else {
        EXPECT_FALSE(p.hasKey("odd"));
      }
      if (pass == 0) {
        ASSERT_EQ(cap.lines().size(), 1u);
        EXPECT_NE(cap.lines()[0].find("PREFS: 1 saved value is of a kind"), std::string::npos) << cap.lines()[0];
        EXPECT_NE(cap.lines()[0].find(std::string("mended: ") + c.said), std::string::npos) << cap.lines()[0];
      } else {
        EXPECT_TRUE(cap.lines().empty()) << "mended in the file: " << cap.lines()[0];
      }
    }
    EXPECT_TRUE(filesStarting(dir, "prefs.sqlite.damaged").empty());
  }
}

// A child's data is the user's alone: the folders made for the store are
// 0700 and the store and its journal 0600, whatever the umask lets through;
// a folder that was there keeps its mode.
TEST_F(PrefsFile, TheStoreAndTheFoldersMadeForItAreTheUsersAlone) {
  const mode_t umaskBefore = umask(022);
  auto mode = [](const fs::path& p) { return fs::status(p).permissions() & fs::perms::all; };
  fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                           fs::perms::others_exec);
  const fs::path data = dir / "share" / "kidsort";
  {
    eng::Prefs p(data);
    p.setInt("a_toy_1", 1);
    p.commit();
    EXPECT_EQ(mode(data / "prefs.sqlite"), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(mode(data / "prefs.sqlite-wal"), fs::perms::owner_read | fs::perms::owner_write);
  }
  EXPECT_EQ(mode(data), fs::perms::owner_all);
  EXPECT_EQ(mode(dir / "share"), fs::perms::owner_all);
  EXPECT_EQ(mode(dir), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                           fs::perms::others_exec);
  // A store set aside as damaged is followed by a new one made as privately.
  writeFile(data / "prefs.sqlite", std::string(3000, 'x'));
  { eng::Prefs p(data); }
  EXPECT_EQ(mode(data / "prefs.sqlite"), fs::perms::owner_read | fs::perms::owner_write);
  umask(umaskBefore);
}

// A data folder that cannot be made: the store works for the run, nothing crashes.
TEST_F(PrefsFile, UnusableDataFolderKeepsChangesInMemory) {
  writeFile(dir / "a_file", "x");
  struct Case {
    const char* what;
    fs::path folder;
  } cases[] = {
      {"folder under a file", dir / "a_file" / "kidsort"},
      {"folder is a file", dir / "a_file"},
      {"inside /proc", "/proc/kidsort-prefs-test"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    eng::LogCapture cap;
    eng::Prefs p(c.folder);
    EXPECT_FALSE(p.persistent());
    p.setInt("musicState", 0);
    p.commit();
    EXPECT_EQ(p.getInt("musicState"), 0);
    ASSERT_EQ(cap.lines().size(), 1u);
    EXPECT_NE(cap.lines()[0].find("PREFS: cannot use the data folder"), std::string::npos) << cap.lines()[0];
  }
  EXPECT_EQ(readFile(dir / "a_file"), "x");
}

// prefs.sqlite being a folder is not damage: it is left alone.
TEST_F(PrefsFile, FolderInTheWayIsLeftAlone) {
  fs::create_directories(db / "inside");
  eng::LogCapture cap;
  eng::Prefs p(dir);
  EXPECT_FALSE(p.persistent());
  p.setInt("k", 1);
  p.commit();
  EXPECT_EQ(p.getInt("k"), 1);
  EXPECT_TRUE(fs::is_directory(db / "inside"));
  EXPECT_TRUE(cap.containsSubstring("PREFS: cannot open"));
  EXPECT_FALSE(cap.containsSubstring("kept aside"));
}

// A folder the program may not write to (permissions mean nothing to root,
// so this one only runs as an ordinary user): what is saved is still read.
TEST_F(PrefsFile, ReadOnlyFolderStillShowsSavedValues) {
  if (geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
  { eng::Prefs(dir).setInt("a_toy_1", 2); }
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  {
    eng::LogCapture cap;
    eng::Prefs p(dir);
    EXPECT_EQ(p.getInt("a_toy_1"), 2);
    EXPECT_FALSE(p.persistent());
    p.setInt("a_toy_1", 1);
    p.commit();
    EXPECT_EQ(p.getInt("a_toy_1"), 1);
    EXPECT_TRUE(cap.containsSubstring("PREFS: cannot write"));
    EXPECT_FALSE(cap.containsSubstring("kept aside"));
  }
  fs::permissions(dir, fs::perms::owner_all);
  EXPECT_EQ(eng::Prefs(dir).getInt("a_toy_1"), 2);
}

// Another process holding the write lock: the commit fails, is logged once,
// keeps the changes and succeeds once the lock is gone.
TEST_F(PrefsFile, BlockedCommitIsRetried) {
  eng::Prefs p(dir);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  eng::LogCapture cap;
  p.setInt("k", 1);
  p.commit();
  p.setString("j", "two");
  p.commit();
  EXPECT_EQ(p.getInt("k"), 1);
  EXPECT_EQ(cap.lines().size(), 1u);
  EXPECT_TRUE(cap.containsSubstring("PREFS: cannot save"));
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  p.commit();
  EXPECT_EQ(eng::Prefs(dir).all(), (std::map<std::string, Value>{{"j", std::string("two")}, {"k", 1}}));
}

// Holds the write lock of a store from another connection, as another program would.
struct LockHolder {
  explicit LockHolder(const fs::path& file) {
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  ~LockHolder() { release(); }
  void release() {
    if (!db) return;
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    db = nullptr;
  }
  sqlite3* db = nullptr;
};

// A lock that outlasts the run: the last commit waits a bounded time, then one
// error line names every key that was not saved; what was saved before stays.
TEST_F(PrefsFile, LockHeldPastExitNamesWhatWasNotSaved) {
  { eng::Prefs(dir).setInt("a_toy_0", 1); }
  LockHolder other(db);
  eng::LogCapture cap;
  {
    eng::Prefs p(dir);
    p.setInt("a_toy_3", 1);
    p.setString("a_toy_3_x", "1.5");
    p.commit();
  }
  auto lines = cap.lines();
  std::string all;
  for (const auto& l : lines) all += l + "\n";
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("ERROR") != std::string::npos; }),
            1)
      << all;
  EXPECT_TRUE(cap.containsSubstring("not saved: a_toy_3, a_toy_3_x")) << all;
  other.release();
  EXPECT_EQ(eng::Prefs(dir).all(), (std::map<std::string, Value>{{"a_toy_0", 1}}));
}

// A lock released while the program is closing: the last commit gets through.
TEST_F(PrefsFile, LockReleasedDuringExitSavesEverything) {
  { eng::Prefs(dir).setInt("a_toy_0", 1); }
  LockHolder other(db);
  eng::LogCapture cap;
  std::thread releaser;
  {
    eng::Prefs p(dir);
    p.setInt("a_toy_3", 1);
    p.commit();  // blocked: kept for later
    p.setInt("NewToy", 1);
    // Released while the store waits at exit; the delay is far below that wait,
    // so the outcome does not depend on timing.
    releaser = std::thread([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      other.release();
    });
  }
  releaser.join();
  EXPECT_FALSE(cap.containsSubstring("ERROR"));
  EXPECT_EQ(eng::Prefs(dir).all(), (std::map<std::string, Value>{{"NewToy", 1}, {"a_toy_0", 1}, {"a_toy_3", 1}}));
}

}  // namespace
