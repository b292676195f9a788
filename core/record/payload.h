// A record in its serialised form.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace Brask {

using Bytes = std::vector<uint8_t>;

// Nothing, wire bytes or JSON text.
using Payload = std::variant<std::monostate, Bytes, std::string>;

}  // namespace Brask
