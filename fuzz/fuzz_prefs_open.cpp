// The preference store's open path on arbitrary file contents. In a folder
// the program may write, every file ends one of two ways: it is used as the
// store, or it is set aside byte for byte and a fresh store starts. Either
// way the store then keeps what is written to it across a reopen. SQLite's
// files live in memory between a connection's open and close (see
// memory_vfs.h), so an input costs a few system calls instead of hundreds;
// the folder, the renames and the comparisons are real.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/data/prefs.h"
#include "fuzz/memory_vfs.h"

namespace fs = std::filesystem;

namespace {

fs::path& scratch() {
  static fs::path dir;
  return dir;
}

// The folder every input is tried in; removed when the fuzzer ends normally.
fs::path scratchDir() {
  if (scratch().empty()) {
    eng::Log::instance().setStderr(false);
    fuzz::useMemoryFiles();
    fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    scratch() = base / ("kidsort_fuzz_prefs_" + std::to_string(getpid()));
    fs::create_directories(scratch());
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(scratch(), ec);
    });
  }
  return scratch();
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path dir = scratchDir();
  for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::ofstream(dir / "prefs.sqlite", std::ios::binary) << bytes;

  {
    eng::Prefs p(dir);
    if (!p.persistent()) __builtin_trap();  // neither used nor set aside
    p.setInt("a_toy_1", 1);
    p.setString("a_toy_1_x", "1.5");
    p.commit();
  }
  bool storeJournal = false;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    const bool aside = name.rfind("prefs.sqlite.damaged-", 0) == 0;
    const bool journal = name.size() > 4 && (name.ends_with("-wal") || name.ends_with("-shm"));
    if (aside && !journal && readFile(e.path()) != bytes) __builtin_trap();  // set aside, but not intact
    if (!aside && journal) storeJournal = true;
  }
  // The reopen reads nothing but the store's own files, so a store already
  // reopened and checked byte for byte (mostly the fresh store that follows a
  // set-aside) is not checked again.
  static std::set<std::string> checked;
  std::string store = readFile(dir / "prefs.sqlite");
  if (!storeJournal && checked.count(store)) return 0;
  {
    eng::Prefs again(dir);
    if (again.getInt("a_toy_1") != 1 || again.getString("a_toy_1_x") != "1.5") __builtin_trap();
  }
  if (!storeJournal && checked.size() < 256) checked.insert(std::move(store));
  return 0;
}
