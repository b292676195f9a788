/*
 * Checks local calendar arithmetic: the zone offset, date conversion, and day and week boundaries
 * that fall at a reset hour. The zone is process-wide state, so the fixture sets it through TZ and
 * restores it after each test. Tests that depend on local time call UseZone first.
 */
#include "core/time/app_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace Brask {
namespace {

constexpr int64_t kHour = 3600;
constexpr int64_t kDay = 24 * kHour;
constexpr int64_t kMonday = 1714348800;  // 2024-04-29 00:00 UTC.

class AppTimeTest : public testing::Test {
 protected:
  void SetUp() override {
    // The text is copied because a later setenv may invalidate the pointer from getenv.
    if (const char* zone = std::getenv("TZ")) savedZone_ = zone;
  }
  void TearDown() override {
    savedZone_ ? setenv("TZ", savedZone_->c_str(), 1) : unsetenv("TZ");
    // The C library caches the zone, so it has to reread TZ after the change.
    tzset();
    AppTime::ResetTimeZone();
  }

  // The offset in a zone text counts westward.
  static void UseZone(const char* zone) {
    setenv("TZ", zone, 1);
    AppTime::InitTimeZone();
  }

 private:
  std::optional<std::string> savedZone_;
};

TEST_F(AppTimeTest, ZoneIsTheWholeHoursOfTheStandardOffset) {
  UseZone("AAA-5:30");
  EXPECT_EQ(AppTime::TimeZone(), 5);
  // Standard time is 3:30 west, which is cut toward zero to -3 hours and not floored to -4. The
  // daylight rule spans the year and still has no effect.
  UseZone("AAA3:30BBB,J1/0,J365/23");
  EXPECT_EQ(AppTime::TimeZoneSecond(), -3 * kHour);
}

TEST_F(AppTimeTest, ConvertsToAndFromTheLocalCalendar) {
  UseZone("AAA-8");
  const int64_t unixMs = (kMonday + 2 * kDay + 4 * kHour + 1) * 1000 + 500;
  const DateTime time = AppTime::ConvertUnixTimeToDateTime(unixMs);

  EXPECT_EQ(time.ToString(), "2024-05-01 12:00:01.500");
  EXPECT_EQ(AppTime::GetTime(time), unixMs);
  EXPECT_EQ(AppTime::GetTimeSecondTodayFrom0(time), 12 * kHour + 1);
  // Times before 1970 round down, so -1 ms keeps 999 ms of the previous second.
  EXPECT_EQ(AppTime::ConvertUnixTimeToDateTime(-1).ToString(), "1970-01-01 07:59:59.999");
}

TEST_F(AppTimeTest, DaysAndWeeksTurnAtTheLocalResetHour) {
  UseZone("AAA-8");
  // Monday 05:00 local time, which is Sunday 21:00 UTC in a zone 8 hours east.
  const int64_t reset = kMonday + (5 - 8) * kHour;

  EXPECT_EQ(AppTime::GetWeekDay127(reset), 1);
  // Sunday 23:59:59 local time: the weekday itself turns at midnight, not at the reset hour.
  EXPECT_EQ(AppTime::GetWeekDay127(reset - 5 * kHour - 1), 7);
  EXPECT_EQ(AppTime::GetTodayStartTime(reset - 1, 5), reset - kDay);
  EXPECT_EQ(AppTime::GetDayElapse(reset, reset - 1, 5), 1);
  EXPECT_TRUE(AppTime::IsSameDay(reset + kDay - 1, reset, 5));

  EXPECT_EQ(AppTime::GetThisWeekStartTime1(reset + 7 * kDay - 1, 5), reset);
  EXPECT_EQ(AppTime::GetThisWeekEndTime(reset - 1, 5), reset);
  EXPECT_FALSE(AppTime::IsSameWeek127(reset, reset - 1, 5));
  // No hour is passed, yet the week still turns at 05:00: the second time is Monday 04:59:59 and
  // belongs to the week before. Midnight weeks would give 1.
  EXPECT_EQ(AppTime::GetOffsetWeeks(reset + 7 * kDay, reset - 1), 2);
}

TEST_F(AppTimeTest, TheFutureCountsAsToday) {
  const int64_t later = kMonday + 30 * kDay;
  EXPECT_TRUE(AppTime::IsSameDay(kMonday, later, 5));
  EXPECT_TRUE(AppTime::IsSameWeek127(kMonday, later, 5));
  EXPECT_EQ(AppTime::GetOffsetWeeks(kMonday, later), 0);
}

TEST_F(AppTimeTest, UpdateTakesOneReadingOfTheClock) {
  AppTime clock;
  clock.UpdateTime();
  EXPECT_LE(std::abs(clock.GetTimeSecond() - std::time(nullptr)), 60);
  EXPECT_EQ(clock.GetDateTime(), DateTime::FromUnixMs(clock.GetTime()));
}

}  // namespace
}  // namespace Brask
