/*
 * Converts versions between dotted text and one packed number. Both text readers split at the
 * dots, settle on four parts and let Pack join them; the printers take the parts out again with
 * the shifts in the header.
 */
#include "core/system/app_version.h"

#include <charconv>
#include <optional>
#include <system_error>
#include <vector>

#include "core/base/format.h"
#include "core/table/string_utils.h"

namespace Brask::AppVersion {
namespace {

constexpr size_t kPartCount = 4;
constexpr int kPartBits = 16;

// White space may surround the number: a version read from a file often ends in a newline.
std::optional<uint16_t> ParsePart(std::string_view text) {
  text = StringUtils::Trim(text);
  const char* const last = text.data() + text.size();
  uint16_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), last, value);
  // The number must use up the whole text, so "12a", an empty part and 65536 are all refused.
  if (error != std::errc{} || end != last) return std::nullopt;
  return value;
}

int64_t Pack(const std::vector<std::string_view>& parts) {
  uint64_t version = 0;
  for (const std::string_view part : parts) {
    const auto value = ParsePart(part);
    if (!value) return 0;
    version = version << kPartBits | *value;
  }
  return static_cast<int64_t>(version);
}

}  // namespace

int64_t ToIntVersion(std::string_view version) {
  auto parts = StringUtils::Split(version, ".");
  if (parts.size() == kPartCount - 1) parts.insert(parts.begin(), "1");
  return parts.size() == kPartCount ? Pack(parts) : 0;
}

int64_t GetIntVersionNoCode(std::string_view version) {
  const auto parts = StringUtils::Split(version, ".");
  // Must come before the indexing below. Further parts are ignored, and the code part becomes 0.
  if (parts.size() < kPartCount - 1) return 0;
  return Pack({parts[0], parts[1], parts[2], "0"});
}

std::string ToStringVersion(int64_t version) {
  return Format("{0}.{1}", GetVersionNoCode(version), GetCodeFromVersion(version));
}

std::string GetVersionNoCode(int64_t version) {
  // The cast makes a first part of 65535 print as -1.
  const auto signedMax = static_cast<int16_t>(GetMaxFromVersion(version));
  return Format("{0}.{1}.{2}", signedMax, GetMidFromVersion(version), GetMinFromVersion(version));
}

}  // namespace Brask::AppVersion
