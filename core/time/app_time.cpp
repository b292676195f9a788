/*
 * Maps Unix seconds onto game days and weeks: it shifts them by the zone and the day's start hour,
 * then divides by whole days. The zone is one process-wide number of hours, so InitTimeZone has to
 * run before the calendar helpers follow local time. DateTime conversions don't use that number;
 * they go by the system's own zone rules.
 */
#include "core/time/app_time.h"

#include <atomic>
#include <ctime>

#include "core/time/time_util.h"

namespace Brask {
namespace {

std::atomic<int32_t> timeZoneHours = 0;

// Shifts a moment so that game days begin at multiples of a day.
int64_t OnGameDayScale(int64_t time, int32_t dayStartHour) {
  return time + AppTime::TimeZoneSecond() - dayStartHour * AppTime::SECONDS_AHOUR;
}

}  // namespace

void AppTime::UpdateTime() {
  // One reading feeds all three fields, so they agree with each other.
  _milliSecond = GetNowSysMs();
  _second = _milliSecond / 1000;
  _nowDateTimeWithOffset = ConvertUnixTimeToDateTime(_milliSecond);
}

int64_t AppTime::GetNowSysMs() { return TimeUtil::GetNowSysMs(); }

int64_t AppTime::GetNowSysSecond() { return TimeUtil::GetNowSysSecond(); }

void AppTime::InitTimeZone() {
  tzset();
  // Counted westwards, so UTC+8 reads -28800 here and becomes 8.
  const auto secondsWestOfUtc = ::timezone;
  timeZoneHours = static_cast<int32_t>(-secondsWestOfUtc / SECONDS_AHOUR);
}

void AppTime::ResetTimeZone() { timeZoneHours = 0; }

int32_t AppTime::TimeZone() { return timeZoneHours; }

// Counts the day starts crossed, not spans of 24 hours: with iHour 5, 04:59 to 05:01 gives 1.
int32_t AppTime::GetDayElapse(int64_t tNow, int64_t tTime, int32_t iHour) {
  if (tTime >= tNow) return 0;
  return static_cast<int32_t>(OnGameDayScale(tNow, iHour) / SECONDS_ADAY - OnGameDayScale(tTime, iHour) / SECONDS_ADAY);
}

bool AppTime::IsSameDay(int64_t tCur, int64_t tBefore, int32_t iHour) {
  return GetDayElapse(tCur, tBefore, iHour) == 0;
}

bool AppTime::IsSameWeek127(int64_t tNow, int64_t tBeforeTime, int32_t iHour) {
  return tBeforeTime >= tNow || GetThisWeekStartTime1(tNow, iHour) == GetThisWeekStartTime1(tBeforeTime, iHour);
}

int32_t AppTime::GetOffsetWeeks(int64_t tNow, int64_t tTime) {
  if (tTime >= tNow) return 0;
  const int64_t laterStart = GetThisWeekStartTime1(tNow, GAME_RESET_HOUR_EVERYDAY);
  const int64_t earlierStart = GetThisWeekStartTime1(tTime, GAME_RESET_HOUR_EVERYDAY);
  if (laterStart <= earlierStart) return 0;
  return static_cast<int32_t>(laterStart - earlierStart) / SECONDS_AWEEK;
}

int32_t AppTime::GetWeekDay127(int64_t tTime) {
  // Day 0, 1 January 1970, was a Thursday: (0 + 3) % 7 + 1 = 4.
  constexpr int64_t kEpochDaysAfterMonday = 3;
  const int64_t day = (tTime + TimeZoneSecond()) / SECONDS_ADAY;
  return static_cast<int32_t>((day + kEpochDaysAfterMonday) % 7 + 1);
}

int64_t AppTime::GetTodayStartTime(int64_t tTimeNow, int32_t iHour) {
  // With zone 0 and iHour 5, 100000 lies 82000 seconds into its game day, which began at 18000.
  return tTimeNow - OnGameDayScale(tTimeNow, iHour) % SECONDS_ADAY;
}

int64_t AppTime::GetThisWeekStartTime1(int64_t tTime, int32_t iHour) {
  // The hour comes off first, so Monday 03:00 with iHour 5 still counts as Sunday and goes back to
  // the Monday before.
  const int32_t daysSinceMonday = GetWeekDay127(tTime - iHour * SECONDS_AHOUR) - 1;
  return GetTodayStartTime(tTime, iHour) - daysSinceMonday * SECONDS_ADAY;
}

int64_t AppTime::GetThisWeekEndTime(int64_t tTime, int32_t iHour) {
  return GetThisWeekStartTime1(tTime, iHour) + SECONDS_AWEEK;
}

int32_t AppTime::GetTimeSecondTodayFrom0(const DateTime& time) {
  return time.hour * SECONDS_AHOUR + time.minute * 60 + time.second;
}

}  // namespace Brask
