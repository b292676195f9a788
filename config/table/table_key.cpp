#include "config/table/table_key.h"

#include <algorithm>

#include "core/table/string_utils.h"

namespace Brask {

std::strong_ordering CompareKeyTexts(std::string_view a, std::string_view b) {
  const auto withoutCase =
      std::lexicographical_compare_three_way(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<uint8_t>(StringUtils::ToLowerAscii(x)) <=>
               static_cast<uint8_t>(StringUtils::ToLowerAscii(y));
      });
  // Where only case differs, the lower-case letter has the higher code.
  return withoutCase != 0 ? withoutCase : b <=> a;
}

std::string TableKey::ToString() const { return isText ? std::string(text) : std::to_string(number); }

}  // namespace Brask
