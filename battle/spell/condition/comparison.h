// The codes by which table parameters compare. An unknown code makes the comparison false.
#pragma once

#include <cstdint>

namespace Brask::SpellConditionSvc {

enum class Relation : int32_t { LessOrEqual = -2, Less = -1, Equal = 0, Greater = 1, GreaterOrEqual = 2 };
enum class Equality : int32_t { NotEqual = 0, Equal = 1 };

constexpr bool CompareValue(int32_t relation, int64_t value, int64_t threshold) {
  switch (Relation{relation}) {
    case Relation::LessOrEqual: return value <= threshold;
    case Relation::Less: return value < threshold;
    case Relation::Equal: return value == threshold;
    case Relation::Greater: return value > threshold;
    case Relation::GreaterOrEqual: return value >= threshold;
    default: return false;
  }
}

// The value may be an enumerator or an object id.
template <class Value>
constexpr bool CheckEqual(int32_t equality, Value value, int32_t expected) {
  switch (Equality{equality}) {
    case Equality::NotEqual: return static_cast<int32_t>(value) != expected;
    case Equality::Equal: return static_cast<int32_t>(value) == expected;
    default: return false;
  }
}

// Whether the fact is as the parameter wants it: 1 true, 0 false. No fact suits another number.
constexpr bool CheckFlag(int32_t wanted, bool fact) { return wanted == (fact ? 1 : 0); }

}  // namespace Brask::SpellConditionSvc
