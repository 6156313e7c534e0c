/*
 * Reads the steady, per-thread and wall clocks, and converts calendar days between text, day
 * numbers and weekdays. Day numbers are counted through sys_days, so each names a date without a
 * time zone. The functions share no state and can be called in any order.
 */
#include "engine/platform/clock.h"

#include <time.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <thread>

namespace eng {

double clockSeconds() {
  using namespace std::chrono;
  // The steady clock's epoch is unspecified, so only differences between two readings mean
  // anything.
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double threadProcessorSeconds() {
  timespec t{};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0) return 0;
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void sleepSeconds(double seconds) {
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

int localCalendarDay() {
  using namespace std::chrono;
  const time_t now = time(nullptr);
  tm local{};
  // If local time can't be had, the UTC day stands in, which near midnight may differ by one.
  if (!localtime_r(&now, &local)) return int(floor<days>(system_clock::now()).time_since_epoch().count());
  const year_month_day ymd{year(local.tm_year + 1900), month(unsigned(local.tm_mon + 1)), day(unsigned(local.tm_mday))};
  // The local date is counted as if it were UTC, so the offset never shifts the day: local
  // 1970-01-02 gives 1 anywhere.
  return int(sys_days(ymd).time_since_epoch().count());
}

std::string calendarDayText(int d) {
  using namespace std::chrono;
  const year_month_day ymd{sys_days(days(d))};
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day()));
  return buf;
}

std::optional<int> parseCalendarDay(std::string_view text) {
  using namespace std::chrono;
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  auto number = [&](size_t at, size_t len, int& out) {
    const char* b = text.data() + at;
    // from_chars alone would accept a minus sign, as in "-123-01-01".
    for (size_t i = 0; i < len; ++i)
      if (b[i] < '0' || b[i] > '9') return false;
    auto r = std::from_chars(b, b + len, out);
    return r.ec == std::errc() && r.ptr == b + len;
  };
  int y = 0, m = 0, dd = 0;
  if (!number(0, 4, y) || !number(5, 2, m) || !number(8, 2, dd) || m < 1 || dd < 1) return std::nullopt;
  const year_month_day ymd{year(y), month(unsigned(m)), day(unsigned(dd))};
  // Refuses dates such as 2023-02-29 before conversion.
  if (!ymd.ok()) return std::nullopt;
  return int(sys_days(ymd).time_since_epoch().count());
}

int weekdayOf(int d) {
  using namespace std::chrono;
  // iso_encoding runs from 1 Monday to 7 Sunday; day 0, a Thursday, gives 4 - 1 = 3.
  return int(weekday(sys_days(days(d))).iso_encoding()) - 1;
}

}  // namespace eng
