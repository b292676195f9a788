// Base64 with the standard alphabet and padding (RFC 4648).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Brask {

std::string ToBase64(std::span<const uint8_t> bytes);

// White space is skipped. Throws DataError for any other foreign character, and for wrong padding.
std::vector<uint8_t> FromBase64(std::string_view text);

}  // namespace Brask
