#include "engine/log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> readLines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

fs::path tempFile(const std::string& name) {
  return fs::temp_directory_path() / ("kidsort_log_" + std::to_string(getpid()) + "_" + name);
}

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
    EXPECT_TRUE(outer.containsSubstring("hre"));
    EXPECT_FALSE(outer.contains("thre"));
    EXPECT_FALSE(outer.contains("before"));
  }
  EXPECT_EQ(inner, (std::vector<std::string>{"two", "two"}));
}

TEST(Log, EndedCaptureIsEmpty) {
  int id = eng::Log::instance().beginCapture();
  eng::log("x");
  EXPECT_EQ(eng::Log::instance().endCapture(id), std::vector<std::string>{"x"});
  EXPECT_TRUE(eng::Log::instance().captured(id).empty());
  EXPECT_TRUE(eng::Log::instance().endCapture(id).empty());
}

// Every line written from many threads at once arrives whole and exactly once.
TEST(Log, LinesFromManyThreadsStayWhole) {
  constexpr int kThreads = 8, kLines = 500;
  eng::LogCapture cap;
  fs::path file = tempFile("threads");
  fs::remove(file);
  ASSERT_TRUE(eng::Log::instance().openFile(file));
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
  ASSERT_TRUE(eng::Log::instance().openFile(file));
  eng::log("PREFS: something");
  eng::Log::instance().closeFile();
  eng::log("not in the file");
  EXPECT_EQ(readLines(file), (std::vector<std::string>{"earlier run", "PREFS: something"}));
  fs::remove(file);
}

TEST(Log, FileThatCannotBeOpenedIsRefused) {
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
  };
  for (const auto& c : cases) {
    eng::LogCapture cap;
    eng::log(c.in);
    EXPECT_EQ(cap.lines(), std::vector<std::string>{c.out}) << "input: " << c.out;
  }
}

}  // namespace
