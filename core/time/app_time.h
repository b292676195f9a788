// The battle host's wall clock, and the calendar arithmetic of daily and weekly resets.
#pragma once

#include <cstdint>

#include "core/time/date_time.h"

namespace Brask {

// An instance holds one reading of the clock. The calendar helpers work on Unix seconds; their `iHour` is the local
// hour at which a game day begins.
class AppTime {
 public:
  static constexpr int32_t GAME_RESET_HOUR_EVERYDAY = 5;
  static constexpr int32_t SECONDS_AHOUR = 3600;
  static constexpr int32_t SECONDS_ADAY = 24 * SECONDS_AHOUR;
  static constexpr int32_t SECONDS_AWEEK = 7 * SECONDS_ADAY;
  static constexpr int32_t SECONDS_AYEAR = 365 * SECONDS_ADAY;

  void UpdateTime();
  int64_t GetTime() const { return _milliSecond; }
  int64_t GetTimeSecond() const { return _second; }
  const DateTime& GetDateTime() const { return _nowDateTimeWithOffset; }

  static int64_t GetTime(const DateTime& time) { return time.ToUnixMs(); }
  static int64_t GetTimeSecond(const DateTime& time) { return GetTime(time) / 1000; }
  static int64_t ConvertDateTimeToUnixTime(const DateTime& time) { return GetTime(time); }
  static DateTime ConvertUnixTimeToDateTime(int64_t millSecond) { return DateTime::FromUnixMs(millSecond); }
  static int64_t GetNowSysMs();
  static int64_t GetNowSysSecond();

  // Takes the whole hours of the local zone's standard offset from UTC. Until then the zone is 0.
  static void InitTimeZone();
  static void ResetTimeZone();
  static int32_t TimeZone();
  static int32_t TimeZoneSecond() { return TimeZone() * SECONDS_AHOUR; }

  // A moment in the future counts as the same day and the same week.
  static int32_t GetDayElapse(int64_t tNow, int64_t tTime, int32_t iHour);
  static bool IsSameDay(int64_t tCur, int64_t tBefore, int32_t iHour);
  static bool IsSameWeek127(int64_t tNow, int64_t tBeforeTime, int32_t iHour);
  // Weeks that begin on Monday at the daily reset hour.
  static int32_t GetOffsetWeeks(int64_t tNow, int64_t tTime);

  static bool IsSameHour(int64_t tA, int64_t tB) { return tA / SECONDS_AHOUR == tB / SECONDS_AHOUR; }
  static bool IsSameMinute(int64_t tA, int64_t tB) { return tA / 60 == tB / 60; }

  // 1 for Monday to 7 for Sunday.
  static int32_t GetWeekDay127(int64_t tTime);
  static int64_t GetTodayStartTime(int64_t tTimeNow, int32_t iHour);
  static int64_t GetThisWeekStartTime1(int64_t tTime, int32_t iHour);
  static int64_t GetThisWeekEndTime(int64_t tTime, int32_t iHour);
  static int32_t GetTimeSecondTodayFrom0(const DateTime& time);

 private:
  int64_t _milliSecond = 0;
  int64_t _second = 0;
  DateTime _nowDateTimeWithOffset;
};

}  // namespace Brask
