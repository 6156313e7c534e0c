#pragma once
// Plain text log lines, safe to call from any thread. Sinks: stderr (on by
// default), a file (--log FILE) and capture buffers for tests. The game's own
// lines are written as the game words them; engine diagnostics carry a
// subsystem tag ("RESOURCES: no picture at Holders/a_kutu_x").

#include <filesystem>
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
  void setStderr(bool on);
  // Adds a file sink (appends). Returns false when the file cannot be opened.
  bool openFile(const std::filesystem::path& file);
  void closeFile();

  // Capture buffers (tests): every line written while a capture is open is kept.
  int beginCapture();
  std::vector<std::string> endCapture(int id);
  std::vector<std::string> captured(int id) const;

 private:
  Log() = default;
  mutable std::mutex m_;
  bool stderr_ = true;
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

// Writes one line to the process log.
void log(std::string_view line);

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
