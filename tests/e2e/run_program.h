#pragma once
// Starting the real program from an end-to-end test: where it is, its asset
// folder, one run with its output captured in files, and what it saved.

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace e2e {

namespace fs = std::filesystem;

inline std::string binary() {
  if (const char* env = std::getenv("KIDSORT_BINARY"); env && *env) return env;
  return KIDSORT_BINARY;
}

inline std::string assets() {
  if (const char* env = std::getenv("KIDSORT_ASSETS"); env && *env) return env;
  return KIDSORT_ASSET_DIR;
}

// The source tree (the manual page, the packaging files).
inline fs::path sourceDir() {
  if (const char* env = std::getenv("KIDSORT_SOURCE_DIR"); env && *env) return env;
  return KIDSORT_SOURCE_DIR;
}

inline std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each line of `text`, without its newline.
inline std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

struct Run {
  int status = -1;  // exit status, or 128 + the signal
  std::string out, err;
};

// Starts the program with `args` and returns at once; its stdout and stderr
// go to "stdout.txt" and "stderr.txt" in `dir`, its stdin is empty.
inline pid_t spawn(const std::vector<std::string>& args, const fs::path& dir) {
  const std::string exe = binary();
  const std::string outFile = (dir / "stdout.txt").string(), errFile = (dir / "stderr.txt").string();
  pid_t pid = fork();
  if (pid == 0) {
    int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int in = open("/dev/null", O_RDONLY);
    dup2(out, 1);
    dup2(err, 2);
    dup2(in, 0);
    std::vector<std::string> copy = args;
    std::vector<char*> argv{const_cast<char*>(exe.c_str())};
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  return pid;
}

// Runs the program with `args` to its end; its output is read back from `dir`.
inline Run run(const std::vector<std::string>& args, const fs::path& dir) {
  Run r;
  const pid_t pid = spawn(args, dir);
  if (pid < 0) return r;
  int status = 0;
  waitpid(pid, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.out = readFile(dir / "stdout.txt");
  r.err = readFile(dir / "stderr.txt");
  return r;
}

// One saved preference as the database holds it.
struct SavedKey {
  std::string key, type, value;  // type: "integer" or "text"
};

// Every saved key of the preference database `db`, in key order (none when
// it cannot be read).
inline std::vector<SavedKey> savedKeys(const fs::path& db) {
  std::vector<SavedKey> out;
  sqlite3* h = nullptr;
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, "SELECT key, typeof(value), value FROM prefs ORDER BY key", -1, &st, nullptr) ==
        SQLITE_OK)
      while (sqlite3_step(st) == SQLITE_ROW) {
        auto text = [&](int c) {
          const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
          return std::string(t ? t : "");
        };
        out.push_back({text(0), text(1), text(2)});
      }
    sqlite3_finalize(st);
  }
  sqlite3_close(h);
  return out;
}

}  // namespace e2e
