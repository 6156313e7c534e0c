/*
 * Counts the seconds played today, this week and in each of three games, and tells when the day's
 * limit is reached. add() gathers fractions of seconds in four static floats shared by all
 * callers, and flush() moves the whole seconds into the prefs. The reading methods add the held
 * whole seconds to the stored ones, so their answers are current between flushes. Stored counts
 * are valid only together with their stored date: under an old one they read as 0, and
 * bringUpToDate() resets them before new values are written.
 */
#include "game/common/play_clock.h"

#include <climits>
#include <cmath>
#include <optional>

#include "engine/core/context.h"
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
std::optional<int> storedDay(const eng::Prefs& prefs, const char* key) {
  if (!SavedKeys::has(prefs, key)) return std::nullopt;
  const auto& all = prefs.all();
  const auto it = all.find(key);
  // The stored value may be a number instead of text; text is then null, and the report below
  // shows the number.
  const std::string* text = std::get_if<std::string>(&it->second);
  std::optional<int> day = text ? eng::parseCalendarDay(*text) : std::nullopt;
  if (!day)
    SavedKeys::reportDamaged(key,
                             text ? "\"" + *text + "\"" : "the number " + std::to_string(std::get<int>(it->second)),
                             "a date as YYYY-MM-DD", "no play counted yet");
  return day;
}

// Relies on weekdayOf() counting from 0 on Monday: for a Thursday it takes off 3 days.
int mondayOf(int day) { return day - eng::weekdayOf(day); }

int seconds(const eng::Prefs& prefs, const std::string& key) {
  return SavedKeys::checkedInt(prefs, key, 0, 0, kMaxSeconds);
}

}  // namespace

// A missing or damaged date also gives false, so callers treat the day's counts as 0.
bool PlayClock::storedDayIsToday(eng::Context& ctx) {
  std::optional<int> d = storedDay(ctx.prefs(), SavedKeys::kPlayDay);
  return d && *d == ctx.today();
}

// Day and week are checked separately: going from Monday to Tuesday clears the day's counts and
// the extra minutes but keeps the week's total.
void PlayClock::bringUpToDate(eng::Context& ctx) {
  eng::Prefs& prefs = ctx.prefs();
  const int now = ctx.today();
  if (!storedDayIsToday(ctx)) {
    SavedKeys::setString(prefs, SavedKeys::kPlayDay, eng::calendarDayText(now));
    SavedKeys::setInt(prefs, SavedKeys::kPlayToday, 0);
    for (int type : SavedKeys::kGameTypes) SavedKeys::remove(prefs, SavedKeys::playTodayGameKey(type));
    SavedKeys::remove(prefs, SavedKeys::kPlayMore);
  }
  std::optional<int> week = storedDay(prefs, SavedKeys::kPlayWeek);
  if (!week || *week != mondayOf(now)) {
    SavedKeys::setString(prefs, SavedKeys::kPlayWeek, eng::calendarDayText(mondayOf(now)));
    SavedKeys::setInt(prefs, SavedKeys::kPlayWeekTotal, 0);
  }
}

float PlayClock::held() { return heldOther + heldColour + heldSize + heldShape; }

// Returns a reference, so add() and flush() change the float in place. Type 0, like any number
// outside 1 to 3, means time spent outside the three games.
float& PlayClock::held(int type) {
  switch (type) {
    case 1: return heldColour;
    case 2: return heldSize;
    case 3: return heldShape;
    default: return heldOther;
  }
}

void PlayClock::add(eng::Context& ctx, float s, int gameType) {
  // The negated comparison also turns away NaN, and isfinite() turns away infinity; either would
  // spoil the held sums for good.
  if (!(s > 0) || !std::isfinite(s)) return;
  const float heldBefore = held();
  held(gameType) += s;
  // Without a limit a frame only adds (the day's keys are read at a flush).
  if (const int limit = limitMinutes(ctx); limit > 0) {
    const eng::Prefs& prefs = ctx.prefs();
    const bool today = storedDayIsToday(ctx);
    const float stored = today ? float(seconds(prefs, SavedKeys::kPlayToday)) : 0.0f;
    const int allowed =
        limit + (today ? SavedKeys::checkedInt(prefs, SavedKeys::kPlayMore, 0, 0, SavedKeys::kMaxLimitMinutes) : 0);
    const float at = float(allowed * 60);
    // True only for the call that crosses the limit, so the line is logged once: with 10 minutes
    // allowed and 599 s stored, held time going from 0.99 to 1.01 s moves the count from 599 to
    // 600. Rounding down matches secondsToday(), so the log agrees with timeIsUp().
    if (stored + std::floor(heldBefore) < at && stored + std::floor(held()) >= at)
      eng::log("PLAYTIME: limit of " + std::to_string(allowed) + " min reached");
  }
  if (held() >= kFlushSeconds) flush(ctx);
}

void PlayClock::flush(eng::Context& ctx) {
  int whole[4];
  int all = 0;
  // Each float is rounded down by itself, so fractions stay behind: 2.6 and 3.7 store 5 and leave
  // 0.6 and 0.7. The day's reading is 6 s more than the old stored count both before and after.
  for (int i = 0; i < 4; ++i) all += whole[i] = int(std::floor(held(i)));
  if (all <= 0) return;
  // Stored counts of another day or week start again from 0 first.
  const int today = secondsToday(ctx) - int(std::floor(held()));
  const int week = secondsThisWeek(ctx) - int(std::floor(held()));
  bringUpToDate(ctx);
  eng::Prefs& prefs = ctx.prefs();
  SavedKeys::setInt(prefs, SavedKeys::kPlayToday, std::min(std::max(today, 0) + all, kMaxSeconds));
  SavedKeys::setInt(prefs, SavedKeys::kPlayWeekTotal, std::min(std::max(week, 0) + all, kMaxSeconds));
  for (int type : SavedKeys::kGameTypes) {
    // Seconds outside the listed game types go into the day and week totals only.
    if (whole[type] <= 0) continue;
    const int stored = storedDayIsToday(ctx) ? seconds(prefs, SavedKeys::playTodayGameKey(type)) : 0;
    SavedKeys::setInt(prefs, SavedKeys::playTodayGameKey(type), std::min(stored + whole[type], kMaxSeconds));
  }
  for (int i = 0; i < 4; ++i) held(i) -= float(whole[i]);
}

int PlayClock::limitMinutes(eng::Context& ctx) { return SavedKeys::playLimitMinutes(ctx.prefs()); }

int PlayClock::moreMinutesToday(eng::Context& ctx) {
  return storedDayIsToday(ctx)
             ? SavedKeys::checkedInt(ctx.prefs(), SavedKeys::kPlayMore, 0, 0, SavedKeys::kMaxLimitMinutes)
             : 0;
}

// What is held counts as played now, whatever day the store holds.
int PlayClock::secondsToday(eng::Context& ctx) {
  return (storedDayIsToday(ctx) ? seconds(ctx.prefs(), SavedKeys::kPlayToday) : 0) + int(std::floor(held()));
}

int PlayClock::gameSecondsToday(eng::Context& ctx, int gameType) {
  // The range test matters because held() would hand back the time outside the games for an
  // unknown type.
  const int heldHere = gameType >= 1 && gameType <= 3 ? int(std::floor(held(gameType))) : 0;
  return (storedDayIsToday(ctx) ? seconds(ctx.prefs(), SavedKeys::playTodayGameKey(gameType)) : 0) + heldHere;
}

int PlayClock::secondsThisWeek(eng::Context& ctx) {
  std::optional<int> week = storedDay(ctx.prefs(), SavedKeys::kPlayWeek);
  return (week && *week == mondayOf(ctx.today()) ? seconds(ctx.prefs(), SavedKeys::kPlayWeekTotal) : 0) +
         int(std::floor(held()));
}

bool PlayClock::timeIsUp(eng::Context& ctx) {
  const int limit = limitMinutes(ctx);
  // A limit of 0 means no limit. With 20 minutes and 5 more given, time is up at 1500 s.
  return limit > 0 && secondsToday(ctx) >= (limit + moreMinutesToday(ctx)) * 60;
}

void PlayClock::giveMore(eng::Context& ctx, int minutes) {
  if (minutes <= 0) return;
  flush(ctx);
  // Still needed after flush(), which returns early when no whole second is held; extra minutes
  // written under an old date would read as 0.
  bringUpToDate(ctx);
  // What is given counts from now: time already played past the limit is
  // not taken out of it.
  const int limit = limitMinutes(ctx);
  int more = moreMinutesToday(ctx);
  const int playedMinutes = (secondsToday(ctx) + 59) / 60;
  // Played time is rounded up to minutes, so the gift is not cut short: with a limit of 30 and
  // 2450 s played, 41 minutes count and more becomes 11. Giving 10 makes it 21, so play may go on
  // to 3060 s.
  if (limit > 0 && limit + more < playedMinutes) more = playedMinutes - limit;
  more = std::min(more + minutes, SavedKeys::kMaxLimitMinutes);
  SavedKeys::setInt(ctx.prefs(), SavedKeys::kPlayMore, more);
  eng::log("PLAYTIME: " + std::to_string(minutes) + " more min given today");
}

int PlayClock::bestLevel(eng::Context& ctx, int gameType) {
  return SavedKeys::checkedInt(ctx.prefs(), SavedKeys::levelBestKey(gameType), 0, 0, INT_MAX);
}

void PlayClock::noteLevel(eng::Context& ctx, int gameType, int order) {
  // The type is tested first, so no key is built for an unknown game. Replaying a level at or
  // below the best one writes nothing.
  if (gameType < 1 || gameType > 3 || order <= bestLevel(ctx, gameType)) return;
  SavedKeys::setInt(ctx.prefs(), SavedKeys::levelBestKey(gameType), order);
}

}  // namespace game
