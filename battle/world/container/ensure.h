// Argument checks of the navigation code.
#pragma once

#include <string>
#include <string_view>

#include "core/base/error.h"

namespace Brask {

// An error text that names the argument at fault.
inline std::string AboutArgument(std::string_view message, std::string_view variableName) {
  return std::string(message).append(" (argument: ").append(variableName).append(")");
}

namespace Ensure {

template <class Nullable>
void ArgumentNotNull(const Nullable& value, std::string_view variableName) {
  if (!value) throw NullError(AboutArgument("A value is required.", variableName));
}

inline void ArgumentNotNullOrEmpty(std::string_view value, std::string_view variableName) {
  if (value.empty()) throw ArgumentError(AboutArgument("Cannot be null or empty!", variableName));
}

template <class Check>
void ArgumentInRange(Check check, std::string_view variableName, std::string_view message) {
  if (!check()) throw ArgumentError(AboutArgument(message, variableName));
}

}  // namespace Ensure
}  // namespace Brask
