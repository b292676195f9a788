/*
 * Converts between bytes and Base64 text through a small bit buffer. Both directions shift new
 * input into the low end of bits and take output from the top of the pending unread bits. Older
 * bits stay above those until they are masked, cast or shifted away.
 */
#include "core/base/base64.h"

#include "core/base/error.h"

namespace Brask {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kWhiteSpace = " \t\r\n";
constexpr char kPadding = '=';
constexpr int kDigitBits = 6;
constexpr uint32_t kDigitMask = 0x3F;
constexpr int kByteBits = 8;
constexpr size_t kGroupDigits = 4;
constexpr size_t kMaxPadding = 2;

}  // namespace

std::string ToBase64(std::span<const uint8_t> bytes) {
  std::string text;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  text.reserve((bytes.size() + 2) / 3 * kGroupDigits);
  uint32_t bits = 0;
  int pending = 0;
  for (const uint8_t byte : bytes) {
    bits = (bits << kByteBits) | byte;
    for (pending += kByteBits; pending >= kDigitBits;) {
      pending -= kDigitBits;
      text += kAlphabet[(bits >> pending) & kDigitMask];
    }
  }
  // Left-over bits are filled with zeros on the right: the byte 0x41 leaves 01, which becomes
  // 010000, and the text is "QQ==".
  if (pending > 0) text += kAlphabet[(bits << (kDigitBits - pending)) & kDigitMask];
  while (text.size() % kGroupDigits != 0) text += kPadding;
  return text;
}

std::vector<uint8_t> FromBase64(std::string_view text) {
  std::vector<uint8_t> bytes;
  bytes.reserve(text.size() / kGroupDigits * 3);
  uint32_t bits = 0;
  int pending = 0;
  size_t digits = 0;
  size_t padding = 0;
  for (const char character : text) {
    if (character == kPadding) {
      ++padding;
      continue;
    }
    const size_t digit = kAlphabet.find(character);
    // Tested before the padding rule, so a line break may follow a padding sign but a digit may
    // not.
    if (digit == std::string_view::npos && kWhiteSpace.find(character) != std::string_view::npos) continue;
    if (digit == std::string_view::npos || padding > 0) throw DataError("Invalid character in Base64 text");
    ++digits;
    bits = (bits << kDigitBits) | static_cast<uint32_t>(digit);
    pending += kDigitBits;
    // At most 7 bits wait before a digit adds 6, so one byte per digit is enough.
    if (pending >= kByteBits) {
      pending -= kByteBits;
      bytes.push_back(static_cast<uint8_t>(bits >> pending));
    }
  }
  // The total alone would accept "A===", whose single digit holds only 6 bits.
  if (padding > kMaxPadding || (digits + padding) % kGroupDigits != 0) throw DataError("Invalid length of Base64 text");
  return bytes;
}

}  // namespace Brask
