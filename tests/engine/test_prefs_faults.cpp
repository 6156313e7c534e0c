// The preference store when the file layer below SQLite fails: a full disk,
// a file that opens for reading only, a sync that fails. Whenever the fault
// comes (as the store opens, in the middle of a run, at the last commit
// before exit), nothing saved before is lost or set aside, the run goes on
// with its changes in memory, and the store writes again once the fault clears.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/prefs.h"
#include "failing_vfs.h"

namespace {

namespace fs = std::filesystem;
using Value = eng::Prefs::Value;
using Saved = std::map<std::string, Value>;

// What a child had saved before anything went wrong.
const Saved kSavedBefore = {
    {"a_toy_1", 1}, {"a_toy_1_x", std::string("-3.25")}, {"character", std::string("lumbo")}, {"game_type", 2}};

enum class When { AtOpen, DuringTheRun, AtExit };

struct Case {
  const char* name;
  unsigned faults;
  When when;
  // Whether the change made while the fault was on is in the file after it
  // clears: a commit that failed is tried again at the next frame, in the
  // same run; the last one, at exit, has no next frame, and a store that
  // opened without write access keeps the run's changes in memory only.
  bool changeSaved;
  // Log lines (a part of each) that must each show exactly once.
  std::vector<const char*> lines;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

constexpr const char* kRetry = "PREFS: cannot save to";
constexpr const char* kLostAtExit = "before exit";
constexpr const char* kReadOnly = "saved settings are read, changes last this run only";

class PrefsFaults : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    failing_vfs::set(failing_vfs::None);
    dir = fs::temp_directory_path() / ("kidsort_prefs_faults_" + std::to_string(getpid()) + "_" + GetParam().name);
    fs::remove_all(dir);
    {
      eng::Prefs p(dir);
      for (const auto& [k, v] : kSavedBefore) {
        if (auto* i = std::get_if<int>(&v))
          p.setInt(k, *i);
        else
          p.setString(k, std::get<std::string>(v));
      }
    }
    ASSERT_EQ(eng::Prefs(dir).all(), kSavedBefore);
  }
  void TearDown() override {
    failing_vfs::set(failing_vfs::None);
    fs::remove_all(dir);
  }
  // Nothing was renamed aside as damaged.
  void expectNothingSetAside() {
    for (const auto& e : fs::directory_iterator(dir))
      EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << e.path();
  }
  fs::path dir;
};

TEST_P(PrefsFaults, NothingSavedIsLostAndTheStoreRecovers) {
  const Case& c = GetParam();
  eng::LogCapture cap;
  {
    std::optional<failing_vfs::Scoped> fault;
    if (c.when == When::AtOpen) fault.emplace(c.faults);
    eng::Prefs p(dir);
    EXPECT_EQ(p.all(), kSavedBefore) << "what was saved is read even when the file cannot be written";
    if (c.when == When::DuringTheRun) fault.emplace(c.faults);
    p.setInt("a_toy_2", 1);
    if (c.when == When::AtExit) {
      fault.emplace(c.faults);  // the last commit, as the store closes, meets the fault
    } else {
      p.commit();
      p.commit();  // a second failure in a row is not logged again
      EXPECT_EQ(p.getInt("a_toy_2"), 1) << "the run keeps its change";
      EXPECT_EQ(p.getString("character"), "lumbo");
      if (c.when == When::DuringTheRun) fault.reset();
      p.commit();
    }
  }
  failing_vfs::set(failing_vfs::None);
  expectNothingSetAside();

  Saved expected = kSavedBefore;
  if (c.changeSaved) expected["a_toy_2"] = 1;
  eng::Prefs after(dir);
  EXPECT_TRUE(after.persistent());
  EXPECT_EQ(after.all(), expected);
  // And it writes again.
  after.setInt("NewToy", 1);
  after.commit();
  EXPECT_EQ(eng::Prefs(dir).getInt("NewToy"), 1);

  // Said once each, plainly; never taken for damage.
  const auto lines = cap.lines();
  std::string all;
  for (const auto& l : lines) all += l + "\n";
  for (const char* part : c.lines)
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != l.npos; }),
              1)
        << part << " in:\n"
        << all;
  if (!c.changeSaved && c.when != When::AtOpen) {
    EXPECT_NE(all.find("not saved: a_toy_2"), std::string::npos) << all;
  }
  EXPECT_EQ(all.find("damaged"), std::string::npos) << all;
  EXPECT_EQ(lines.size(), c.lines.size()) << all;
}

const Case kCases[] = {
    {"FullDiskAtOpen", failing_vfs::FullDisk, When::AtOpen, false, {kRetry, kLostAtExit}},
    {"FullDiskDuringTheRun", failing_vfs::FullDisk, When::DuringTheRun, true, {kRetry}},
    {"FullDiskAtExit", failing_vfs::FullDisk, When::AtExit, false, {kRetry, kLostAtExit}},
    {"ReadOnlyAtOpen", failing_vfs::ReadOnly, When::AtOpen, false, {kReadOnly}},
    // A file that turns read-only under an open store: the store's own handle still writes.
    {"ReadOnlyDuringTheRun", failing_vfs::ReadOnly, When::DuringTheRun, true, {}},
    {"FailedSyncAtOpen", failing_vfs::FailedSync, When::AtOpen, false, {kRetry, kLostAtExit}},
    {"FailedSyncDuringTheRun", failing_vfs::FailedSync, When::DuringTheRun, true, {kRetry}},
    {"FailedSyncAtExit", failing_vfs::FailedSync, When::AtExit, false, {kRetry, kLostAtExit}},
    {"EverythingAtOpen",
     failing_vfs::FullDisk | failing_vfs::ReadOnly | failing_vfs::FailedSync,
     When::AtOpen,
     false,
     {kReadOnly}},
};

INSTANTIATE_TEST_SUITE_P(Faults, PrefsFaults, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A nearly full disk: the room left is a few commits of the write-ahead log.
// Every change of a long run still reaches the file, and a disk too full even
// for that says so once.
class NearlyFullDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    failing_vfs::set(failing_vfs::None);
    dir = fs::temp_directory_path() / ("kidsort_prefs_quota_" + std::to_string(getpid()));
    fs::remove_all(dir);
  }
  void TearDown() override {
    failing_vfs::set(failing_vfs::None);
    fs::remove_all(dir);
  }
  fs::path dir;
};

// A child's store from earlier runs: every toy won, with its place.
void fillStore(const fs::path& dir) {
  eng::Prefs p(dir);
  p.setString("character", "lumbo");
  for (int n = 0; n < 37; ++n) {
    p.setInt("a_toy_" + std::to_string(n), 1);
    p.setString("a_toy_" + std::to_string(n) + "_x", "-3.25");
  }
  p.commit();
}

TEST_F(NearlyFullDisk, TheLogIsCheckpointedAndEveryCommitOfTheRunIsSaved) {
  eng::LogCapture cap;
  {
    fillStore(dir);
    eng::Prefs p(dir);
    // 76 KiB left beyond what the store holds now, to the end of the run.
    failing_vfs::setQuota(failing_vfs::bytesUsed() + 76 * 1024);
    failing_vfs::set(failing_vfs::Quota);
    // A long run: a level end, a toy won again and its new place, frame after frame.
    for (int n = 0; n < 200; ++n) {
      p.setInt("game_order_1", n + 2);
      p.setInt("a_toy_" + std::to_string(n % 37), 1);
      p.setString("a_toy_" + std::to_string(n % 37) + "_x", std::to_string(n) + ".25");
      p.commit();
    }
    EXPECT_TRUE(p.commitAtExit());
  }
  failing_vfs::set(failing_vfs::None);
  eng::Prefs after(dir);
  EXPECT_EQ(after.getInt("game_order_1"), 201);
  EXPECT_EQ(after.getString("a_toy_15_x"), "163.25");  // n = 163 was its last
  EXPECT_EQ(after.getString("a_toy_16_x"), "164.25");
  const auto lines = cap.lines();
  EXPECT_TRUE(lines.empty()) << lines.front();
}

TEST_F(NearlyFullDisk, ADiskTooFullEvenAfterTheCheckpointSaysSoOnce) {
  eng::LogCapture cap;
  {
    fillStore(dir);
    eng::Prefs p(dir);
    failing_vfs::setQuota(failing_vfs::bytesUsed());  // not a byte more
    failing_vfs::set(failing_vfs::Quota);
    for (int n = 0; n < 20; ++n) {
      p.setInt("game_order_1", n + 2);
      p.commit();
    }
    EXPECT_EQ(p.getInt("game_order_1"), 21) << "the run keeps its changes";
    EXPECT_FALSE(p.commitAtExit()) << "the program's exit status tells";
  }  // and closing the store does not say it again
  failing_vfs::set(failing_vfs::None);
  EXPECT_EQ(eng::Prefs(dir).getString("a_toy_36_x"), "-3.25") << "nothing saved is lost";
  const auto lines = cap.lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("PREFS: cannot save to"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("full"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("not saved: game_order_1"), std::string::npos) << lines[1];
}

}  // namespace

namespace {

// A checkpoint syncs the log and the main file to the disk, which can take
// longer than a frame; a commit in the log syncs nothing, but for the log's
// header when the log starts over after a checkpoint. The commits of a run
// that fill the log leave its checkpoint to another thread, and every one of
// them is saved.
TEST(PrefsCheckpoint, ACommitThatFillsTheLogLeavesTheCheckpointToAnotherThread) {
  failing_vfs::set(failing_vfs::None);
  const fs::path dir = fs::temp_directory_path() / ("kidsort_prefs_ckpt_" + std::to_string(getpid()));
  fs::remove_all(dir);
  const std::string big(40000, 'x');  // a dozen pages of the log a commit
  {
    eng::Prefs p(dir);
    const int before = failing_vfs::syncsOnThisThread();
    for (int n = 0; n < 120; ++n) {  // some 1,500 pages: the log fills once (at 1,000)
      p.setString("play_" + std::to_string(n % 7), big + std::to_string(n));
      p.setInt("game_order_1", n);
      p.commit();
    }
    EXPECT_LE(failing_vfs::syncsOnThisThread() - before, 1) << "at most the log's header, when it starts over";
  }
  eng::Prefs after(dir);
  EXPECT_EQ(after.getInt("game_order_1"), 119);
  EXPECT_EQ(after.getString("play_0"), big + "119");
  EXPECT_EQ(after.getString("play_6"), big + "118");
  fs::remove_all(dir);
}

}  // namespace

namespace {

// A run that crashed left commits in the write-ahead log and its index file
// is gone; the folder is now read-only. What is shown is the last committed
// state, or, when not even a private copy can be read, the older state with
// a line saying so.
TEST(PrefsReadOnlyLog, TheLastCommitsInTheLogAreShownOrSaidToBeMissing) {
  const fs::path base = fs::temp_directory_path() / ("kidsort_prefs_rolog_" + std::to_string(getpid()));
  const fs::path live = base / "live", dir = base / "left";
  struct Case {
    const char* what;
    const char* tmpdir;  // TMPDIR for the run; null: as it is
    int toy2;            // what the store shows for the commit only in the log
    bool saysOlder;
  } cases[] = {
      {"a copy can be read", nullptr, 1, false},
      {"no copy can be made", "/nonexistent/kidsort-no-tmp", 0, true},
  };
  const char* tmpBefore = std::getenv("TMPDIR");
  const std::string savedTmp = tmpBefore ? tmpBefore : "";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    failing_vfs::set(failing_vfs::None);
    fs::remove_all(base);
    { eng::Prefs(live).setInt("a_toy_1", 1); }
    // Another commit, in the log only, copied as a crash would leave it.
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open((live / "prefs.sqlite").c_str(), &h), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(h, "PRAGMA wal_autocheckpoint = 0; INSERT OR REPLACE INTO prefs VALUES ('a_toy_2', 1)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    fs::create_directories(dir);
    fs::copy_file(live / "prefs.sqlite", dir / "prefs.sqlite");
    fs::copy_file(live / "prefs.sqlite-wal", dir / "prefs.sqlite-wal");
    sqlite3_close(h);
    ASSERT_FALSE(fs::exists(dir / "prefs.sqlite-shm"));

    if (c.tmpdir) setenv("TMPDIR", c.tmpdir, 1);
    failing_vfs::setReadOnlyUnder(dir.string());
    failing_vfs::set(failing_vfs::ReadOnly);
    {
      eng::LogCapture cap;
      eng::Prefs p(dir);
      EXPECT_FALSE(p.persistent());
      EXPECT_EQ(p.getInt("a_toy_1"), 1);
      EXPECT_EQ(p.getInt("a_toy_2"), c.toy2);
      const auto lines = cap.lines();
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_NE(lines[0].find("saved settings are read"), std::string::npos) << lines[0];
      EXPECT_EQ(lines[0].find("before the last changes") != std::string::npos, c.saysOlder) << lines[0];
    }
    failing_vfs::set(failing_vfs::None);
    failing_vfs::setReadOnlyUnder("");
    if (tmpBefore)
      setenv("TMPDIR", savedTmp.c_str(), 1);
    else
      unsetenv("TMPDIR");
    EXPECT_EQ(eng::Prefs(dir).getInt("a_toy_2"), 1) << "the files were left as they were";
  }
  fs::remove_all(base);
}

}  // namespace

namespace {

// An odd row in a store that cannot be written: shown converted, said once,
// and the file left as it is.
TEST(PrefsReadOnlyOddRow, IsReadConvertedAndTheFileLeftAlone) {
  failing_vfs::set(failing_vfs::None);
  const fs::path dir = fs::temp_directory_path() / ("kidsort_prefs_rodd_" + std::to_string(getpid()));
  fs::remove_all(dir);
  { eng::Prefs(dir).setInt("a_toy_1", 1); }
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "prefs.sqlite").c_str(), &h), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(h, "PRAGMA ignore_check_constraints = 1; INSERT INTO prefs VALUES ('a_toy_1_x', -3.25)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(h);
  {
    failing_vfs::Scoped fault(failing_vfs::ReadOnly);
    eng::LogCapture cap;
    eng::Prefs p(dir);
    EXPECT_FALSE(p.persistent());
    EXPECT_EQ(p.getInt("a_toy_1"), 1);
    EXPECT_EQ(p.getString("a_toy_1_x"), "-3.25");
    const auto lines = cap.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("read as: \"a_toy_1_x\" (a real number, now a text)"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("saved settings are read"), std::string::npos) << lines[1];
  }
  ASSERT_EQ(sqlite3_open((dir / "prefs.sqlite").c_str(), &h), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(h, "SELECT typeof(value) FROM prefs WHERE key = 'a_toy_1_x'", -1, &st, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "real");
  sqlite3_finalize(st);
  sqlite3_close(h);
  fs::remove_all(dir);
}

}  // namespace
