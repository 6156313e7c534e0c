#pragma once
// The frame loop's clock: seconds on a steady clock, and a sleep; and the
// calendar day on the wall clock, for what is counted per day or per week.

#include <optional>
#include <string>
#include <string_view>

namespace eng {

double clockSeconds();
// Processor time the calling thread has used, in seconds: work without the
// time the system gave to other programs (a system call; not for every frame
// of a normal run).
double threadProcessorSeconds();
void sleepSeconds(double seconds);

// A calendar day as a number of days since 1970-01-01 (day 0), so that days
// compare and subtract as integers.
// Today on the local wall clock.
int localCalendarDay();
// "YYYY-MM-DD" for a day number.
std::string calendarDayText(int day);
// The day number of "YYYY-MM-DD"; none for text that is not a real date.
std::optional<int> parseCalendarDay(std::string_view text);
// Day of the week, 0 Monday to 6 Sunday.
int weekdayOf(int day);

}  // namespace eng
