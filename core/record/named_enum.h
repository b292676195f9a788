// Enumerations whose member names can be printed and looked up.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Brask {

// The members of one enumeration declared with BRASK_ENUM, in declaration order.
class EnumNames {
 public:
  struct Member {
    std::string_view name;
    int32_t value;
  };

  // `declaration` is the text between the braces of the enumeration, and must outlive this object.
  explicit EnumNames(std::string_view declaration);

  const std::vector<Member>& Members() const { return members_; }
  bool IsDefined(int32_t value) const;
  std::optional<int32_t> ValueOf(std::string_view name) const;

  // The first member with that value, or the number itself: tables and records may carry any code.
  std::string NameOf(int32_t value) const;

 private:
  std::vector<Member> members_;
};

}  // namespace Brask

// Declares `enum class Name : int32_t` at namespace scope, with `ToString(value)`, which `Format` uses, and
// `NamesOf(Name{})`. A member's value is left out, an integer literal, or the name of an earlier member.
//
//   BRASK_ENUM(Weather, None = 0, Rain = 1, Snow = 10);
#define BRASK_ENUM(Name, ...)                                       \
  enum class Name : int32_t;                                        \
  [[maybe_unused]] inline const ::Brask::EnumNames& NamesOf(Name) { \
    static const ::Brask::EnumNames names(#__VA_ARGS__);            \
    return names;                                                   \
  }                                                                 \
  [[maybe_unused]] inline std::string ToString(Name value) {        \
    return NamesOf(value).NameOf(static_cast<int32_t>(value));      \
  }                                                                 \
  enum class Name : int32_t { __VA_ARGS__ }
