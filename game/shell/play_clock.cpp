/*
 * Counts play time for the day, the week and each game in saved keys, and checks it against the
 * daily limit. The counters are valid only together with a stored date: readers return 0 when the
 * date is not the current day or week, and writers call bringUpToDate() first to restamp and clear
 * old counters. add() collects fractions of a second in carry_ and saves whole seconds only.
 */
#include "game/shell/play_clock.h"

#include <climits>
#include <cmath>
#include <optional>

#include "engine/engine.h"
#include "engine/core/log.h"
#include "engine/data/prefs.h"
#include "engine/platform/clock.h"
#include "game/shell/saved_keys.h"

namespace game {

// Time not yet saved; add() leaves less than a second here.
float PlayClock::carry_ = 0;

namespace {

constexpr int kMaxSeconds = SavedKeys::kMaxWeekSeconds;

// The day a stored "YYYY-MM-DD" names; none when missing or damaged (a
// damaged one is reported once, as the integer keys are).
std::optional<int> storedDay(const char* key) {
  if (!SavedKeys::has(key)) return std::nullopt;
  const auto& all = eng::engine().prefs().all();
  const auto it = all.find(key);
  const std::string* text = std::get_if<std::string>(&it->second);
  // A number in place of text, or text that is no date, gives no day, just like a missing key.
  std::optional<int> day = text ? eng::parseCalendarDay(*text) : std::nullopt;
  if (!day)
    SavedKeys::reportDamaged(key, text ? "\"" + *text + "\"" : "the number " + std::to_string(std::get<int>(it->second)),
                             "a date as YYYY-MM-DD", "no play counted yet");
  return day;
}

int today() { return eng::engine().today(); }
// Lands on Monday only because weekdayOf() gives 0 for it.
int mondayOf(int day) { return day - eng::weekdayOf(day); }

int seconds(const std::string& key) { return SavedKeys::checkedInt(key, 0, 0, kMaxSeconds); }

}  // namespace

bool PlayClock::storedDayIsToday() {
  std::optional<int> d = storedDay(SavedKeys::kPlayDay);
  // A stored date in the future, after the device's clock was set back, is not today either.
  return d && *d == today();
}

void PlayClock::bringUpToDate() {
  const int now = today();
  if (!storedDayIsToday()) {
    SavedKeys::setString(SavedKeys::kPlayDay, eng::calendarDayText(now));
    SavedKeys::setInt(SavedKeys::kPlayToday, 0);
    for (int type : SavedKeys::kGameTypes) SavedKeys::remove(SavedKeys::playTodayGameKey(type));
    SavedKeys::remove(SavedKeys::kPlayMore);
  }
  // Checked apart from the day: a Tuesday clears Monday's count but keeps the week's.
  std::optional<int> week = storedDay(SavedKeys::kPlayWeek);
  if (!week || *week != mondayOf(now)) {
    SavedKeys::setString(SavedKeys::kPlayWeek, eng::calendarDayText(mondayOf(now)));
    SavedKeys::setInt(SavedKeys::kPlayWeekTotal, 0);
  }
}

void PlayClock::add(float s, int gameType) {
  // Written as !(s > 0) so that NaN is refused too.
  if (!(s > 0) || !std::isfinite(s)) return;
  carry_ += s;
  if (carry_ < 1) return;
  // Steps of 0.4 s reach 1.2 on the third call: 1 s is saved and about 0.2 stays.
  const int whole = int(std::floor(carry_));
  carry_ -= float(whole);
  // Must precede the writes, or the new counts would sit under an old date and read as 0.
  bringUpToDate();
  const int before = secondsToday();
  const int after = std::min(before + whole, kMaxSeconds);
  SavedKeys::setInt(SavedKeys::kPlayToday, after);
  SavedKeys::setInt(SavedKeys::kPlayWeekTotal, std::min(secondsThisWeek() + whole, kMaxSeconds));
  if (gameType >= 1 && gameType <= 3)
    SavedKeys::setInt(SavedKeys::playTodayGameKey(gameType), std::min(gameSecondsToday(gameType) + whole, kMaxSeconds));
  const int limit = limitMinutes();
  if (limit <= 0) return;
  const int allowed = limit + moreMinutesToday();
  // True only on crossing: with 30 minutes, 1799 to 1800 logs, 1800 to 1801 does not.
  if (before < allowed * 60 && after >= allowed * 60)
    eng::log("PLAYTIME: limit of " + std::to_string(allowed) + " min reached");
}

int PlayClock::limitMinutes() { return SavedKeys::playLimitMinutes(); }

int PlayClock::moreMinutesToday() {
  return storedDayIsToday() ? SavedKeys::checkedInt(SavedKeys::kPlayMore, 0, 0, SavedKeys::kMaxLimitMinutes) : 0;
}

int PlayClock::secondsToday() { return storedDayIsToday() ? seconds(SavedKeys::kPlayToday) : 0; }

int PlayClock::gameSecondsToday(int gameType) {
  return storedDayIsToday() ? seconds(SavedKeys::playTodayGameKey(gameType)) : 0;
}

int PlayClock::secondsThisWeek() {
  std::optional<int> week = storedDay(SavedKeys::kPlayWeek);
  return week && *week == mondayOf(today()) ? seconds(SavedKeys::kPlayWeekTotal) : 0;
}

bool PlayClock::timeIsUp() {
  const int limit = limitMinutes();
  return limit > 0 && secondsToday() >= (limit + moreMinutesToday()) * 60;
}

void PlayClock::giveMore(int minutes) {
  if (minutes <= 0) return;
  bringUpToDate();
  // What is given counts from now: time already played past the limit is
  // not taken out of it.
  const int limit = limitMinutes();
  int more = moreMinutesToday();
  // Rounded up to whole minutes. With a limit of 30 and 40 played, more becomes 10, and giving 15
  // makes it 25: 55 allowed, 15 still to play.
  const int playedMinutes = (secondsToday() + 59) / 60;
  if (limit > 0 && limit + more < playedMinutes) more = playedMinutes - limit;
  more = std::min(more + minutes, SavedKeys::kMaxLimitMinutes);
  SavedKeys::setInt(SavedKeys::kPlayMore, more);
  eng::log("PLAYTIME: " + std::to_string(minutes) + " more min given today");
}

int PlayClock::bestLevel(int gameType) {
  return SavedKeys::checkedInt(SavedKeys::levelBestKey(gameType), 0, 0, INT_MAX);
}

void PlayClock::noteLevel(int gameType, int order) {
  // The record only rises, and a change of day does not touch it.
  if (gameType < 1 || gameType > 3 || order <= bestLevel(gameType)) return;
  SavedKeys::setInt(SavedKeys::levelBestKey(gameType), order);
}

// Drops the unsaved fraction; saved counters stay.
void PlayClock::reset() { carry_ = 0; }

}  // namespace game
