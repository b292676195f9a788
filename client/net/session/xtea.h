// The payload cipher that the game servers speak: XTEA of 8 cycles, on each whole 8-byte block by itself.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Brask::NetWork {

struct BraskFastXTEAKey {
  static constexpr size_t kLength = 16;
  static constexpr size_t Rounds = 8;
  static constexpr uint32_t delta = 0x9E3779B9;

  // Raises an ArgumentError for any other length.
  explicit BraskFastXTEAKey(std::string_view Key);

  // The two round keys of each cycle.
  std::array<uint32_t, Rounds> Sum0;
  std::array<uint32_t, Rounds> Sum1;
};

namespace BraskFastXTEA {

// In place. The last (length mod 8) bytes stay as they are.
void Encrypt(std::string& data, const BraskFastXTEAKey& key);
void Decrypt(std::string& data, const BraskFastXTEAKey& key);

}  // namespace BraskFastXTEA
}  // namespace Brask::NetWork
