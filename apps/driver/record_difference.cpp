/*
 * Finds the first place where two values of one type differ, guided by the type's run-time
 * description. FirstDifference chooses by kind and calls itself through CompareFields and
 * CompareLists. On the way back each level puts its own name or index in front of the path, so the
 * path is built from the inside out.
 */
#include "apps/driver/record_difference.h"

#include <algorithm>

#include "core/base/format.h"
#include "core/record/json_format.h"

namespace Brask {
namespace {

Difference Within(std::string outer, Difference inner) {
  // An index follows without a dot: "HeroList" and "[2].Damage" give "HeroList[2].Damage". An
  // empty inner path leaves the outer name alone.
  const bool needsDot = !inner.member.empty() && !inner.member.starts_with('[');
  inner.member = outer + (needsDot ? "." : "") + inner.member;
  return inner;
}

std::optional<Difference> CompareFields(const ValueType& type, const void* expected, const void* actual) {
  for (const Field& field : type.fields) {
    if (auto inner = FirstDifference(*field.type, field.In(expected), field.In(actual))) {
      return Within(std::string(field.name), std::move(*inner));
    }
  }
  return std::nullopt;
}

std::optional<Difference> CompareLists(const ValueType& element, Elements expected, Elements actual) {
  for (size_t i = 0; i < std::min(expected.count, actual.count); ++i) {
    if (auto inner = FirstDifference(element, expected[i], actual[i])) {
      return Within(Format("[{0}]", i), std::move(*inner));
    }
  }
  // Lengths count only once the shared elements are equal: lists of 3 and 5 with the same first
  // three give "size", 3 and 5.
  if (expected.count == actual.count) return std::nullopt;
  return Difference{"size", std::to_string(expected.count), std::to_string(actual.count)};
}

}  // namespace

std::optional<Difference> FirstDifference(const ValueType& type, const void* expected, const void* actual) {
  if (type.kind == ValueKind::Record) return CompareFields(type, expected, actual);
  if (type.kind == ValueKind::List) return CompareLists(*type.element, type.elements(expected), type.elements(actual));
  // Two present values are compared inside, with no step added to the path. If either is absent,
  // the JSON texts below decide.
  if (type.kind == ValueKind::Nullable && type.elements(expected).count > 0 && type.elements(actual).count > 0) {
    return FirstDifference(*type.element, type.elements(expected)[0], type.elements(actual)[0]);
  }

  // Other kinds are compared by their JSON text. The member stays empty here, and the callers
  // above fill it in.
  Difference values{.expected = JsonSerialize::SerializeValue(type, expected),
                    .actual = JsonSerialize::SerializeValue(type, actual)};
  if (values.expected == values.actual) return std::nullopt;
  return values;
}

}  // namespace Brask
