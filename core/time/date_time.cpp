/*
 * Converts between Unix milliseconds and local calendar fields through the C library, whose zone
 * rules, summer time included, apply both ways. The library works in whole seconds, so the
 * milliseconds are split off before it and added back after it.
 */
#include "core/time/date_time.h"

#include <chrono>
#include <ctime>

#include "core/base/format.h"

namespace Brask {
namespace {

constexpr int32_t kTmBaseYear = 1900;

}  // namespace

DateTime DateTime::FromUnixMs(int64_t unixMs) {
  const std::chrono::milliseconds sinceEpoch(unixMs);
  // Rounds down, not towards zero, so the rest stays within 0 to 999 before 1970 too: -1 ms gives
  // second -1 and 999 ms.
  const auto wholeSeconds = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
  const std::time_t time = wholeSeconds.count();
  std::tm local{};
  localtime_r(&time, &local);
  return {.year = local.tm_year + kTmBaseYear,
          .month = local.tm_mon + 1,
          .day = local.tm_mday,
          .hour = local.tm_hour,
          .minute = local.tm_min,
          .second = local.tm_sec,
          .millisecond = static_cast<int32_t>((sinceEpoch - wholeSeconds).count())};
}

int64_t DateTime::ToUnixMs() const {
  std::tm local{};
  local.tm_year = year - kTmBaseYear;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;  // The zone's rules decide.
  // mktime carries fields that are out of range: 32 January counts as 1 February.
  return int64_t{std::mktime(&local)} * 1000 + millisecond;
}

std::string DateTime::ToString() const {
  return Format("{0:D4}-{1:D2}-{2:D2} {3:D2}:{4:D2}:{5:D2}.{6:D3}", year, month, day, hour, minute, second,
                millisecond);
}

}  // namespace Brask
