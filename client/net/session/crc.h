// The check sum of a sent payload.
#pragma once

#include <cstdint>
#include <string_view>

namespace Brask::NetWork::CRC {

// CRC-16/MODBUS with its two bytes exchanged, which is how the server reads it.
uint16_t CRC16(std::string_view data);

}  // namespace Brask::NetWork::CRC
