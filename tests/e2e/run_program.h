#pragma once
// Starting the real program from an end-to-end test: where it is, its asset
// folder, and one run with its output captured in files.

#include <fcntl.h>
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

inline std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Run {
  int status = -1;  // exit status, or 128 + the signal
  std::string out, err;
};

// Runs the program with `args`; its stdout and stderr go through files in `dir`.
inline Run run(const std::vector<std::string>& args, const fs::path& dir) {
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
  Run r;
  int status = 0;
  waitpid(pid, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.out = readFile(outFile);
  r.err = readFile(errFile);
  return r;
}

}  // namespace e2e
