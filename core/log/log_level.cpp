#include "core/log/log_level.h"

#include <algorithm>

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

char ToLowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string_view LevelToString(int32_t level) {
  for (const Entry& entry : kLevels) {
    if (entry.level == level) return entry.tag;
  }
  return "";
}

int32_t ParseFromString(std::string_view text) {
  for (const Entry& entry : kLevels) {
    if (std::ranges::equal(text, entry.name, {}, ToLowerAscii)) return entry.level;
  }
  return Debug;
}

}  // namespace Brask::LogLevel
