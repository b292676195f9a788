/*
 * Ciphers a string in place, up to eight blocks per pass. The key's constructor works out the
 * round keys once; TransformBlocks loads the blocks as big-endian words, lets the lambda of
 * Encrypt or Decrypt change them and stores them again. Decrypt undoes the steps of Encrypt in
 * reverse order, so a change to one needs its mirror in the other.
 */
#include "client/net/session/xtea.h"

#include "client/net/session/message.h"
#include "core/base/error.h"

namespace Brask::NetWork {
namespace {

constexpr size_t kWordLength = 4;
constexpr size_t kBlockLength = 2 * kWordLength;

// The same word of several blocks. Blocks are independent, so the processor works on these side by side.
constexpr size_t kLanes = 8;
using Words = std::array<uint32_t, kLanes>;

constexpr uint32_t Mix(uint32_t word, uint32_t roundKey) { return (((word << 4) ^ (word >> 5)) + word) ^ roundKey; }

void TransformBlocks(std::string& data, auto transform) {
  char* const bytes = data.data();
  const size_t blockCount = data.size() / kBlockLength;
  for (size_t first = 0; first < blockCount; first += kLanes) {
    // A string of 100 bytes has 12 blocks: the first pass takes 8, the second 4, and the last 4
    // bytes are not touched.
    const size_t used = std::min(kLanes, blockCount - first);
    // Unused lanes stay zero. They are transformed along with the others, which keeps the lane
    // loops at a fixed length, but are not stored.
    Words y{};
    Words z{};
    for (size_t lane = 0; lane < used; ++lane) {
      y[lane] = PackUtils::BE_To_UInt32(bytes, (first + lane) * kBlockLength);
      z[lane] = PackUtils::BE_To_UInt32(bytes, (first + lane) * kBlockLength + kWordLength);
    }
    transform(y, z);
    for (size_t lane = 0; lane < used; ++lane) {
      PackUtils::UInt32_To_BE(y[lane], bytes, (first + lane) * kBlockLength);
      PackUtils::UInt32_To_BE(z[lane], bytes, (first + lane) * kBlockLength + kWordLength);
    }
  }
}

}  // namespace

BraskFastXTEAKey::BraskFastXTEAKey(std::string_view Key) {
  if (Key.size() != kLength) throw ArgumentError("BraskXTEAKey key length must is 16");
  // The mask picks one of the four key words, so the whole sum can be passed as index.
  const auto word = [Key](uint32_t index) { return PackUtils::BE_To_UInt32(Key.data(), (index & 3) * kWordLength); };
  uint32_t sum = 0;
  for (size_t round = 0; round < Rounds; ++round) {
    // Uses the sum before delta is added, Sum1 the one after. In the first cycle that gives word 0
    // alone, then delta plus word 3.
    Sum0[round] = sum + word(sum);
    sum += delta;
    Sum1[round] = sum + word(sum >> 11);
  }
}

void BraskFastXTEA::Encrypt(std::string& data, const BraskFastXTEAKey& key) {
  TransformBlocks(data, [key](Words& y, Words& z) {
    for (size_t round = 0; round < BraskFastXTEAKey::Rounds; ++round) {
      for (size_t lane = 0; lane < kLanes; ++lane) {
        y[lane] += Mix(z[lane], key.Sum0[round]);
        z[lane] += Mix(y[lane], key.Sum1[round]);
      }
    }
  });
}

void BraskFastXTEA::Decrypt(std::string& data, const BraskFastXTEAKey& key) {
  TransformBlocks(data, [key](Words& y, Words& z) {
    // Tests before it decrements, so the unsigned counter runs from 7 to 0 and ends there.
    for (size_t round = BraskFastXTEAKey::Rounds; round-- > 0;) {
      for (size_t lane = 0; lane < kLanes; ++lane) {
        // z was changed last in Encrypt, from the new y, so it has to be restored first.
        z[lane] -= Mix(y[lane], key.Sum1[round]);
        y[lane] -= Mix(z[lane], key.Sum0[round]);
      }
    }
  });
}

}  // namespace Brask::NetWork
