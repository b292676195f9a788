/*
 * Maps levels to line tags and names to levels by a linear search of one table. Its names must be
 * lowercase, because the comparison lowers just the caller's text.
 */
#include "core/log/log_level.h"

#include <algorithm>

#include "core/table/string_utils.h"

namespace Brask::LogLevel {
namespace {

struct Entry {
  int32_t level;
  std::string_view name;
  std::string_view tag;
};

constexpr Entry kLevels[] = {
    {TraceDetail, "tracedetail", "L"},
    {Trace, "trace", "T"},
    {Debug, "debug", "D"},
    {Error, "error", "E"},
    {Fatal, "fatal", "F"},
    {None, "none", ""},
};

}  // namespace

std::string_view LevelToString(int32_t level) {
  for (const Entry& entry : kLevels) {
    if (entry.level == level) return entry.tag;
  }
  return "";
}

int32_t ParseFromString(std::string_view text) {
  for (const Entry& entry : kLevels) {
    if (std::ranges::equal(text, entry.name, {}, StringUtils::ToLowerAscii)) return entry.level;
  }
  // Any has no entry, so "any" ends here too, as does a name with spaces around it.
  return Debug;
}

}  // namespace Brask::LogLevel
