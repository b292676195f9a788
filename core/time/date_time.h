// Calendar dates and times in the local time zone.
#pragma once

#include <cstdint>
#include <string>

namespace Brask {

// What a local calendar and clock show at one moment.
struct DateTime {
  int32_t year = 1970;
  int32_t month = 1;  // From 1.
  int32_t day = 1;    // From 1.
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
  int32_t millisecond = 0;

  static DateTime FromUnixMs(int64_t unixMs);
  int64_t ToUnixMs() const;

  // "2024-05-01 12:00:01.500".
  std::string ToString() const;

  bool operator==(const DateTime&) const = default;
};

}  // namespace Brask
