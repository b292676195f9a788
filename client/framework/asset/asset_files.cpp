/*
 * Looks for asset names that a bundle holds more than once, and ranks dotted version numbers part
 * by part. The two jobs share no state. A duplicate is only logged, while a version part that is
 * not a number throws a DataError.
 */
#include "client/framework/asset/asset_files.h"

#include <set>

#include "client/framework/util/text.h"
#include "core/base/error.h"
#include "core/base/format.h"
#include "core/containers/slot_map.h"
#include "core/record/json_format.h"
#include "core/table/string_utils.h"
#include "platform/files/files.h"
#include "platform/system/log.h"

namespace Brask::Vessa {
namespace {

int32_t VersionPart(std::string_view text) {
  const auto number = StringUtils::ParseNumber<int32_t>(text);
  if (!number) throw DataError(Format("The version part '{0}' is not a number", text));
  return *number;
}

}  // namespace

void AssetManifest::Check(const std::string& path) {
  const auto manifest = JsonSerialize::Deserialize<AssetManifest>(WithoutByteOrderMark(Engine::ReadFile(path)));
  SlotMap<std::string, std::vector<std::string>> namesByBundle;
  // Grouped by the bundle's text and without regard to dir, so one file name in two dirs of a
  // bundle counts as a duplicate.
  for (const AssetRef& ref : manifest.refs) namesByBundle[At(manifest.bundles, ref.bundle)].push_back(ref.name);

  for (const auto& [bundle, names] : namesByBundle) {
    std::set<std::string> seen;
    std::string surplus;
    for (const std::string& name : names) {
      if (!seen.insert(name).second) surplus += (surplus.empty() ? "" : ",") + name;
    }
    // The sizes are compared because surplus stays empty when the repeated name is itself empty.
    if (seen.size() < names.size()) Engine::LogInfo(Format("{0} has duplicate file name:{1}", bundle, surplus));
  }
}

bool Version::CompareVersion(const std::string& left, const std::string& right) {
  if (left == right) return true;
  const auto leftParts = StringUtils::Split(left, ".");
  const auto rightParts = StringUtils::Split(right, ".");
  for (size_t i = 0; i < std::min(leftParts.size(), rightParts.size()); ++i) {
    const int32_t leftPart = VersionPart(leftParts[i]);
    const int32_t rightPart = VersionPart(rightParts[i]);
    // Parts compare as numbers, so "1.10" is above "1.9". Parts after the first difference are not
    // parsed.
    if (leftPart != rightPart) return leftPart > rightPart;
  }
  return false;
}

}  // namespace Brask::Vessa
