#pragma once
// Plain text log lines, safe to call from any thread. Sinks: the terminal
// (stderr), a file (--log FILE) and capture buffers for tests.
//
// Two kinds of line. Engine warnings and errors carry a subsystem tag
// ("RESOURCES: no picture at Holders/a_kutu_x"); they always reach the
// terminal. The game's own trace lines are written as the game words them
// ("CONT", "WAIT: 1.5"), several a second; they go to the file, and to the
// terminal only when verbose. A line is tagged when it starts with one of the
// registered tags followed by ": " (the engine's own are registered from the
// start; the game adds the tags of its own diagnostics).
//
// Lines written while a hold is open (the engine holds the log for the length
// of each frame) are kept and written together when the last hold closes: one
// write call per sink and frame. Tagged lines are written at once, after
// anything held before them, so the order of lines never changes. Held lines
// are also written at exit and, once installCrashFlush() has run, when the
// process dies of a signal.

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Log {
 public:
  static Log& instance();  // process-wide; usable before and after an Engine exists

  void write(std::string_view line);
  // Terminal sink on or off altogether (tests and benchmarks turn it off).
  void setStderr(bool on);
  // Trace lines on the terminal too (--verbose).
  void setVerbose(bool on);
  // Adds a file sink (appends). Returns false when the file cannot be opened.
  bool openFile(const std::filesystem::path& file);
  void closeFile();

  // Tags of warning and error lines ("PREFS" for "PREFS: ...").
  void addTags(std::initializer_list<std::string_view> tags);
  bool isTagged(std::string_view line) const;

  // Holding (see above). Holds nest; flush() writes what is held at once.
  void hold();
  void release();
  void flush();
  // Writes held lines when the process exits or dies of SIGSEGV, SIGBUS,
  // SIGFPE, SIGILL, SIGABRT, SIGTERM, SIGINT or SIGHUP; the signal then takes
  // its earlier course. Safe to call more than once.
  static void installCrashFlush();

  // Capture buffers (tests): every line written while a capture is open is kept.
  int beginCapture();
  std::vector<std::string> endCapture(int id);
  std::vector<std::string> captured(int id) const;

 private:
  Log() = default;
  void flushLocked();
  mutable std::mutex m_;
  bool stderr_ = true;
  bool verbose_ = false;
  int holds_ = 0;
  struct Impl;
  std::shared_ptr<Impl> impl_;
  friend void flushFromSignal();
};

// Writes one line to the process log.
void log(std::string_view line);

// A text from outside (a script's line, a saved value) as a log line quotes
// it: in double quotes, and when longer than kMaxQuoted bytes only its start
// (cut between characters) with how long it is: "abc..." (5000000 bytes).
// A line stays readable however long the text.
constexpr size_t kMaxQuoted = 200;
std::string quoteForLog(std::string_view text);

// Holds the log for its life (see Log::hold).
class LogHold {
 public:
  LogHold() { Log::instance().hold(); }
  ~LogHold() { Log::instance().release(); }
  LogHold(const LogHold&) = delete;
  LogHold& operator=(const LogHold&) = delete;
};

// RAII capture for tests: keeps every log line written during its life.
class LogCapture {
 public:
  LogCapture() : id_(Log::instance().beginCapture()) {}
  ~LogCapture() { Log::instance().endCapture(id_); }
  std::vector<std::string> lines() const { return Log::instance().captured(id_); }
  bool contains(std::string_view line) const;           // a line equal to `line`
  size_t count(std::string_view line) const;            // lines equal to `line`
  bool containsSubstring(std::string_view part) const;  // a line containing `part`

 private:
  int id_;
};

}  // namespace eng
