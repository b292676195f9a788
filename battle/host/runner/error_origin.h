// What the log can say about where an error came from.
#pragma once

#include <exception>
#include <string>

namespace Brask {

// Exceptions carry no stack trace, so the name of their type stands in for it.
std::string OriginOf(const std::exception& error);

}  // namespace Brask
