// The preference store's open path on arbitrary file contents. In a folder
// the program may write, every file ends one of two ways: it is used as the
// store, or it is set aside byte for byte and a fresh store starts. Either
// way the store then keeps what is written to it across a reopen.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/log.h"
#include "engine/data/prefs.h"

namespace fs = std::filesystem;

namespace {

fs::path scratchDir() {
  static fs::path dir = [] {
    eng::Log::instance().setStderr(false);
    fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path d = base / ("kidsort_fuzz_prefs_" + std::to_string(getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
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
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    const bool aside = name.rfind("prefs.sqlite.damaged-", 0) == 0;
    const bool journal = name.size() > 4 && (name.ends_with("-wal") || name.ends_with("-shm"));
    if (aside && !journal && readFile(e.path()) != bytes) __builtin_trap();  // set aside, but not intact
  }
  eng::Prefs again(dir);
  if (again.getInt("a_toy_1") != 1 || again.getString("a_toy_1_x") != "1.5") __builtin_trap();
  return 0;
}
