/*
 * Turns a type's mangled name into its bare class name, falling back on the raw name when
 * demangling fails.
 */
#include "platform/scene/object_type.h"

#include <cxxabi.h>

#include <cstdlib>

namespace Brask::Engine {

std::string ObjectType::NameOf(std::type_index type) {
  const std::unique_ptr<char, decltype(&std::free)> readable(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr), std::free);
  const std::string full = readable ? readable.get() : type.name();
  // Without a colon, rfind gives npos, and npos + 1 wraps to 0, which keeps the whole name.
  return full.substr(full.rfind(':') + 1);
}

}  // namespace Brask::Engine
