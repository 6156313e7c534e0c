/*
 * Builds the key names, holds the key table and does the typed reads and writes on the preference
 * store. Writes go through setInt or setString, where writable looks the key up with describe and
 * refuses a known key of the other type; setFloatText takes the same path as a string. Plain reads
 * go straight to the store, while checkedInt and getFloatText also judge the value and give a
 * fallback or nothing when it is damaged. The set behind reported() and the flag reportsOfThisRun
 * are shared by all callers and keep checkedInt from logging the same damage twice in a run.
 */
#include "game/common/saved_keys.h"

#include "engine/core/charconv.h"
#include <cmath>
#include <set>
#include <utility>
#include <variant>

#include "engine/core/log.h"
#include "engine/data/prefs.h"
#include "engine/resources/resources.h"

namespace game {

namespace {

bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
bool endsWith(std::string_view s, std::string_view p) {
  // The size test comes first: the subtraction is unsigned and would wrap around for a suffix
  // longer than the text.
  return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}
// A decimal integer with an optional minus sign, nothing else.
bool isDecimal(std::string_view s) {
  // One sign is dropped, so "-12" passes while "-" and "--1" fail. The range is not checked: more
  // digits than an int can hold pass too.
  if (!s.empty() && s.front() == '-') s.remove_prefix(1);
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

const char* typeWord(SavedKeys::Type t) { return t == SavedKeys::Type::Int ? "int" : "string"; }

// Checks a key against the table before it is written; a key of the wrong type
// is refused with one log line so that nothing stored is replaced by garbage.
bool writable(const std::string& key, SavedKeys::Type type) {
  // A key that matches no row gives null and is written unchecked. The default toy prefix applies
  // here, so "b_toy_3" counts as such a key.
  const SavedKeys::Entry* e = SavedKeys::describe(key);
  if (e && e->type != type) {
    eng::log("PREFS: refused to store " + std::string(typeWord(type)) + " under \"" + key + "\", which holds " +
             typeWord(e->type) + "s");
    return false;
  }
  return true;
}

}  // namespace

std::string SavedKeys::gameOrderKey(int type) { return kGameOrderPrefix + std::to_string(type); }

std::string SavedKeys::playTodayGameKey(int type) { return kPlayTodayGamePrefix + std::to_string(type); }
std::string SavedKeys::levelBestKey(int type) { return kLevelBestPrefix + std::to_string(type); }

std::string SavedKeys::toyName(const std::string& pattern, int n) { return pattern + std::to_string(n); }

int SavedKeys::toysThere(const eng::Resources& res, const std::string& who, const std::string& pattern, int giftNum) {
  if (giftNum <= 0) return giftNum;
  // Counts up from toy 0 and stops at the first gap: with giftNum 5 and pictures for 0, 1 and 3
  // the result is 2.
  int there = 0;
  while (there < giftNum && res.locate("ToyRoom/" + toyName(pattern, there), {".png"})) ++there;
  if (there < giftNum)
    eng::log(who + ": giftNum " + std::to_string(giftNum) + " is more than the " + std::to_string(there) +
             " toys there are; " +
             (there > 0 ? "toys 0 to " + std::to_string(there - 1) + " are given" : std::string("no toy can be won")));
  return there;
}

std::string SavedKeys::toyKey(const std::string& pattern, int n, ToyField field) {
  return toyKey(toyName(pattern, n), field);
}

std::string SavedKeys::toyKey(const std::string& name, ToyField field) {
  switch (field) {
    case ToyField::State: return name;
    case ToyField::X: return name + kToyX;
    case ToyField::Y: return name + kToyY;
    case ToyField::ParkX: return name + kToyParkX;
    case ToyField::ParkY: return name + kToyParkY;
  }
  return name;
}

const std::vector<SavedKeys::Entry>& SavedKeys::table() {
  // Built once at first use and then left unchanged, so the row pointers that describe hands out
  // stay valid while the program runs.
  static const std::vector<Entry> rows = {
      {kGameType, Type::Int, "reads as 0: the game scene builds no level"},
      {"game_order_<type>", Type::Int,
       "taken as 1 at the game scene's start, and 1 is stored (so is a value below 1 or a text)"},
      {kMusicState, Type::Int, "taken as 1 (music on); nothing is stored"},
      {kSoundState, Type::Int, "taken as 1 (sounds on); nothing is stored"},
      {kVoiceState, Type::Int, "taken as 1 (spoken lines on); nothing is stored"},
      {kCharacter, Type::String, "first menu visit: \"lumbo\" is stored and character 0 is shown"},
      {kNewToy, Type::Int, "the menu stores 0"},
      {"<T>", Type::Int, "the toy room stores 0 (not won) at its start"},
      {"<T>_x", Type::String, "the toy keeps its place in the scene"},
      {"<T>_y", Type::String, "the toy keeps its place in the scene"},
      {"<T>_f_x", Type::String, "always written at the toy room's start before any use"},
      {"<T>_f_y", Type::String, "always written at the toy room's start before any use"},
      {kRef, Type::String, "the fridge shows its scene picture; the first tap stores \"ref_close\""},
      {kPlayLimit, Type::Int, "taken as 0: no play-time limit"},
      {kPlayMore, Type::Int, "taken as 0: no time given beyond the limit today"},
      {kKeepLevels, Type::Int, "taken as 0: the level orders are deleted at every quit"},
      {kMenuSoundButtons, Type::Int, "taken as 1: the menu shows its music and sound buttons"},
      {kPlayDay, Type::String, "no play counted yet: the day counts start from 0 today"},
      {kPlayToday, Type::Int, "taken as 0"},
      {"play_today_s_<type>", Type::Int, "taken as 0"},
      {kPlayWeek, Type::String, "no play counted yet: the week count starts from 0 this week"},
      {kPlayWeekTotal, Type::Int, "taken as 0"},
      {"level_best_<type>", Type::Int, "that game was never played (shown as not played)"},
  };
  return rows;
}

const SavedKeys::Entry* SavedKeys::describe(std::string_view key, std::string_view pattern) {
  const auto& rows = table();
  auto row = [&](std::string_view name) -> const Entry* {
    for (const auto& e : rows)
      if (name == e.key) return &e;
    return nullptr;
  };
  // The table's own pattern text, such as "<T>_x", would match its row literally; a key containing
  // '<' is therefore not accepted as a literal name.
  if (const Entry* e = row(key); e && key.find('<') == std::string_view::npos) return e;
  // The rest must be a whole number, sign allowed, as gameOrderKey takes any int: "game_order_-2"
  // belongs to this row, "game_order_" and "game_order_1b" do not.
  if (startsWith(key, kGameOrderPrefix) && isDecimal(key.substr(std::string_view(kGameOrderPrefix).size())))
    return row("game_order_<type>");
  if (startsWith(key, kPlayTodayGamePrefix) && isDecimal(key.substr(std::string_view(kPlayTodayGamePrefix).size())))
    return row("play_today_s_<type>");
  if (startsWith(key, kLevelBestPrefix) && isDecimal(key.substr(std::string_view(kLevelBestPrefix).size())))
    return row("level_best_<type>");
  // With an empty prefix a bare number would pass for a toy name, so toy keys are not looked for
  // then.
  if (!pattern.empty() && startsWith(key, pattern)) {
    std::string_view rest = key.substr(pattern.size());
    // Longest suffixes first: "_f_x" also ends in "_x".
    static constexpr std::pair<const char*, const char*> suffixes[] = {
        {kToyParkX, "<T>_f_x"}, {kToyParkY, "<T>_f_y"}, {kToyX, "<T>_x"}, {kToyY, "<T>_y"}};
    for (auto [suffix, name] : suffixes) {
      // What is left between prefix and suffix must be a number: "a_toy_6_f_x" leaves "6_f_x",
      // then "6", and belongs to "<T>_f_x"; "a_toy_b_x" belongs to no row.
      if (endsWith(rest, suffix) && isDecimal(rest.substr(0, rest.size() - std::string_view(suffix).size())))
        return row(name);
    }
    if (isDecimal(rest)) return row("<T>");
  }
  return nullptr;
}

bool SavedKeys::has(const eng::Prefs& prefs, const std::string& key) { return prefs.hasKey(key); }
// Looks at the stored variant itself, because a 0 from getInt cannot tell a missing key from a
// stored 0.
bool SavedKeys::holdsInt(const eng::Prefs& prefs, const std::string& key) {
  const auto& all = prefs.all();
  auto it = all.find(key);
  return it != all.end() && std::holds_alternative<int>(it->second);
}
int SavedKeys::getInt(const eng::Prefs& prefs, const std::string& key) { return prefs.getInt(key); }
std::string SavedKeys::getString(const eng::Prefs& prefs, const std::string& key) { return prefs.getString(key); }

void SavedKeys::setInt(eng::Prefs& prefs, const std::string& key, int value) {
  if (writable(key, Type::Int)) prefs.setInt(key, value);
}

void SavedKeys::setString(eng::Prefs& prefs, const std::string& key, const std::string& value) {
  if (writable(key, Type::String)) prefs.setString(key, value);
}

void SavedKeys::remove(eng::Prefs& prefs, const std::string& key) { prefs.deleteKey(key); }

std::string SavedKeys::floatText(float value) {
  char buf[64];
  auto r = eng::toChars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

void SavedKeys::setFloatText(eng::Prefs& prefs, const std::string& key, float value) {
  setString(prefs, key, floatText(value));
}

// Missing and damaged both come back empty, but damage is logged at each call: this path does not
// use the once-a-run memory of reportDamaged.
std::optional<float> SavedKeys::getFloatText(const eng::Prefs& prefs, const std::string& key) {
  if (!has(prefs, key)) return std::nullopt;
  std::string text = getString(prefs, key);
  std::optional<float> v = parseFloatText(text);
  if (!v)
    eng::log("PREFS: " + eng::quoteForLog(key) + " holds " + eng::quoteForLog(text) +
             ", which is not a number; ignored");
  return v;
}

std::optional<float> SavedKeys::parseFloatText(std::string_view text) {
  float v = 0;
  const char* end = text.data() + text.size();
  auto r = eng::fromChars(text.data(), end, v);
  // Reading must end exactly at the end of the text: "2.5cm" stops before the "c" and is refused.
  // The finite test is separate because a text can be read without error and still give infinity
  // or NaN.
  if (text.empty() || r.ec != std::errc() || r.ptr != end || !std::isfinite(v)) return std::nullopt;
  return v;
}

void SavedKeys::clearGameOrders(eng::Prefs& prefs) {
  for (int type : kGameTypes) remove(prefs, gameOrderKey(type));
}

namespace {
// Damaged values already reported in this run, as key and value.
std::set<std::pair<std::string, std::string>>& reported() {
  static std::set<std::pair<std::string, std::string>> seen;
  return seen;
}
}  // namespace

bool SavedKeys::reportsOfThisRun = false;

// A missing key gives the fallback silently. A play limit of 2000 is above 1440, so it is logged
// and taken as 0; the text "30" is damaged too, since texts are not converted.
int SavedKeys::checkedInt(const eng::Prefs& prefs, const std::string& key, int fallback, int lo, int hi) {
  const auto& all = prefs.all();
  auto it = all.find(key);
  if (it == all.end()) return fallback;
  std::string shown;
  if (const int* v = std::get_if<int>(&it->second)) {
    if (*v >= lo && *v <= hi) return *v;
    shown = std::to_string(*v);
  } else {
    // Relies on a stored value being an int or a string: std::get throws for any other type, so a
    // new value type needs its own branch.
    shown = "the text \"" + std::get<std::string>(it->second) + "\"";
  }
  reportDamaged(key, shown, "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi),
                std::to_string(fallback));
  return fallback;
}

void SavedKeys::reportDamaged(const std::string& key, const std::string& shown, const std::string& expected,
                              const std::string& takenAs) {
  // The old reports are dropped at the first report after the flag went false, so resetting the
  // flag is all a new run has to do.
  if (!reportsOfThisRun) {
    reported().clear();
    reportsOfThisRun = true;
  }
  // insert tells whether the pair is new. The shown value is part of it, so a key that holds 2000
  // and later 3000 is logged twice.
  if (reported().insert({key, shown}).second)
    eng::log("PREFS: \"" + key + "\" holds " + shown + ", not " + expected + "; taken as " + takenAs);
}

int SavedKeys::musicState(const eng::Prefs& prefs) {
  // has is asked first because getInt gives 0 for a missing key, which would read as music off.
  return has(prefs, kMusicState) ? getInt(prefs, kMusicState) : kSwitchDefault;
}
int SavedKeys::soundState(const eng::Prefs& prefs) {
  return has(prefs, kSoundState) ? getInt(prefs, kSoundState) : kSwitchDefault;
}
int SavedKeys::voiceState(const eng::Prefs& prefs) {
  return has(prefs, kVoiceState) ? getInt(prefs, kVoiceState) : kSwitchDefault;
}

}  // namespace game
