/*
 * Turns the argument list into a filled CommandLine and builds the help and version texts as
 * strings for the caller to print. The parser makes one pass: it splits off an inline value,
 * matches the option name, then reads the value through small lambdas that share the loop index
 * and the error text. Numbers and dates go through strict whole-string helpers, so trailing text
 * is refused rather than ignored. The first problem found ends the pass, and callers have to look
 * at the error before using the other fields.
 */
#include "app/command_line.h"

#include <SDL.h>
#include <box2d/b2_common.h>
#include <sqlite3.h>

#include "engine/core/charconv.h"
#include <chrono>
#include <pugixml.hpp>
#include <climits>
#include <string_view>

namespace app {

namespace {

// Whole-string decimal integer; false on anything else (signs allowed for
// signed types, no spaces, no trailing text, no overflow).
template <class T>
bool toNumber(std::string_view s, T& out) {
  if (s.empty()) return false;
  // One leading plus is dropped here, so "+5" reads as 5. The next line refuses a lone "+" and a
  // doubled one such as "++5".
  if (s.front() == '+') s.remove_prefix(1);
  if (s.empty() || s.front() == '+') return false;
  auto [p, ec] = eng::fromChars(s.data(), s.data() + s.size(), out);
  // Both tests are needed: "12x" can convert without an error code yet stops before the end.
  // Callers read out only after a true result.
  return ec == std::errc() && p == s.data() + s.size();
}

// "YYYY-MM-DD" of a real date, as days since 1970-01-01.
std::optional<int> toDay(std::string_view s) {
  using namespace std::chrono;
  // The length is tested first, which keeps the fixed indexes here and in the loop below inside
  // the string.
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
  // Digits are checked one by one because toNumber accepts a sign: without this, "2024-+1-05"
  // would pass as January.
  for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (s[size_t(i)] < '0' || s[size_t(i)] > '9') return std::nullopt;
  int y = 0;
  unsigned m = 0, d = 0;
  if (!toNumber(s.substr(0, 4), y) || !toNumber(s.substr(5, 2), m) || !toNumber(s.substr(8, 2), d)) return std::nullopt;
  const year_month_day ymd{year(y), month(m), day(d)};
  // Catches what the digit checks can't, such as month 13 or 2023-02-29; 2024-02-29 passes because
  // that is a leap year.
  if (!ymd.ok()) return std::nullopt;
  // 1970-01-01 gives 0, 1970-02-01 gives 31, and earlier dates come out negative.
  return int(sys_days(ymd).time_since_epoch().count());
}

// A bare "--" is too short to count, and so is anything with a single dash. Such text can
// therefore be the value of the option before it: "--scene -5" reaches the range check and is
// refused there.
bool isOption(std::string_view s) { return s.size() > 2 && s.substr(0, 2) == "--"; }

template <class T>
void dropKey(std::vector<std::pair<std::string, T>>& list, const std::string& key) {
  std::erase_if(list, [&](const auto& kv) { return kv.first == key; });
}

}  // namespace

// Options are handled left to right, so a repeated one overwrites the earlier value. After an
// error, the fields set before it keep their values.
CommandLine CommandLine::parse(const std::vector<std::string>& args) {
  CommandLine c;
  auto fail = [&](std::string msg) {
    // Keeps the first message only; a non-empty error is also what stops the loop.
    if (c.error.empty()) c.error = std::move(msg);
  };

  for (size_t i = 0; i < args.size() && c.error.empty(); ++i) {
    std::string arg = args[i];
    std::optional<std::string> inlineValue;  // --name=value
    if (isOption(arg)) {
      // Splits at the first '=' only, so "--set=lives=3" becomes the option "--set" with the value
      // "lives=3".
      if (auto eq = arg.find('='); eq != std::string::npos) {
        inlineValue = arg.substr(eq + 1);
        arg.resize(eq);
      }
    } else if (arg == "-h") {
      arg = "--help";
    } else {
      fail("unexpected argument '" + arg + "'");
      break;
    }

    auto flag = [&](bool& target) {
      // "--mute=1" is an error rather than a way of switching the flag on.
      if (inlineValue) return fail(arg + " takes no value");
      target = true;
    };
    // The option's value: "--x=v" or the next argument (which must not be another option).
    auto value = [&](std::string& out) -> bool {
      if (inlineValue) {
        // An inline value may itself start with dashes: "--log=--x" is accepted, while "--log --x"
        // is refused as a missing value.
        out = *inlineValue;
      } else if (i + 1 < args.size() && !isOption(args[i + 1])) {
        // Moves the outer loop's index on, so the value is not read again as an argument of its
        // own.
        out = args[++i];
      } else {
        fail(arg + " needs a value");
        return false;
      }
      // An empty value, from "--log=" or an empty argument, counts as missing. Code after a
      // successful call can rely on at least one character.
      if (out.empty()) {
        fail(arg + " needs a value");
        return false;
      }
      return true;
    };
    // Both bounds are inclusive, and what completes the error sentence. Values are read as long
    // long, so "--scene 3000000000" parses but exceeds INT_MAX and is refused before the cast to
    // int could cut it short.
    auto number = [&](long long lo, long long hi, long long& out, const char* what) -> bool {
      std::string v;
      if (!value(v)) return false;
      if (!toNumber(v, out) || out < lo || out > hi) {
        fail(arg + " needs " + what + ", not '" + v + "'");
        return false;
      }
      return true;
    };

    std::string v;
    long long n = 0;
    if (arg == "--help") {
      flag(c.help);
    } else if (arg == "--version") {
      flag(c.version);
    } else if (arg == "--headless") {
      flag(c.headless);
    } else if (arg == "--fullscreen") {
      // A throwaway target: flag is called just for its refusal of an inline value, since it takes
      // a plain bool and the real field is an optional.
      bool on = false;
      flag(on);
      c.fullscreen = true;
    } else if (arg == "--windowed") {
      bool on = false;
      flag(on);
      c.fullscreen = false;
    } else if (arg == "--verbose") {
      flag(c.verbose);
    } else if (arg == "--mute") {
      flag(c.mute);
    } else if (arg == "--scene") {
      if (number(0, INT_MAX, n, "a scene number (0 or more)")) c.scene = int(n);
    } else if (arg == "--frames") {
      if (number(0, LLONG_MAX, n, "a frame count (0 or more)")) c.frames = n;
    } else if (arg == "--autoplay") {
      if (number(1, INT_MAX, n, "a number of levels (1 or more)")) c.autoplayLevels = int(n);
    } else if (arg == "--seed") {
      if (value(v)) {
        unsigned long long s = 0;
        // Calling front() is fine here because value never succeeds with an empty string.
        if (v.front() == '-' || !toNumber(v, s))
          fail("--seed needs a non-negative whole number, not '" + v + "'");
        else
          c.seed = s;
      }
    } else if (arg == "--today") {
      if (value(v)) {
        if (auto d = toDay(v))
          c.today = *d;
        else
          fail("--today needs a date as YYYY-MM-DD, not '" + v + "'");
      }
    } else if (arg == "--data-dir") {
      // The result can be ignored, here and for the other path options, because a failure has
      // already filled the error and ends the loop. The path itself is not checked here.
      value(c.dataDir);
    } else if (arg == "--assets") {
      value(c.assetDir);
    } else if (arg == "--input") {
      value(c.inputFile);
    } else if (arg == "--push-script") {
      value(c.pushScript);
    } else if (arg == "--dump-state") {
      value(c.dumpState);
    } else if (arg == "--screenshot") {
      value(c.screenshot);
    } else if (arg == "--log") {
      value(c.logFile);
    } else if (arg == "--size") {
      if (value(v)) {
        auto x = v.find_first_of("xX");
        int w = 0, h = 0;
        // "800x600" splits at index 3 into 800 and 600. "x600" fails on its empty width and
        // "800x600x2" on the trailing text of its height. The missing separator is tested first
        // because x is no usable position then.
        if (x == std::string::npos || !toNumber(std::string_view(v).substr(0, x), w) ||
            !toNumber(std::string_view(v).substr(x + 1), h) || w < 1 || h < 1 || w > 16384 || h > 16384)
          fail("--size needs WIDTHxHEIGHT in pixels (1 to 16384), not '" + v + "'");
        else
          c.width = w, c.height = h, c.sizeGiven = true;
      }
    } else if (arg == "--dpi") {
      if (value(v)) {
        float d = 0;
        auto [p, ec] = eng::fromChars(v.data(), v.data() + v.size(), d);
        // The range is written as a negated "inside" test so that NaN, which fails every
        // comparison, is refused too.
        if (ec != std::errc() || p != v.data() + v.size() || !(d >= 20.0f && d <= 2000.0f))
          fail("--dpi needs the screen's pixels per inch (20 to 2000), not '" + v + "'");
        else
          c.dpi = d;
      }
    } else if (arg == "--set") {
      if (value(v)) {
        // Only the first '=' separates, so "name=:a=b" stores the text "a=b" under "name". An
        // empty key is refused.
        auto eq = v.find('=');
        if (eq == std::string::npos || eq == 0) {
          fail("--set needs KEY=INT or KEY=:TEXT, not '" + v + "'");
        } else {
          std::string key = v.substr(0, eq), val = v.substr(eq + 1);
          // A later --set of the same key wins, whatever its type.
          dropKey(c.setInts, key);
          // Both lists have to be cleared: the callers apply all integers before all texts, so a
          // stale text entry would otherwise override a later integer.
          dropKey(c.setStrings, key);
          int iv = 0;
          // The colon decides the type: "n=12" stores the integer 12, "n=:12" the text "12", and
          // "n=:" an empty text. "n=" has neither and fails as a number.
          if (!val.empty() && val.front() == ':')
            c.setStrings.emplace_back(key, val.substr(1));
          else if (toNumber(val, iv))
            c.setInts.emplace_back(key, iv);
          else
            fail("--set " + key + " needs a whole number (or :TEXT for text), not '" + val + "'");
        }
      }
    } else {
      fail("unknown option " + arg);
    }
  }
  return c;
}

// Kept in step by hand with the option names, ranges and defaults used by parse and the header,
// such as the 1024x768 size.
std::string CommandLine::usage() {
  return "usage: kidsort [options]\n"
         "Without options the game opens at the splash screen: full screen the first time,\n"
         "later as it was left. F11 switches between full screen and a window.\n"
         "\n"
         "Playing:\n"
         "  --fullscreen              open full screen\n"
         "  --windowed                open in a window\n"
         "  --size WxH                window size, or the picture size of headless runs (default 1024x768)\n"
         "  --dpi N                   the screen's pixels per inch, where the system does not say\n"
         "                            (touch targets are sized in centimetres; see the README)\n"
         "  --mute                    no sound\n"
         "  --scene N                 start in scene N instead of the splash (0)\n"
         "  --help                    this text\n"
         "  --version                 the versions of the program and of its libraries\n"
         "\n"
         "Automation:\n"
         "  --headless                no window, no sound, fixed frame time (1/60 s)\n"
         "  --frames N                stop after N frames (0: until quit)\n"
         "  --seed S                  reproducible random sources\n"
         "  --today YYYY-MM-DD        take that day as today (play time per day and week)\n"
         "  --set KEY=INT             write an integer preference before starting\n"
         "  --set KEY=:TEXT           write a text preference before starting\n"
         "  --input FILE              scripted touches, one per line: FRAME down|move|up|cancel X Y [world|screen]\n"
         "  --push-script FILE        scripted push messaging, one per line: FRAME status N|token TEXT|message SENDER\n"
         "  --autoplay LEVELS         play that many levels through the input layer, then quit\n"
         "  --dump-state FILE         write the active scene as JSON at exit\n"
         "  --screenshot FILE         write the last frame as PNG at exit\n"
         "  --log FILE                write every log line to FILE (appended)\n"
         "  --verbose                 the game's own trace lines on the terminal too; without it\n"
         "                            the terminal shows only warnings and errors\n"
         "\n"
         "Folders:\n"
         "  --data-dir DIR            where the preference store lives\n"
         "                            (default $XDG_DATA_HOME/kidsort or ~/.local/share/kidsort)\n"
         "  --assets DIR              asset folder (default $KIDSORT_ASSETS, else the one installed\n"
         "                            with the program, else ./assets)\n";
}

std::string CommandLine::versionText() {
  SDL_version sdl;
  // Asks the SDL library in use at run time, which can differ from the headers the program was
  // built with.
  SDL_GetVersion(&sdl);
  auto dotted = [](int a, int b, int c) {
    return std::to_string(a) + "." + std::to_string(b) + "." + std::to_string(c);
  };
  // For pugixml the division drops the last digit: a value of 1230 would print as 1.23.
  return std::string("kidsort ") + KIDSORT_VERSION + "\n" + "SDL2 " + dotted(sdl.major, sdl.minor, sdl.patch) + "\n" +
         "Box2D " + dotted(b2_version.major, b2_version.minor, b2_version.revision) + "\n" +
         // pugixml is compiled in from its header: its version is the header's.
         "pugixml " + std::to_string(PUGIXML_VERSION / 1000) + "." + std::to_string(PUGIXML_VERSION / 10 % 100) + "\n" +
         "SQLite " + sqlite3_libversion() + "\n";
}

}  // namespace app
