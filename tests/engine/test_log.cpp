#include "engine/core/log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "engine/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty list, the same as an empty file. A final newline
// adds no extra empty line.
std::vector<std::string> readLines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// The process id keeps test processes running side by side out of each other's files. Within one
// process the names must differ by themselves.
fs::path tempFile(const std::string& name) {
  return fs::temp_directory_path() / ("kidsort_log_" + std::to_string(getpid()) + "_" + name);
}

// Captures nest without taking lines from each other: both "two" lines reach the nested capture
// and the outer one. The nested lines are copied out so they can be compared after that capture
// has ended.
TEST(Log, CaptureKeepsLinesWrittenDuringItsLife) {
  eng::log("before");
  std::vector<std::string> inner;
  {
    eng::LogCapture outer;
    eng::log("one");
    {
      eng::LogCapture nested;
      eng::log("two");
      eng::log("two");
      inner = nested.lines();
      EXPECT_EQ(nested.count("two"), 2u);
      EXPECT_FALSE(nested.contains("one"));
    }
    eng::log("three");
    EXPECT_EQ(outer.lines(), (std::vector<std::string>{"one", "two", "two", "three"}));
    // containsSubstring looks inside lines, while contains wants a whole line: "hre" is found
    // within "three", but "thre" equals no line.
    EXPECT_TRUE(outer.containsSubstring("hre"));
    EXPECT_FALSE(outer.contains("thre"));
    EXPECT_FALSE(outer.contains("before"));
  }
  EXPECT_EQ(inner, (std::vector<std::string>{"two", "two"}));
}

TEST(Log, EndedCaptureIsEmpty) {
  int id = eng::Log::instance().beginCapture();
  eng::log("x");
  // Ending a capture hands over its lines and forgets the id. Reading or ending the same id again
  // gives an empty list, not an error.
  EXPECT_EQ(eng::Log::instance().endCapture(id), std::vector<std::string>{"x"});
  EXPECT_TRUE(eng::Log::instance().captured(id).empty());
  EXPECT_TRUE(eng::Log::instance().endCapture(id).empty());
}

// Every line written from many threads at once arrives whole and exactly once.
TEST(Log, LinesFromManyThreadsStayWhole) {
  constexpr int kThreads = 8, kLines = 500;
  eng::LogCapture cap;
  fs::path file = tempFile("threads");
  // The file sink appends, so a file left from an earlier run would add to the line count.
  fs::remove(file);
  ASSERT_TRUE(eng::Log::instance().openFile(file));
  // This keeps the 4000 lines off the terminal. It is a setting of the shared log and is turned on
  // again once the threads have joined.
  eng::Log::instance().setStderr(false);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < kLines; ++i) eng::log("thread " + std::to_string(t) + " line " + std::to_string(i));
    });
  for (auto& th : threads) th.join();
  eng::Log::instance().setStderr(true);
  eng::Log::instance().closeFile();

  std::set<std::string> expected;
  for (int t = 0; t < kThreads; ++t)
    for (int i = 0; i < kLines; ++i) expected.insert("thread " + std::to_string(t) + " line " + std::to_string(i));
  auto captured = cap.lines();
  // All 8 x 500 lines differ, so the two checks complete each other: a doubled line would vanish
  // in the set but make the size 4001, and a torn or missing line would change the set.
  EXPECT_EQ(captured.size(), expected.size());
  EXPECT_EQ(std::set<std::string>(captured.begin(), captured.end()), expected);
  auto inFile = readLines(file);
  EXPECT_EQ(inFile.size(), expected.size());
  EXPECT_EQ(std::set<std::string>(inFile.begin(), inFile.end()), expected);
  fs::remove(file);
}

TEST(Log, FileSinkAppendsAndStopsWhenClosed) {
  fs::path file = tempFile("append");
  { std::ofstream(file) << "earlier run\n"; }
  // Opening must not truncate: the line already in the file has to come first when it is read
  // back.
  ASSERT_TRUE(eng::Log::instance().openFile(file));
  eng::log("PREFS: something");
  eng::Log::instance().closeFile();
  eng::log("not in the file");
  EXPECT_EQ(readLines(file), (std::vector<std::string>{"earlier run", "PREFS: something"}));
  fs::remove(file);
}

// A new log file is the user's alone (it names a child's toys and progress);
// one that was there keeps its mode.
TEST(Log, ANewLogFileIsMadePrivate) {
  const mode_t umaskBefore = umask(022);
  auto mode = [](const fs::path& p) { return fs::status(p).permissions() & fs::perms::all; };
  fs::path fresh = tempFile("private"), kept = tempFile("kept");
  fs::remove(fresh);
  { std::ofstream(kept) << "earlier run\n"; }
  fs::permissions(kept, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  for (const fs::path& f : {fresh, kept}) {
    ASSERT_TRUE(eng::Log::instance().openFile(f));
    eng::Log::instance().closeFile();
  }
  EXPECT_EQ(mode(fresh), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(mode(kept), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::remove(fresh);
  fs::remove(kept);
  umask(umaskBefore);
}

TEST(Log, FileThatCannotBeOpenedIsRefused) {
  // The parent folder does not exist, and opening is expected to fail, not to create it.
  EXPECT_FALSE(eng::Log::instance().openFile("/nonexistent-folder/x/log.txt"));
  EXPECT_FALSE(eng::Log::instance().openFile(fs::temp_directory_path()));  // a folder
  eng::LogCapture cap;
  eng::log("still logging");
  EXPECT_TRUE(cap.contains("still logging"));
}

// A line holding a newline (a hostile path, say) cannot forge a second line.
TEST(Log, ControlCharactersStayOnOneLine) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"plain", "plain"},
      {"trailing newline\n", "trailing newline"},
      {"a\nRESOURCES: forged", "a\\x0aRESOURCES: forged"},
      {std::string("nul\0here", 8), "nul\\x00here"},
      {"tab\tkept", "tab\tkept"},
      {"cr\rx", "cr\\x0dx"},
      {"", ""},
      // C1 controls and the bytes a terminal takes for them.
      {"next\x85line", "next\\x85line"},
      {"\x9b"
       "2J cleared",
       "\\x9b2J cleared"},
      {"utf-8 nel \xc2\x85 csi \xc2\x9b", "utf-8 nel \\xc2\\x85 csi \\xc2\\x9b"},
      {"del\x7f", "del\\x7f"},
      {"cut \xe2\x82", "cut \\xe2\\x82"},
      {"overlong \xc0\x8a", "overlong \\xc0\\x8a"},
      // Well-formed text keeps its letters, bytes 0x80 to 0x9f inside them too.
      {"a\xc4\x9f"
       "a\xc3\xa7 \xc2\xa0 \xe2\x82\xac \xf0\x9f\x8e\x88",
       "a\xc4\x9f"
       "a\xc3\xa7 \xc2\xa0 \xe2\x82\xac \xf0\x9f\x8e\x88"},
  };
  for (const auto& c : cases) {
    eng::LogCapture cap;
    eng::log(c.in);
    EXPECT_EQ(cap.lines(), std::vector<std::string>{c.out}) << "input: " << c.out;
  }
}

// Outside text in a line: whole when short, else its start and its length.
TEST(Log, QuotedTextIsBounded) {
  EXPECT_EQ(eng::quoteForLog("1.5x"), "\"1.5x\"");
  EXPECT_EQ(eng::quoteForLog(std::string(eng::kMaxQuoted, 'a')), "\"" + std::string(eng::kMaxQuoted, 'a') + "\"");
  EXPECT_EQ(eng::quoteForLog(std::string(5000000, 'a')),
            "\"" + std::string(eng::kMaxQuoted, 'a') + "...\" (5000000 bytes)");
  // Cut between characters: 199 bytes, then a two-byte letter that would end past the bound.
  const std::string turkish = std::string(eng::kMaxQuoted - 1, 'a') + "\xc4\x9f" + std::string(10, 'b');
  EXPECT_EQ(eng::quoteForLog(turkish), "\"" + std::string(eng::kMaxQuoted - 1, 'a') + "...\" (211 bytes)");
}

// Sends the process's stderr to a file for its life, so the terminal sink can be read.
class StderrToFile {
 public:
  explicit StderrToFile(const fs::path& file) : file_(file) {
    // Lines still waiting in the log belong to the real terminal, so they are flushed before the
    // descriptor changes.
    eng::Log::instance().flush();
    saved_ = dup(STDERR_FILENO);
    std::FILE* f = std::fopen(file.c_str(), "w");
    dup2(fileno(f), STDERR_FILENO);
    // Closing the stream gives up just its own descriptor; STDERR_FILENO is a duplicate and keeps
    // the file open.
    std::fclose(f);
  }
  ~StderrToFile() { restore(); }
  // Reading ends the redirection, so lines logged afterwards go to the real stderr again.
  std::vector<std::string> lines() {
    restore();
    return readLines(file_);
  }

 private:
  void restore() {
    // Both lines() and the destructor come through here. The -1 set at the end makes the second
    // call do nothing, so the saved descriptor is closed once.
    if (saved_ < 0) return;
    // The flush has to come before the switch back, or lines still held would land on the terminal
    // instead of in the file.
    eng::Log::instance().flush();
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
  }
  fs::path file_;
  int saved_ = -1;
};

TEST(Log, TagsNameWarningLines) {
  eng::Log& log = eng::Log::instance();
  log.addTags({"SOMEROOM"});
  struct Case {
    const char* line;
    bool tagged;
  } cases[] = {
      {"PREFS: cannot open x", true},
      {"RESOURCES: no picture at a", true},
      {"ERROR: boom", true},
      {"SOMEROOM: added by the game", true},
      {"PREFS:no space", false},
      {"prefs: lower case", false},
      {"WAIT: 1.5", false},
      {"CONT", false},
      {"Item3", false},
      {"", false},
      {": PREFS", false},
      {"NOT PREFS: x", false},
  };
  for (const auto& c : cases) EXPECT_EQ(log.isTagged(c.line), c.tagged) << c.line;
}

// Trace lines reach the file always and the terminal only when verbose;
// tagged lines reach both; quiet lines, tagged or not, only the file.
TEST(Log, TerminalShowsTraceLinesOnlyWhenVerbose) {
  eng::Log& log = eng::Log::instance();
  for (bool verbose : {false, true}) {
    SCOPED_TRACE(verbose ? "verbose" : "quiet");
    fs::path file = tempFile("route"), err = tempFile("route_err");
    fs::remove(file);
    ASSERT_TRUE(log.openFile(file));
    log.setVerbose(verbose);
    std::vector<std::string> terminal;
    {
      StderrToFile redirect(err);
      eng::log("CONT");
      eng::log("PREFS: cannot save");
      eng::logQuiet("ERROR: expected here");
      eng::log("WAIT: 1.5");
      eng::logQuiet("QUIET");
      terminal = redirect.lines();
    }
    log.setVerbose(false);
    log.closeFile();
    EXPECT_EQ(readLines(file),
              (std::vector<std::string>{"CONT", "PREFS: cannot save", "ERROR: expected here", "WAIT: 1.5", "QUIET"}));
    if (verbose)
      EXPECT_EQ(terminal, (std::vector<std::string>{"CONT", "PREFS: cannot save", "WAIT: 1.5"}));
    else
      EXPECT_EQ(terminal, std::vector<std::string>{"PREFS: cannot save"});
    fs::remove(file);
    fs::remove(err);
  }
}

// Held lines are written when the last hold ends; a tagged line is written at
// once, after what was held before it.
TEST(Log, HeldLinesAreWrittenTogether) {
  eng::Log& log = eng::Log::instance();
  fs::path file = tempFile("hold");
  fs::remove(file);
  ASSERT_TRUE(log.openFile(file));
  {
    eng::LogHold outer;
    eng::log("one");
    {
      eng::LogHold inner;
      eng::log("two");
    }
    EXPECT_EQ(fs::file_size(file), 0u) << "an inner hold's end writes nothing";
    // The tagged line pushes out "one" and "two" ahead of itself, which keeps the file in the
    // order of logging. The hold itself goes on: "three" below waits again, and the file stays at
    // three lines.
    eng::log("ENGINE: a warning");
    EXPECT_EQ(readLines(file), (std::vector<std::string>{"one", "two", "ENGINE: a warning"}));
    eng::log("three");
    EXPECT_EQ(readLines(file).size(), 3u);
  }
  EXPECT_EQ(readLines(file), (std::vector<std::string>{"one", "two", "ENGINE: a warning", "three"}));
  // Without a hold every line is written at once.
  eng::log("four");
  EXPECT_EQ(readLines(file).back(), "four");
  // A hold that would keep too much writes early instead.
  {
    eng::LogHold hold;
    // The file has five lines at this point. More than five while the hold lives means some filler
    // was written early, and 5 + 20000 = 20005 afterwards means none was lost or doubled.
    for (int i = 0; i < 20000; ++i) eng::log("filler line " + std::to_string(i));
    EXPECT_GT(readLines(file).size(), 5u);
  }
  EXPECT_EQ(readLines(file).size(), 20005u);
  log.closeFile();
  fs::remove(file);
}

// The engine holds the log for each frame: what a frame writes is in the file
// once the frame is over, and not before.
class FrameLogger : public eng::Component {
 public:
  fs::path file;
  std::vector<uintmax_t> sizesSeen;
  void update() override {
    eng::log("frame line a");
    eng::log("frame line b");
    // The size is taken after this frame's two lines were logged, so a line that slipped past the
    // hold would show up in it.
    sizesSeen.push_back(fs::file_size(file));
  }
};

TEST(Log, FrameLinesAreWrittenAtTheEndOfTheFrame) {
  eng::EngineConfig config;
  config.render = false;
  config.memoryPrefs = true;
  eng::Engine engine(config);
  fs::path file = tempFile("frame");
  fs::remove(file);
  // The file is opened after the engine is made, so nothing logged during construction can count
  // towards the sizes. It must exist before the first step, because fs::file_size throws for a
  // missing file.
  ASSERT_TRUE(eng::Log::instance().openFile(file));
  auto* logger = engine.scene().createObject("Logger")->addComponent<FrameLogger>();
  logger->file = file;
  for (int i = 0; i < 3; ++i) engine.step();
  eng::Log::instance().closeFile();
  // Each frame sees only the earlier frames' lines ("frame line a\n" and "...b\n": 26 bytes).
  EXPECT_EQ(logger->sizesSeen, (std::vector<uintmax_t>{0, 26, 52}));
  EXPECT_EQ(readLines(file).size(), 6u);
  fs::remove(file);
}

}  // namespace
