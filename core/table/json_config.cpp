/*
 * Loads JSON files as text and recognises the value null.
 */
#include "core/table/json_config.h"

#include <fstream>
#include <sstream>

#include "core/base/error.h"
#include "core/base/format.h"
#include "core/table/string_utils.h"

namespace Brask::JsonConfig {

std::string ReadText(const std::string& path) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  std::ifstream file(path, std::ios::binary);
  if (!file) throw DataError(Format("Cannot open {0}", path));
  std::ostringstream content;
  // For an empty file this only sets the fail state of `content`, and the result is an empty text.
  content << file.rdbuf();
  std::string text = std::move(content).str();
  if (text.starts_with(kByteOrderMark)) text.erase(0, kByteOrderMark.size());
  return text;
}

// White space around the word is allowed, but not other letter case.
bool IsNull(std::string_view json) { return StringUtils::Trim(json) == "null"; }

}  // namespace Brask::JsonConfig
