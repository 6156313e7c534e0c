// One whole seeded run, pinned: a plain start played by --autoplay through the
// splash, the menu, the three games and the toy room, on a fixed calendar day. Its terminal output,
// log, state dump and saved keys are hashed and compared with the values
// below, so any change of behaviour anywhere in the run fails here, loudly.
//
// When a change of behaviour is meant, the failure message prints the new
// values; paste them over the old ones below in the same commit. To print
// them without a failure (say, to check a change is neutral), run
//   KIDSORT_PRINT_RUN_HASH=1 build/tests/e2e_tests --gtest_filter='PinnedRun.*'
// Set KIDSORT_KEEP_RUN=/some/folder to keep the hashed texts there for a diff
// against a run of the previous build.
//
// What is hashed is what the run decides, never how fast it ran: the
// "frame work" lines of wall-clock figures are left out, and the data
// folder's path is replaced by a fixed name (no line should name it, but
// the hash must not depend on where the test runs).

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

namespace fs = std::filesystem;

// The pinned values: output, log, state dump, saved keys.
struct Pin {
  const char* part;
  uint64_t hash;
};
constexpr Pin kPinned[] = {
    {"output", 0x36bdcf1b4943acfeull},
    {"log", 0xb17d61a8f151cb0bull},
    {"dump", 0xc2edb7b6cbb4e34full},
    {"saved", 0xfa00be89d3a3420cull},
};

// 64-bit FNV-1a: small, fixed, the same on every machine.
uint64_t fnv1a(const std::string& bytes) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

std::string hex(uint64_t v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "0x%016" PRIx64 "ull", v);
  return buf;
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// The terminal output without its timing lines.
std::string withoutTimings(const std::string& out) {
  std::istringstream in(out);
  std::string kept;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("frame work", 0) != 0) kept += line + '\n';
  return kept;
}

// Every saved key, its type and value, one line each, in key order.
std::string savedKeys(const fs::path& db) {
  std::string out;
  for (const auto& k : e2e::savedKeys(db)) out += k.key + "=" + k.type + ":" + k.value + "\n";
  return out;
}

TEST(PinnedRun, APlainStartPlayedByAutoplayDoesWhatItDidBefore) {
  const fs::path dir = fs::temp_directory_path() / ("kidsort_pinned_run_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path data = dir / "data", log = dir / "run.log", dump = dir / "state.json";
  e2e::Run r = e2e::run({"--headless", "--assets", e2e::assets(), "--data-dir", data.string(), "--seed", "77",
                         "--autoplay", "12", "--log", log.string(), "--dump-state", dump.string(),
                         // The play time is kept by calendar day: a fixed one keeps the saved keys the same.
                         "--today", "2027-01-04"},
                        dir);
  ASSERT_EQ(r.status, 0) << r.err;

  struct Part {
    const char* name;
    std::string text;
  };
  std::vector<Part> parts = {{"output", withoutTimings(r.out) + "--- stderr\n" + r.err},
                             {"log", e2e::readFile(log)},
                             {"dump", e2e::readFile(dump)},
                             {"saved", savedKeys(data / "prefs.sqlite")}};
  for (auto& p : parts) {
    replaceAll(p.text, data.string(), "DATA");
    replaceAll(p.text, dir.string(), "RUN");
  }
  for (const auto& p : parts) ASSERT_FALSE(p.text.empty()) << "the run left no " << p.name;
  EXPECT_NE(parts[0].text.find("autoplay: 12 of 12 levels finished"), std::string::npos) << parts[0].text;

  std::string changed, table;
  for (size_t i = 0; i < parts.size(); ++i) {
    const uint64_t h = fnv1a(parts[i].text);
    table += std::string("    {\"") + parts[i].name + "\", " + hex(h) + "},\n";
    if (h != kPinned[i].hash) changed += std::string(changed.empty() ? "" : ", ") + parts[i].name;
  }
  if (const char* keep = std::getenv("KIDSORT_KEEP_RUN"); keep && *keep) {
    fs::create_directories(keep);
    for (const auto& p : parts) std::ofstream(fs::path(keep) / (std::string(p.name) + ".txt")) << p.text;
  }
  if (const char* print = std::getenv("KIDSORT_PRINT_RUN_HASH"); print && *print)
    std::printf("pinned run values:\n%s", table.c_str());
  fs::remove_all(dir);

  EXPECT_TRUE(changed.empty())
      << "The whole seeded run behaves differently from the pinned run (changed: " << changed << ").\n"
      << "If this change of behaviour is meant, replace kPinned in tests/e2e/test_pinned_run.cpp with:\n"
      << table << "and say so in the commit. If it is not meant, something changed what the game does;\n"
      << "KIDSORT_KEEP_RUN=folder keeps the hashed texts to diff against a run of the previous build.";
}

}  // namespace
