#pragma once
// PlayClock: the play time a parent can limit and read, kept in the
// preference store so that quitting and starting again changes nothing.
// Time is counted in whole seconds per calendar day (in all, and per game)
// and per week (Monday to Sunday); a new day starts the day's counts and the
// time given beyond the limit from 0, a new week the week's count. "Today"
// is the engine's (Engine::today, which tests and --today set).
//
// Reads never write: a stored day that is not today reads as 0 seconds.
// Only counting brings the stored day and week up to date. What is counted
// is held here and written every kFlushSeconds of play, and at once by
// flush() (a play scene ends, the window is hidden, the run quits), so a
// steady frame writes nothing; the reads count what is held too.

#include <string>

namespace game {

class PlayClock {
 public:
  static constexpr float kFlushSeconds = 10;

  // Counts `seconds` of play now: `gameType` 1 to 3 in a game, 0 elsewhere
  // (the toy room). Crossing the day's allowance writes "PLAYTIME: limit of
  // N min reached" once.
  static void add(float seconds, int gameType);
  // Writes the whole seconds held; fractions stay for later.
  static void flush();

  static int limitMinutes();       // 0: no limit
  static int moreMinutesToday();   // given by a parent beyond the limit, today
  static int secondsToday();       // in games and the toy room
  static int gameSecondsToday(int gameType);
  static int secondsThisWeek();
  // The limit is on and today's time has reached it (with what was given).
  static bool timeIsUp();
  // A parent gives `minutes` more today: the goodbye ends until they are played.
  static void giveMore(int minutes);
  // The highest level order played in a game, and noting one played now.
  static int bestLevel(int gameType);  // 0: never played
  static void noteLevel(int gameType, int order);

  // Seconds counted and not yet written: in the toy room and on boards, and
  // in each game. Class-wide, registered with PlayTime, so every new engine
  // starts them at 0.
  static float heldOther, heldColour, heldSize, heldShape;

 private:
  static void bringUpToDate();
  static bool storedDayIsToday();
  static float held();           // all together
  static float& held(int type);  // of game type 1 to 3, or of the rest
};

}  // namespace game
