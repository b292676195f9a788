// Where two records of one type part.
#pragma once

#include <optional>
#include <string>

#include "core/record/record_type.h"

namespace Brask {

// A member, such as "Attacker.HeroList[2].Damage", and its two values as JSON.
struct Difference {
  std::string member;
  std::string expected;
  std::string actual;

  std::string ToString() const { return member + " is " + actual + ", not " + expected; }
};

std::optional<Difference> FirstDifference(const ValueType& type, const void* expected, const void* actual);

// In the order of the field lists; nothing for equal records. A list's length is the member "size" behind its elements.
template <RecordStruct T>
std::optional<Difference> FirstDifference(const T& expected, const T& actual) {
  return FirstDifference(TypeOf<T>(), &expected, &actual);
}

}  // namespace Brask
