// Runs the real program with its command line and looks at what it leaves behind.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <thread>

#include "run_program.h"

namespace {

namespace fs = std::filesystem;

using e2e::lines;
using e2e::readFile;
using e2e::spawn;
using RunResult = e2e::Run;

// Launches the real program as a child process and judges it by its exit status, its captured
// output and the files it leaves. The fixture gives a test its own folder: scene files go in under
// assets, headless() points the program at them, and run() waits for the end and hands back the
// output. Scene files must exist before the run that needs them. The data folder lives as long as
// the test, so one run can save preferences and a later one can prove they were kept. Tests that
// kill the program use spawn() instead, and poll, signal and reap the child themselves.
class Cli : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name together keep test processes running side by side out of
    // each other's folders.
    dir = fs::temp_directory_path() / ("kidsort_cli_" + std::to_string(getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a folder left by an aborted run may already be here, and an old
    // preference database in it would change the results.
    fs::remove_all(dir);
    fs::create_directories(dir / "assets/scenes");
    // Named but not created: making the data folder is left to the program, and a test that needs
    // a file in it beforehand creates the folder first.
    data = dir / "data";
  }
  void TearDown() override { fs::remove_all(dir); }

  // The body is pasted in as it stands, so it must be well-formed XML; an empty one gives a scene
  // with no objects. The number goes into both the file name and the attribute.
  void scene(int n, const std::string& body) {
    std::ofstream(dir / "assets/scenes" / ("scene" + std::to_string(n) + ".xml"))
        << "<scene number=\"" << n << "\" name=\"Test\">" << body << "</scene>\n";
  }

  // Each run truncates stdout.txt and stderr.txt in the test folder, so the files show the latest
  // run while earlier results survive in their RunResult.
  RunResult run(const std::vector<std::string>& args) { return e2e::run(args, dir); }

  // A headless run in the test's own asset and data folders.
  std::vector<std::string> headless(std::vector<std::string> more) {
    std::vector<std::string> args = {"--headless", "--assets", (dir / "assets").string(), "--data-dir", data.string()};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }

  fs::path dir, data;
};

TEST_F(Cli, BadArgumentsExitTwoWithOneLine) {
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"},          {"stray"},         {"--scene", "x"},   {"--scene"},
      {"--set", "novalue"}, {"--size", "big"}, {"--frames", "-1"}, {"--headless", "--seed", "abc"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
    RunResult r = run(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    auto errLines = lines(r.err);
    ASSERT_EQ(errLines.size(), 1u) << r.err;
    EXPECT_EQ(errLines[0].rfind("kidsort: ", 0), 0u) << errLines[0];
    EXPECT_NE(errLines[0].find("--help"), std::string::npos);
  }
}

TEST_F(Cli, UnusableFilesAreBadArguments) {
  struct Case {
    std::vector<std::string> args;
    const char* fragment;
  } cases[] = {
      {headless({"--log", (dir / "no/such/folder/log.txt").string()}), "cannot write the log file"},
      {headless({"--input", (dir / "missing.txt").string()}), "cannot read the input script"},
      {headless({"--scene", "5", "--input", (dir / "bad.txt").string()}), "line 2"},
      {headless({"--input", (dir / "pipe").string()}), "cannot read the input script"},
      // A push script is refused on the terminal too, naming the file and
      // the line, never quoting a token.
      {headless({"--push-script", (dir / "missing.txt").string()}), "cannot read the push script"},
      {headless({"--push-script", (dir / "pipe").string()}), "cannot read the push script"},
      {headless({"--scene", "5", "--push-script", (dir / "badpush.txt").string()}),
       "badpush.txt line 2: a token has no spaces"},
      {headless({"--scene", "5", "--push-script", (dir / "bigpush.txt").string()}), "bigpush.txt is larger than"},
  };
  scene(5, "");
  std::ofstream(dir / "bad.txt") << "10 down 0 0\n11 jump 1 1\n";
  std::ofstream(dir / "badpush.txt") << "1 status 0\n2 token dQw4w9WgXcQ secret\n";
  std::ofstream(dir / "bigpush.txt") << std::string(2 << 20, '#');
  // Opening a named pipe would wait for a writer that never comes.
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fragment);
    RunResult r = run(c.args);
    EXPECT_EQ(r.status, 2);
    auto errLines = lines(r.err);
    ASSERT_EQ(errLines.size(), 1u) << r.err;
    EXPECT_NE(errLines[0].find(c.fragment), std::string::npos) << errLines[0];
    EXPECT_EQ(errLines[0].find("dQw4w9WgXcQ"), std::string::npos) << errLines[0];
  }
}

// A scripted touch reaches the input layer: the dump shows the frames ran and
// the run ended cleanly with the script loaded.
TEST_F(Cli, GoodInputScriptRuns) {
  scene(5, R"(<object name="Box"/>)");
  std::ofstream(dir / "touch.txt") << "# a tap\n2 down 0 0\n3 up 0 0 world\n4 down 10 10 screen\n5 cancel\n";
  fs::path dump = dir / "out.json";
  RunResult r = run(headless(
      {"--scene", "5", "--frames", "6", "--input", (dir / "touch.txt").string(), "--dump-state", dump.string()}));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(nlohmann::json::parse(readFile(dump))["frame"], 6);
}

TEST_F(Cli, VersionAndHelp) {
  RunResult v = run({"--version"});
  EXPECT_EQ(v.status, 0);
  auto versions = lines(v.out);
  ASSERT_EQ(versions.size(), 5u) << v.out;
  // The whole line must match: "2.0" and "2.30.1" pass as versions, a bare "2" does not.
  const std::regex versionLine(R"((kidsort|SDL2|Box2D|pugixml|SQLite) \d+\.\d+(\.\d+)*)");
  for (const auto& l : versions) EXPECT_TRUE(std::regex_match(l, versionLine)) << l;
  EXPECT_EQ(versions[0].rfind("kidsort ", 0), 0u);
  EXPECT_EQ(v.err, "");

  RunResult h = run({"--help"});
  EXPECT_EQ(h.status, 0);
  EXPECT_EQ(h.err, "");
  for (const char* opt : {"--headless", "--scene", "--set", "--dump-state", "--autoplay", "--data-dir", "--fullscreen",
                          "--windowed", "--verbose"})
    EXPECT_NE(h.out.find(opt), std::string::npos) << opt;
  // Grouped: playing, then automation, then folders.
  size_t playing = h.out.find("\nPlaying:\n"), automation = h.out.find("\nAutomation:\n"),
         folders = h.out.find("\nFolders:\n");
  // Checking the last heading is enough. A heading that is not found gives npos, the largest
  // size_t, so the two comparisons below fail if either of the others is missing.
  ASSERT_NE(folders, std::string::npos);
  EXPECT_LT(playing, automation);
  EXPECT_LT(automation, folders);
  // find() returns the first occurrence, so an option must not be mentioned ahead of its own
  // heading. The loop above has already ruled out npos, which would pass here.
  EXPECT_GT(h.out.find("--fullscreen"), playing);
  EXPECT_GT(h.out.find("--headless"), automation);
  EXPECT_GT(h.out.find("--data-dir"), folders);
}

TEST_F(Cli, HeadlessRunDumpsStateWithPreferences) {
  scene(5, R"(<object name="Box" position="1 2 0"><object name="Lid"/></object><object name="Off" active="false"/>)");
  fs::path dump = dir / "out.json";
  RunResult r = run(headless({"--scene", "5", "--frames", "10", "--dump-state", dump.string(), "--set", "game_type=2",
                              "--set", "character=:lumbo", "--seed", "7"}));
  ASSERT_EQ(r.status, 0) << r.err;
  nlohmann::json j = nlohmann::json::parse(readFile(dump), nullptr, false);
  ASSERT_FALSE(j.is_discarded()) << readFile(dump);
  EXPECT_EQ(j["scene"], 5);
  EXPECT_EQ(j["frame"], 10);
  ASSERT_TRUE(j["objects"].is_array());
  std::vector<std::string> names;
  for (const auto& o : j["objects"]) names.push_back(o["name"]);
  EXPECT_EQ(names, (std::vector<std::string>{"Box", "Lid"}));
  EXPECT_EQ(j["prefs"]["game_type"], 2);
  EXPECT_EQ(j["prefs"]["character"], "lumbo");
  EXPECT_TRUE(fs::exists(data / "prefs.sqlite"));
}

// The --set values are saved for the next run, by type.
TEST_F(Cli, SetValuesPersist) {
  scene(5, "");
  ASSERT_EQ(run(headless({"--scene", "5", "--frames", "1", "--set", "musicState=0", "--set", "ref=:ref_open"})).status,
            0);
  fs::path dump = dir / "second.json";
  ASSERT_EQ(run(headless({"--scene", "5", "--frames", "1", "--dump-state", dump.string()})).status, 0);
  auto j = nlohmann::json::parse(readFile(dump));
  // Compares the whole object, so an extra key fails as well. The second run passed no --set, so
  // both values must come from the data folder.
  EXPECT_EQ(j["prefs"], (nlohmann::json{{"musicState", 0}, {"ref", "ref_open"}}));
}

TEST_F(Cli, SceneThatCannotLoadExitsOne) {
  std::ofstream(dir / "assets/scenes/scene4.xml") << "<scene number=\"4\"><object name=\"x\">";  // unclosed
  fs::path log = dir / "log.txt";
  // Scene 9 has no file at all and scene 4 has a broken one. Both runs share a log path, but the
  // scene number in the expected message tells them apart.
  for (const char* n : {"9", "4"}) {
    SCOPED_TRACE(n);
    RunResult r = run(headless({"--scene", n, "--frames", "5", "--log", log.string()}));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err, "");
    EXPECT_NE(readFile(log).find(std::string("kidsort: cannot start scene ") + n), std::string::npos);
  }
}

// Outputs that cannot be written: one line each, status 1, the run itself fine.
TEST_F(Cli, UnwritableOutputsExitOne) {
  scene(5, "");
  RunResult r = run(headless({"--scene", "5", "--frames", "2", "--dump-state", (dir / "no/such/dir/out.json").string(),
                              "--screenshot", (dir / "no/such/dir/shot.png").string()}));
  EXPECT_EQ(r.status, 1);
  // Two lines mean that the failed dump did not stop the screenshot from being tried and reported,
  // or the other way round.
  EXPECT_EQ(lines(r.err).size(), 2u) << r.err;
}

// A screenshot on a full disk is not a success: one line, status 1. Small
// and large pictures alike (a small one fails only when the file is closed).
TEST_F(Cli, ScreenshotOnAFullDiskExitsOne) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  scene(5, "");
  for (const char* size : {"16x12", "1024x768"}) {
    SCOPED_TRACE(size);
    RunResult r = run(headless({"--scene", "5", "--frames", "2", "--size", size, "--screenshot", "/dev/full"}));
    EXPECT_EQ(r.status, 1);
    ASSERT_EQ(lines(r.err).size(), 1u) << r.err;
    EXPECT_NE(r.err.find("RENDER: cannot write screenshot /dev/full: No space left on device"), std::string::npos)
        << r.err;
  }
  RunResult r = run(headless({"--scene", "5", "--frames", "2", "--screenshot", (dir / "shot.png").string()}));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(readFile(dir / "shot.png").substr(1, 3), "PNG");
}

// A plain start opens the splash; without its scene file the run fails with
// one clear line instead of guessing another scene.
TEST_F(Cli, MissingSplashIsAClearFailure) {
  // A loadable scene 3 is there on purpose, so that a fallback to another scene would succeed and
  // be noticed.
  scene(3, R"(<object name="GameRoot"/>)");
  fs::path log = dir / "log.txt";
  RunResult r = run(headless({"--frames", "2", "--log", log.string()}));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(readFile(log).find("cannot start scene 0"), std::string::npos) << readFile(log);
}

TEST_F(Cli, SplashSceneIsTheDefaultStart) {
  scene(0, R"(<object name="Logo"/>)");
  scene(3, R"(<object name="GameRoot"/>)");
  fs::path dump = dir / "out.json";
  ASSERT_EQ(run(headless({"--frames", "1", "--dump-state", dump.string()})).status, 0);
  EXPECT_EQ(nlohmann::json::parse(readFile(dump))["scene"], 0);
}

// A run that ends at its frame limit still quits properly: the scene-flow
// component clears the level orders, the rest of the saved keys stay.
// The state dump is written after the quit notice: its saved keys are those
// the store is left with.
TEST_F(Cli, FrameLimitDeliversTheQuitNotice) {
  scene(5, R"(<object name="Loader"><LoadLevel/></object>)");
  fs::path firstDump = dir / "first.json";
  RunResult first = run(headless({"--scene", "5", "--frames", "3", "--set", "game_order_1=5", "--set", "game_order_3=2",
                                  "--set", "a_toy_1=1", "--dump-state", firstDump.string()}));
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(nlohmann::json::parse(readFile(firstDump))["prefs"], (nlohmann::json{{"a_toy_1", 1}}));
  fs::path dump = dir / "after.json";
  ASSERT_EQ(run(headless({"--scene", "5", "--frames", "1", "--dump-state", dump.string()})).status, 0);
  EXPECT_EQ(nlohmann::json::parse(readFile(dump))["prefs"], (nlohmann::json{{"a_toy_1", 1}}));
}

namespace quit_signals {

// The program's status once it has ended, waiting at most `seconds`; -1 when
// it is still running then (it is killed).
int waitStatus(pid_t pid, double seconds) {
  int status = 0;
  for (int i = 0; i < int(seconds * 100); ++i) {
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}

// The saved integer `key` of the store `db`, or nullopt.
std::optional<int> savedInt(const fs::path& db, const std::string& key) {
  for (const auto& k : e2e::savedKeys(db))
    if (k.key == key && k.type == "integer") return std::stoi(k.value);
  return std::nullopt;
}

}  // namespace quit_signals

// SIGTERM, SIGINT and SIGHUP ask for a quit: the frame under way ends, the
// quit notice clears the level orders (the next run starts each game at
// level 1), the store is written and the status is 128 + the signal.
TEST_F(Cli, QuitSignalsQuitLikeTheCloseButton) {
  using namespace quit_signals;
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sig);
    fs::remove_all(data);
    const fs::path log = dir / ("log" + std::to_string(sig) + ".txt");
    pid_t pid =
        spawn({"--headless", "--assets", e2e::assets(), "--data-dir", data.string(), "--scene", "3", "--set",
               "game_type=1", "--set", "game_order_1=4", "--set", "a_toy_3=1", "--frames", "0", "--log", log.string()},
              dir);
    ASSERT_GT(pid, 0);
    // The level is built from the saved order once the first frame ran.
    for (int i = 0; i < 400 && readFile(log).find("\nSHADOW\n") == std::string::npos; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(savedInt(data / "prefs.sqlite", "game_order_1"), 4);
    kill(pid, sig);
    const int status = waitStatus(pid, 10);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 128 + sig);
    EXPECT_EQ(savedInt(data / "prefs.sqlite", "game_order_1"), std::nullopt);
    EXPECT_EQ(savedInt(data / "prefs.sqlite", "game_type"), 1);
    EXPECT_EQ(savedInt(data / "prefs.sqlite", "a_toy_3"), 1);
    EXPECT_EQ(readFile(dir / "stderr.txt"), "");
    const std::string text = readFile(log);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
  }

  // Started ignoring SIGHUP (nohup), the program goes on ignoring it.
  scene(5, "");
  struct sigaction ignore {
  }, was{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGHUP, &ignore, &was);
  pid_t pid = spawn(headless({"--scene", "5", "--frames", "0"}), dir);
  sigaction(SIGHUP, &was, nullptr);
  ASSERT_GT(pid, 0);
  for (int i = 0; i < 400 && !fs::exists(data / "prefs.sqlite"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  kill(pid, SIGHUP);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  int status = 0;
  EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0) << "SIGHUP ended the run";
  kill(pid, SIGTERM);
  status = waitStatus(pid, 10);
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
}

// A quit that waits (another program holds the store, so the last save
// waits up to 2 s for it) ends at once on a second signal.
TEST_F(Cli, ASecondQuitSignalEndsASlowQuitAtOnce) {
  using namespace quit_signals;
  scene(5, R"(<object name="Loader"><LoadLevel/></object>)");
  pid_t pid = spawn(headless({"--scene", "5", "--frames", "0", "--set", "game_order_2=3"}), dir);
  ASSERT_GT(pid, 0);
  const fs::path db = data / "prefs.sqlite";
  for (int i = 0; i < 400 && savedInt(db, "game_order_2") != 3; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(savedInt(db, "game_order_2"), 3);
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  kill(pid, SIGTERM);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  int status = 0;
  EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the last save waits for the store";
  kill(pid, SIGTERM);
  status = waitStatus(pid, 1.0);
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

// Killed without any chance to clean up, a run keeps what it committed: the
// --set value is written before the first frame ends.
TEST_F(Cli, CommittedValueSurvivesSigkill) {
  scene(5, R"(<object name="Box"/>)");
  // The run has to go on until it is killed, which is what a frame count of 0 gives here.
  pid_t pid = spawn(headless({"--scene", "5", "--frames", "0", "--set", "a_toy_4=2"}), dir);
  ASSERT_GT(pid, 0);
  fs::path db = data / "prefs.sqlite";
  int seen = -1;
  // Waits up to 400 times 25 ms, about ten seconds, and stops as soon as the value can be read.
  for (int i = 0; i < 400 && seen != 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    sqlite3* h = nullptr;
    if (fs::exists(db) && sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* st = nullptr;
      // Until the table and the row exist this fails, which just means another round.
      if (sqlite3_prepare_v2(h, "SELECT value FROM prefs WHERE key = 'a_toy_4'", -1, &st, nullptr) == SQLITE_OK &&
          sqlite3_step(st) == SQLITE_ROW)
        seen = sqlite3_column_int(st, 0);
      sqlite3_finalize(st);
    }
    // A failed open can still hand back a handle that needs closing, and closing null does
    // nothing. The statement is finalized first, since an open one would keep the connection from
    // closing.
    sqlite3_close(h);
  }
  // Comes before the check of the value, so a timeout leaves no endless child behind. Reaping it
  // also makes sure it is gone before the next run opens the same database.
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_EQ(seen, 2) << readFile(dir / "stderr.txt");
  // False if the program had ended by itself before the signal, in which case the test would prove
  // nothing about being killed.
  EXPECT_TRUE(WIFSIGNALED(status));

  fs::path dump = dir / "after.json";
  RunResult r = run(headless({"--scene", "5", "--frames", "1", "--dump-state", dump.string()}));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(nlohmann::json::parse(readFile(dump))["prefs"]["a_toy_4"], 2);
  EXPECT_EQ(r.err.find("PREFS:"), std::string::npos) << r.err;
}

// Another program holds the store's write lock for the whole run: the
// changes cannot be saved at exit, the log names them and the status says so.
TEST_F(Cli, ChangesNotSavedAtExitExitThree) {
  scene(5, "");
  ASSERT_EQ(run(headless({"--scene", "5", "--frames", "1", "--set", "a_toy_1=1"})).status, 0);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((data / "prefs.sqlite").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  RunResult r = run(headless({"--scene", "5", "--frames", "2", "--set", "a_toy_2=1"}));
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_NE(r.err.find("PREFS: ERROR: could not save"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("not saved: a_toy_2"), std::string::npos) << r.err;
  // Unlocked, the same run is fine.
  EXPECT_EQ(run(headless({"--scene", "5", "--frames", "2", "--set", "a_toy_2=1"})).status, 0);
}

// A damaged store: one line, the run goes on, the file is kept aside.
TEST_F(Cli, DamagedStoreIsReportedAndTheRunGoesOn) {
  scene(5, "");
  fs::create_directories(data);
  std::ofstream(data / "prefs.sqlite") << std::string(5000, '#');
  RunResult r = run(headless({"--scene", "5", "--frames", "3", "--set", "game_type=1"}));
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("kept aside as prefs.sqlite.damaged-"), std::string::npos) << r.err;
  int aside = 0;
  for (const auto& e : fs::directory_iterator(data))
    if (e.path().filename().string().rfind("prefs.sqlite.damaged-", 0) == 0) {
      ++aside;
      // The damaged file must be moved, not rewritten: its 5000 bytes are still the same.
      EXPECT_EQ(readFile(e.path()), std::string(5000, '#'));
    }
  EXPECT_EQ(aside, 1);
}

// The game's own trace lines go to the --log file only; --verbose puts them
// on the terminal too.
TEST_F(Cli, TerminalStaysQuietWithoutVerbose) {
  fs::path log = dir / "log.txt";
  std::vector<std::string> args = {"--headless", "--assets", e2e::assets(), "--data-dir",  data.string(),
                                   "--scene",    "3",        "--set",       "game_type=1", "--frames",
                                   "120",        "--seed",   "3",           "--log",       log.string()};
  RunResult quiet = run(args);
  ASSERT_EQ(quiet.status, 0) << quiet.err;
  EXPECT_EQ(quiet.out, "");
  EXPECT_EQ(quiet.err, "");
  std::string traced = readFile(log);
  EXPECT_NE(traced.find("\nSHADOW\n"), std::string::npos) << traced.substr(0, 400);

  fs::remove(log);
  args.push_back("--verbose");
  RunResult verbose = run(args);
  ASSERT_EQ(verbose.status, 0);
  EXPECT_EQ(verbose.out, "");
  EXPECT_EQ(verbose.err, readFile(log));
}

// Killed without warning, a run still leaves the lines of the frames it
// finished in the log file, whole; a quit signal lets it end its last frame
// and quit.
TEST_F(Cli, KilledRunLeavesItsFinishedFramesInTheLog) {
  for (int sig : {SIGKILL, SIGTERM}) {
    SCOPED_TRACE(sig);
    fs::path log = dir / ("log" + std::to_string(sig) + ".txt");
    pid_t pid = spawn({"--headless", "--assets", e2e::assets(), "--data-dir", data.string(), "--scene", "3", "--set",
                       "game_type=1", "--frames", "0", "--log", log.string()},
                      dir);
    ASSERT_GT(pid, 0);
    size_t seen = 0;
    for (int i = 0; i < 400 && seen < 200; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
      std::string text = readFile(log);
      seen = size_t(std::count(text.begin(), text.end(), '\n'));
    }
    kill(pid, sig);
    int status = 0;
    waitpid(pid, &status, 0);
    if (sig == SIGKILL) {
      ASSERT_TRUE(WIFSIGNALED(status));
      EXPECT_EQ(WTERMSIG(status), sig);
    } else {
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 128 + sig);
    }
    ASSERT_GE(seen, 200u) << readFile(dir / "stderr.txt");
    std::string text = readFile(log);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n') << "the last line is whole";
    // Each fixed step writes "<flag>-LAST" then "<n>-POS": a frame's lines arrive together.
    auto all = lines(text);
    size_t last = all.size() - 1;
    while (last > 0 && all[last].find("-POS") == std::string::npos) --last;
    ASSERT_GT(last, 0u);
    EXPECT_NE(all[last - 1].find("-LAST"), std::string::npos) << all[last - 1];
    EXPECT_EQ(readFile(dir / "stderr.txt"), "");
  }
}

namespace x_server {

// An X server of a test's own: Xvfb with one screen and no window manager.
// Empty display() when Xvfb cannot be started.
class Xvfb {
 public:
  explicit Xvfb(const char* screen) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, 1);
      dup2(quiet, 2);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten", "tcp", nullptr);
      _exit(127);
    }
    close(fds[1]);
    // The server writes its display number once it takes connections.
    std::string number;
    char c = 0;
    while (pid_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~Xvfb() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// Sets environment variables for its life.
class Environment {
 public:
  Environment(std::initializer_list<std::pair<const char*, const char*>> vars) {
    for (auto [name, value] : vars) {
      const char* was = std::getenv(name);
      saved_.emplace_back(name, was ? std::optional<std::string>(was) : std::nullopt);
      setenv(name, value, 1);
    }
  }
  ~Environment() {
    for (const auto& [name, value] : saved_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// For a sanitizer build: the D-Bus library SDL's X11 video starts keeps a
// buffer to the end, which is not ours to free. Written into `dir`.
std::string leakSuppressions(const fs::path& dir) {
  std::ofstream(dir / "lsan.supp") << "leak:libdbus-1.so\n";
  return "print_suppressions=0:suppressions=" + (dir / "lsan.supp").string();
}

// Width and height from a PNG file's header.
std::pair<int, int> pngSize(const fs::path& file) {
  const std::string bytes = readFile(file);
  if (bytes.size() < 24) return {0, 0};
  auto be = [&](size_t at) {
    return int((unsigned char)bytes[at]) << 24 | int((unsigned char)bytes[at + 1]) << 16 |
           int((unsigned char)bytes[at + 2]) << 8 | int((unsigned char)bytes[at + 3]);
  };
  return {be(16), be(20)};
}

}  // namespace x_server

// Under an X server without a window manager a request for full screen is
// never answered: the window stays 1024 x 768 on a 1280 x 800 screen, and is
// laid out and drawn for itself, not for the screen.
TEST_F(Cli, AWindowNotMadeFullScreenIsLaidOutForItself) {
  x_server::Xvfb x("1280x800x24");
  if (x.display().empty()) GTEST_SKIP() << "no Xvfb (Debian package xvfb)";
  const std::string lsan = x_server::leakSuppressions(dir);
  x_server::Environment env{
      {"DISPLAY", x.display().c_str()}, {"SDL_VIDEODRIVER", "x11"}, {"LSAN_OPTIONS", lsan.c_str()}};
  struct Case {
    const char* how;
    std::pair<int, int> drawn;
  } cases[] = {{"--fullscreen", {1024, 768}}, {"--windowed", {1024, 768}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    const fs::path shot = dir / "shot.png";
    fs::remove(shot);
    RunResult r = run({"--assets", e2e::assets(), "--data-dir", data.string(), "--mute", c.how, "--scene", "1",
                       "--frames", "20", "--screenshot", shot.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(x_server::pngSize(shot), c.drawn);
    // Remembered as a window, and F11 asks for full screen again.
    const auto keys = e2e::savedKeys(data / "prefs.sqlite");
    EXPECT_TRUE(std::any_of(keys.begin(), keys.end(),
                            [](const e2e::SavedKey& k) { return k.key == "window_fullscreen" && k.value == "0"; }));
  }
}

// A plain start in a window, with neither a window manager nor a sound
// device, prints at most the one line about the sound device: the sound
// library's own error lines are silenced, and the push-messaging line of
// the desktop's offline client is kept in the log only; with --verbose the
// terminal hears once that push messaging is offline.
TEST_F(Cli, APlainWindowStartWithoutSoundPrintsOnlyTheSoundLine) {
  // Under Xvfb when it is there, else in SDL's window without a screen.
  x_server::Xvfb x("1280x800x24");
  SCOPED_TRACE(x.display().empty() ? "SDL's dummy video" : "Xvfb");
  // ALSA with a device that is not there, whatever the machine has.
  const std::string lsan = x_server::leakSuppressions(dir);
  x_server::Environment env{{"DISPLAY", x.display().empty() ? "" : x.display().c_str()},
                            {"SDL_VIDEODRIVER", x.display().empty() ? "dummy" : "x11"},
                            {"SDL_AUDIODRIVER", "alsa"},
                            {"AUDIODEV", "kidsort_no_such_device"},
                            {"LSAN_OPTIONS", lsan.c_str()}};
  const fs::path log = dir / "log.txt";
  // The splash, then the menu (2.3 s in), where push messaging starts.
  RunResult r = run({"--assets", e2e::assets(), "--data-dir", data.string(), "--frames", "170", "--log", log.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  auto err = lines(r.err);
  ASSERT_LE(err.size(), 1u) << r.err;
  if (!err.empty()) {
    EXPECT_EQ(err[0].rfind("AUDIO: ", 0), 0u) << err[0];
  }
  const std::string logged = readFile(log);
  EXPECT_NE(logged.find("\nERROR: could not resolve the push-messaging client's prerequisites: 3\n"), std::string::npos)
      << logged;

  // Headless, with --verbose, through the menu several times.
  RunResult verbose = run(headless({"--assets", e2e::assets(), "--autoplay", "6", "--seed", "5", "--verbose"}));
  ASSERT_EQ(verbose.status, 0);
  const auto said = lines(verbose.err);
  EXPECT_EQ(std::count(said.begin(), said.end(), "push messaging is offline: this desktop has no push service"), 1);
  EXPECT_EQ(verbose.err.find("ERROR: could not resolve"), std::string::npos);
}

// The manual page documents exactly the options --help lists.
TEST_F(Cli, ManualPageMatchesHelp) {
  RunResult h = run({"--help"});
  ASSERT_EQ(h.status, 0);
  auto options = [](const std::string& text) {
    std::set<std::string> found;
    // A name must end in a letter, so a dash after it in running text is not taken along. The set
    // drops repeats and order, as the two texts may mention an option any number of times.
    const std::regex option(R"(--[a-z][a-z-]*[a-z])");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
      found.insert(it->str());
    return found;
  };
  // troff writes a dash as \-.
  std::string page = readFile(e2e::sourceDir() / "packaging/kidsort.6");
  // A missing file reads as empty text, so a wrong source folder is caught here.
  ASSERT_FALSE(page.empty());
  // Turns "\-\-data\-dir" into "--data-dir", the form the option pattern looks for.
  page = std::regex_replace(page, std::regex(R"(\\-)"), "-");
  EXPECT_EQ(options(page), options(h.out));
}

}  // namespace
