/*
 * Computes the 16-bit check sum that a session puts into the header of an outgoing message, using
 * two tables built at compile time.
 */
#include "client/net/session/crc.h"

#include <array>

namespace Brask::NetWork::CRC {
namespace {

// One byte of each entry of the usual 16-bit table.
constexpr std::array<uint8_t, 256> MakeTable(int shift) {
  constexpr uint32_t kReflectedPolynomial = 0xA001;
  std::array<uint8_t, 256> table{};
  for (uint32_t byte = 0; byte < table.size(); ++byte) {
    uint32_t entry = byte;
    for (int bit = 0; bit < 8; ++bit) entry = entry & 1 ? (entry >> 1) ^ kReflectedPolynomial : entry >> 1;
    table[byte] = static_cast<uint8_t>(entry >> shift);
  }
  return table;
}

// For byte 1 the entry is 0xC0C1, so this table holds 0xC1 and the next one 0xC0.
constexpr auto ArrayCRCHigh = MakeTable(0);
constexpr auto checkCRCLow = MakeTable(8);

}  // namespace

uint16_t CRC16(std::string_view data) {
  uint8_t high = 0xFF;
  uint8_t low = 0xFF;
  for (const char byte : data) {
    const uint8_t index = high ^ static_cast<uint8_t>(byte);
    high = low ^ ArrayCRCHigh[index];
    low = checkCRCLow[index];
  }
  // The result has its two bytes swapped against the usual CRC-16/MODBUS value: "123456789" gives
  // 0x374B, not 0x4B37. Empty data gives 0xFFFF.
  return static_cast<uint16_t>(high << 8 | low);
}

}  // namespace Brask::NetWork::CRC
