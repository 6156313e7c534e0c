/*
 * Feeds argument lists to CommandLine::parse and compares the fields of the result, without
 * starting the game. A bad list is known by its error text, so the tests of good lists also check
 * that this text is empty. Where a test has a table, each row is parsed on its own and a new
 * spelling needs only a new row.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Args = std::vector<std::string>;
using app::CommandLine;

TEST(CommandLine, NoArgumentsPlaysInAWindow) {
  // The list holds no program name, so a plain start is an empty list.
  auto c = CommandLine::parse({});
  EXPECT_TRUE(c.error.empty());
  EXPECT_FALSE(c.headless);
  // The scene is an optional: this checks that none was chosen, which differs from scene 0, a
  // valid choice.
  EXPECT_FALSE(c.scene);
  EXPECT_FALSE(c.seed);
  EXPECT_EQ(c.frames, 0);
  EXPECT_EQ(c.width, 1024);
  EXPECT_EQ(c.height, 768);
}

TEST(CommandLine, EveryOptionIsRead) {
  // One long list shows that no option swallows its neighbour's name or value. The flags not in
  // it, such as --help and --windowed, have rows in later tests.
  auto c = CommandLine::parse(
      {"--headless", "--mute",       "--scene",     "3",      "--data-dir",    "/tmp/d", "--assets",
       "a",          "--set",        "game_type=2", "--set",  "ref=:ref_open", "--seed", "18446744073709551615",
       "--frames",   "600",          "--input",     "in.txt", "--autoplay",    "30",     "--dump-state",
       "s.json",     "--screenshot", "p.png",       "--log",  "l.txt",         "--size", "800x600"});
  // Comparing with an empty string prints the parser's message on failure, and the assert stops
  // before the fields are read.
  ASSERT_EQ(c.error, "");
  EXPECT_TRUE(c.headless);
  EXPECT_TRUE(c.mute);
  EXPECT_EQ(c.scene, 3);
  EXPECT_EQ(c.dataDir, "/tmp/d");
  EXPECT_EQ(c.assetDir, "a");
  // A colon after the equals sign marks text and is dropped: game_type=2 goes to setInts, while
  // ref=:ref_open goes to setStrings as ref_open.
  EXPECT_EQ(c.setInts, (std::vector<std::pair<std::string, int>>{{"game_type", 2}}));
  EXPECT_EQ(c.setStrings, (std::vector<std::pair<std::string, std::string>>{{"ref", "ref_open"}}));
  // The largest unsigned 64-bit number; one more is refused in BadArgumentsAreErrors.
  EXPECT_EQ(c.seed, 18446744073709551615ull);
  EXPECT_EQ(c.frames, 600);
  EXPECT_EQ(c.inputFile, "in.txt");
  EXPECT_EQ(c.autoplayLevels, 30);
  EXPECT_EQ(c.dumpState, "s.json");
  EXPECT_EQ(c.screenshot, "p.png");
  EXPECT_EQ(c.logFile, "l.txt");
  EXPECT_EQ(c.width, 800);
  EXPECT_EQ(c.height, 600);
}

// The key ends at the first equals sign and only the leading colon is removed, so a=:x=y stores
// x=y under a. Digits after a colon stay text, and a=: is the way to store an empty string.
TEST(CommandLine, SetValues) {
  struct Case {
    Args args;
    // Both lists are compared whole and in order, so an overwritten value must be gone, not merely
    // outranked. Setting a=:t, b=2, a=3 leaves b then a in the numbers and no text at all.
    std::vector<std::pair<std::string, int>> ints;
    std::vector<std::pair<std::string, std::string>> strings;
  } cases[] = {
      {{"--set", "a=-5"}, {{"a", -5}}, {}},
      {{"--set", "a=+7"}, {{"a", 7}}, {}},
      {{"--set", "a=:"}, {}, {{"a", ""}}},
      {{"--set", "a=:x=y"}, {}, {{"a", "x=y"}}},
      {{"--set", "a=:12"}, {}, {{"a", "12"}}},
      {{"--set", "a_toy_6_x=:1.25"}, {}, {{"a_toy_6_x", "1.25"}}},
      {{"--set", "k=:with space"}, {}, {{"k", "with space"}}},
      {{"--set=a=1"}, {{"a", 1}}, {}},
      // The later --set of a key wins, whatever its type.
      {{"--set", "a=1", "--set", "a=:t"}, {}, {{"a", "t"}}},
      {{"--set", "a=:t", "--set", "b=2", "--set", "a=3"}, {{"b", 2}, {"a", 3}}, {}},
  };
  for (const auto& c : cases) {
    auto cl = CommandLine::parse(c.args);
    // back() needs at least one argument, so a row with an empty list must not be added here.
    SCOPED_TRACE(c.args.back());
    ASSERT_EQ(cl.error, "");
    EXPECT_EQ(cl.setInts, c.ints);
    EXPECT_EQ(cl.setStrings, c.strings);
  }
}

// A value may follow as its own argument or after an equals sign, a plus sign is accepted, and a
// repeated --scene keeps the last number.
TEST(CommandLine, AlternativeSpellings) {
  struct Case {
    Args args;
    bool help, version;
    // Empty braces in a row mean no scene was given, so the help and version rows check that too.
    std::optional<int> scene;
  } cases[] = {
      {{"--help"}, true, false, {}},        {{"-h"}, true, false, {}},
      {{"--version"}, false, true, {}},     {{"--scene=1"}, false, false, 1},
      {{"--scene", "0"}, false, false, 0},  {{"--scene", "2", "--scene", "4"}, false, false, 4},
      {{"--scene", "+3"}, false, false, 3},
  };
  for (const auto& c : cases) {
    auto cl = CommandLine::parse(c.args);
    ASSERT_EQ(cl.error, "") << c.args[0];
    EXPECT_EQ(cl.help, c.help);
    EXPECT_EQ(cl.version, c.version);
    EXPECT_EQ(cl.scene, c.scene);
  }
}

// Each bad list gives an error naming the problem; nothing else is asked of it.
TEST(CommandLine, BadArgumentsAreErrors) {
  struct Case {
    Args args;
    // Only this part of the message must appear, which leaves the rest of the wording free. The
    // rows also fix which check refuses an argument: --headless after --scene counts as a missing
    // value, while -1 is taken as the value and then refused as a number.
    std::string fragment;
  } cases[] = {
      {{"--frobnicate"}, "unknown option --frobnicate"},
      {{"-x"}, "unexpected argument '-x'"},
      {{"3"}, "unexpected argument '3'"},
      {{"--headless", "extra"}, "unexpected argument 'extra'"},
      {{"--scene"}, "--scene needs a value"},
      {{"--scene", "--headless"}, "--scene needs a value"},
      {{"--scene", "x"}, "--scene needs a scene number"},
      {{"--scene", "-1"}, "not '-1'"},
      {{"--scene", "3x"}, "not '3x'"},
      {{"--scene", " 3"}, "not ' 3'"},
      {{"--scene", "99999999999"}, "--scene needs"},
      {{"--scene="}, "--scene needs a value"},
      {{"--frames", "-5"}, "--frames needs"},
      {{"--frames", "1e3"}, "--frames needs"},
      {{"--autoplay", "0"}, "--autoplay needs"},
      {{"--seed", "-1"}, "--seed needs"},
      {{"--seed", "18446744073709551616"}, "--seed needs"},
      {{"--seed", "0x10"}, "--seed needs"},
      {{"--size", "800"}, "--size needs"},
      {{"--size", "0x600"}, "--size needs"},
      {{"--size", "800x"}, "--size needs"},
      {{"--size", "800x600x2"}, "--size needs"},
      {{"--size", "99999x600"}, "--size needs"},
      {{"--set"}, "--set needs a value"},
      {{"--set", "novalue"}, "--set needs KEY=INT"},
      {{"--set", "=5"}, "--set needs KEY=INT"},
      {{"--set", "a="}, "--set a needs a whole number"},
      {{"--set", "a=1.5"}, "--set a needs a whole number"},
      {{"--set", "a=text"}, "--set a needs a whole number"},
      {{"--set", "a=99999999999"}, "--set a needs a whole number"},
      {{"--log"}, "--log needs a value"},
      {{"--data-dir", ""}, "--data-dir needs a value"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--help=1"}, "--help takes no value"},
  };
  for (const auto& c : cases) {
    auto cl = CommandLine::parse(c.args);
    // An empty fragment would be found in any text, even that of a successful parse, so each row
    // needs real words.
    EXPECT_NE(cl.error.find(c.fragment), std::string::npos)
        << "args: " << c.args[0] << (c.args.size() > 1 ? " " + c.args[1] : "") << "\nerror: " << cl.error;
    // The message must stay on one line.
    EXPECT_EQ(cl.error.find('\n'), std::string::npos);
  }
}

TEST(CommandLine, FirstErrorIsTheOneReported) {
  // Both --bogus and the scene value x are wrong. Comparing the whole text shows that the second
  // fault neither replaces the first message nor adds to it.
  auto cl = CommandLine::parse({"--bogus", "--scene", "x"});
  EXPECT_EQ(cl.error, "unknown option --bogus");
}

TEST(CommandLine, UsageNamesEveryOption) {
  std::string u = CommandLine::usage();
  // The list is kept by hand, so a new option must be added here to be covered. The search proves
  // only that the name occurs somewhere in the text.
  for (const char* opt : {"--headless", "--mute", "--scene", "--data-dir", "--assets", "--set", "--seed", "--frames",
                          "--input", "--autoplay", "--dump-state", "--screenshot", "--log", "--size", "--help",
                          "--version", "--fullscreen", "--windowed", "--verbose"})
    EXPECT_NE(u.find(opt), std::string::npos) << opt;
}

TEST(CommandLine, WindowAndTerminalFlags) {
  struct Case {
    Args args;
    // Three outcomes: no value when neither flag is given, true for --fullscreen and false for
    // --windowed.
    std::optional<bool> fullscreen;
    // Asking for 1024x768 gives the same width and height as the defaults, so only sizeGiven can
    // tell that the user chose them.
    bool sizeGiven, verbose;
  } cases[] = {
      {{}, std::nullopt, false, false},
      {{"--fullscreen"}, true, false, false},
      {{"--windowed"}, false, false, false},
      // The last of the two wins, so a wrapper's choice can be overridden.
      {{"--windowed", "--fullscreen"}, true, false, false},
      {{"--fullscreen", "--windowed", "--size", "800x600"}, false, true, false},
      {{"--size", "1024x768"}, std::nullopt, true, false},
      {{"--verbose", "--headless"}, std::nullopt, false, true},
  };
  for (const auto& c : cases) {
    // The whole list is printed because the first row is empty and has no last argument to name.
    SCOPED_TRACE(testing::PrintToString(c.args));
    auto cl = CommandLine::parse(c.args);
    ASSERT_EQ(cl.error, "");
    EXPECT_EQ(cl.fullscreen, c.fullscreen);
    EXPECT_EQ(cl.sizeGiven, c.sizeGiven);
    EXPECT_EQ(cl.verbose, c.verbose);
  }
  // The expected text is the flag cut at its equals sign: --windowed=yes gives "--windowed takes
  // no value". Even =1 is refused.
  for (const char* flag : {"--fullscreen=1", "--windowed=yes", "--verbose=2"})
    EXPECT_EQ(CommandLine::parse({flag}).error,
              std::string(flag).substr(0, std::string(flag).find('=')) + " takes no value");
}

}  // namespace
