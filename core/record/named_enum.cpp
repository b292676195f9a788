/*
 * Builds a table of names and values from the source text of an enumeration, repeating the
 * compiler's numbering, and answers lookups by scanning it in order. The constructor fills the
 * table one entry at a time and uses it as it grows to resolve aliases.
 */
#include "core/record/named_enum.h"

#include <algorithm>
#include <cstdlib>

#include "core/base/error.h"
#include "core/record/name_list.h"

namespace Brask {
namespace {

int32_t ParseLiteral(std::string_view text) {
  const std::string literal(text);
  char* end = nullptr;
  const long long value = std::strtoll(literal.c_str(), &end, /*base=*/0);
  // Base 0 also accepts forms such as 0x10; anything left after the digits means the text is not a
  // plain literal.
  if (*end != '\0') throw Error("Enumeration value is neither a literal nor an earlier member: " + literal);
  return static_cast<int32_t>(value);
}

}  // namespace

EnumNames::EnumNames(std::string_view declaration) {
  // One below zero, so that a first member without a value gets 0. "A, B = 5, C, D = A" yields 0,
  // 5, 6, 0.
  int32_t value = -1;
  for (const std::string_view entry : NameList::Split(declaration)) {
    const size_t equals = entry.find('=');
    if (equals == std::string_view::npos) {
      ++value;
    } else {
      const std::string_view given = NameList::TrimSpaces(entry.substr(equals + 1));
      const std::optional<int32_t> alias = ValueOf(given);
      value = alias ? *alias : ParseLiteral(given);
    }
    members_.push_back({NameList::TrimSpaces(entry.substr(0, equals)), value});
  }
}

bool EnumNames::IsDefined(int32_t value) const {
  return std::any_of(members_.begin(), members_.end(), [value](const Member& member) { return member.value == value; });
}

std::optional<int32_t> EnumNames::ValueOf(std::string_view name) const {
  for (const Member& member : members_) {
    if (member.name == name) return member.value;
  }
  return std::nullopt;
}

std::string EnumNames::NameOf(int32_t value) const {
  // With aliases the earliest declared wins: if D = A, the value of D prints as "A".
  for (const Member& member : members_) {
    if (member.value == value) return std::string(member.name);
  }
  return std::to_string(value);
}

}  // namespace Brask
