#pragma once
// PlayClock: the play time a parent can limit and read, kept in the
// preference store so that quitting and starting again changes nothing.
// Time is counted in whole seconds per calendar day (in all, and per game)
// and per week (Monday to Sunday); a new day starts the day's counts and the
// time given beyond the limit from 0, a new week the week's count. "Today"
// is the engine's (Context::today, which tests and --today set). Each
// operation is given the context of the engine whose store it reads.
//
// Reads never write: a stored day that is not today reads as 0 seconds.
// Only counting brings the stored day and week up to date. What is counted
// is held here and written every kFlushSeconds of play, and at once by
// flush() (a play scene ends, the window is hidden, the run quits), so a
// steady frame writes nothing; the reads count what is held too.

#include <string>

namespace eng {
class Context;
}  // namespace eng

namespace game {

class PlayClock {
 public:
  static constexpr float kFlushSeconds = 10;

  // Counts `seconds` of play now: `gameType` 1 to 3 in a game, 0 elsewhere
  // (the toy room). Crossing the day's allowance writes "PLAYTIME: limit of
  // N min reached" once.
  static void add(eng::Context& ctx, float seconds, int gameType);
  // Writes the whole seconds held; fractions stay for later.
  static void flush(eng::Context& ctx);

  static int limitMinutes(eng::Context& ctx);      // 0: no limit
  static int moreMinutesToday(eng::Context& ctx);  // given by a parent beyond the limit, today
  static int secondsToday(eng::Context& ctx);      // in games and the toy room
  static int gameSecondsToday(eng::Context& ctx, int gameType);
  static int secondsThisWeek(eng::Context& ctx);
  // The limit is on and today's time has reached it (with what was given).
  static bool timeIsUp(eng::Context& ctx);
  // A parent gives `minutes` more today: the goodbye ends until they are played.
  static void giveMore(eng::Context& ctx, int minutes);
  // The highest level order played in a game, and noting one played now.
  static int bestLevel(eng::Context& ctx, int gameType);  // 0: never played
  static void noteLevel(eng::Context& ctx, int gameType, int order);

  // Seconds counted and not yet written: in the toy room and on boards, and
  // in each game. Class-wide, registered with PlayTime, so every new engine
  // starts them at 0.
  static float heldOther, heldColour, heldSize, heldShape;

 private:
  static void bringUpToDate(eng::Context& ctx);
  static bool storedDayIsToday(eng::Context& ctx);
  static float held();           // all together
  static float& held(int type);  // of game type 1 to 3, or of the rest
};

}  // namespace game
