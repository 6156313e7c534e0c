#include "game/common/play_clock.h"

#include <climits>
#include <cmath>
#include <optional>

#include "engine/engine.h"
#include "engine/core/log.h"
#include "engine/data/prefs.h"
#include "engine/platform/clock.h"
#include "game/common/saved_keys.h"

namespace game {

float PlayClock::heldOther = 0, PlayClock::heldColour = 0, PlayClock::heldSize = 0, PlayClock::heldShape = 0;

namespace {

constexpr int kMaxSeconds = SavedKeys::kMaxWeekSeconds;

// The day a stored "YYYY-MM-DD" names; none when missing or damaged (a
// damaged one is reported once, as the integer keys are).
std::optional<int> storedDay(const char* key) {
  if (!SavedKeys::has(key)) return std::nullopt;
  const auto& all = eng::engine().prefs().all();
  const auto it = all.find(key);
  const std::string* text = std::get_if<std::string>(&it->second);
  std::optional<int> day = text ? eng::parseCalendarDay(*text) : std::nullopt;
  if (!day)
    SavedKeys::reportDamaged(key, text ? "\"" + *text + "\"" : "the number " + std::to_string(std::get<int>(it->second)),
                             "a date as YYYY-MM-DD", "no play counted yet");
  return day;
}

int today() { return eng::engine().today(); }
int mondayOf(int day) { return day - eng::weekdayOf(day); }

int seconds(const std::string& key) { return SavedKeys::checkedInt(key, 0, 0, kMaxSeconds); }

}  // namespace

bool PlayClock::storedDayIsToday() {
  std::optional<int> d = storedDay(SavedKeys::kPlayDay);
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
  std::optional<int> week = storedDay(SavedKeys::kPlayWeek);
  if (!week || *week != mondayOf(now)) {
    SavedKeys::setString(SavedKeys::kPlayWeek, eng::calendarDayText(mondayOf(now)));
    SavedKeys::setInt(SavedKeys::kPlayWeekTotal, 0);
  }
}

float PlayClock::held() { return heldOther + heldColour + heldSize + heldShape; }

float& PlayClock::held(int type) {
  switch (type) {
    case 1: return heldColour;
    case 2: return heldSize;
    case 3: return heldShape;
    default: return heldOther;
  }
}

void PlayClock::add(float s, int gameType) {
  if (!(s > 0) || !std::isfinite(s)) return;
  const float heldBefore = held();
  held(gameType) += s;
  // Without a limit a frame only adds (the day's keys are read at a flush).
  if (const int limit = limitMinutes(); limit > 0) {
    const bool today = storedDayIsToday();
    const float stored = today ? float(seconds(SavedKeys::kPlayToday)) : 0.0f;
    const int allowed = limit + (today ? SavedKeys::checkedInt(SavedKeys::kPlayMore, 0, 0, SavedKeys::kMaxLimitMinutes) : 0);
    const float at = float(allowed * 60);
    if (stored + std::floor(heldBefore) < at && stored + std::floor(held()) >= at)
      eng::log("PLAYTIME: limit of " + std::to_string(allowed) + " min reached");
  }
  if (held() >= kFlushSeconds) flush();
}

void PlayClock::flush() {
  int whole[4];
  int all = 0;
  for (int i = 0; i < 4; ++i) all += whole[i] = int(std::floor(held(i)));
  if (all <= 0) return;
  // Stored counts of another day or week start again from 0 first.
  const int today = secondsToday() - int(std::floor(held()));
  const int week = secondsThisWeek() - int(std::floor(held()));
  bringUpToDate();
  SavedKeys::setInt(SavedKeys::kPlayToday, std::min(std::max(today, 0) + all, kMaxSeconds));
  SavedKeys::setInt(SavedKeys::kPlayWeekTotal, std::min(std::max(week, 0) + all, kMaxSeconds));
  for (int type : SavedKeys::kGameTypes) {
    if (whole[type] <= 0) continue;
    const int stored = storedDayIsToday() ? seconds(SavedKeys::playTodayGameKey(type)) : 0;
    SavedKeys::setInt(SavedKeys::playTodayGameKey(type), std::min(stored + whole[type], kMaxSeconds));
  }
  for (int i = 0; i < 4; ++i) held(i) -= float(whole[i]);
}

int PlayClock::limitMinutes() { return SavedKeys::playLimitMinutes(); }

int PlayClock::moreMinutesToday() {
  return storedDayIsToday() ? SavedKeys::checkedInt(SavedKeys::kPlayMore, 0, 0, SavedKeys::kMaxLimitMinutes) : 0;
}

// What is held counts as played now, whatever day the store holds.
int PlayClock::secondsToday() {
  return (storedDayIsToday() ? seconds(SavedKeys::kPlayToday) : 0) + int(std::floor(held()));
}

int PlayClock::gameSecondsToday(int gameType) {
  const int heldHere = gameType >= 1 && gameType <= 3 ? int(std::floor(held(gameType))) : 0;
  return (storedDayIsToday() ? seconds(SavedKeys::playTodayGameKey(gameType)) : 0) + heldHere;
}

int PlayClock::secondsThisWeek() {
  std::optional<int> week = storedDay(SavedKeys::kPlayWeek);
  return (week && *week == mondayOf(today()) ? seconds(SavedKeys::kPlayWeekTotal) : 0) + int(std::floor(held()));
}

bool PlayClock::timeIsUp() {
  const int limit = limitMinutes();
  return limit > 0 && secondsToday() >= (limit + moreMinutesToday()) * 60;
}

void PlayClock::giveMore(int minutes) {
  if (minutes <= 0) return;
  flush();
  bringUpToDate();
  // What is given counts from now: time already played past the limit is
  // not taken out of it.
  const int limit = limitMinutes();
  int more = moreMinutesToday();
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
  if (gameType < 1 || gameType > 3 || order <= bestLevel(gameType)) return;
  SavedKeys::setInt(SavedKeys::levelBestKey(gameType), order);
}

}  // namespace game
