/*
 * Names an exception's dynamic type in readable form.
 */
#include "battle/host/runner/error_origin.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace Brask {

std::string OriginOf(const std::exception& error) {
  const char* mangled = typeid(error).name();
  // The demangler allocates with `malloc`, hence `free`; on failure it returns null and the
  // mangled name is used.
  const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, nullptr), std::free);
  return name ? name.get() : mangled;
}

}  // namespace Brask
