// Cuts a fuzzer's bytes into the pieces that a harness asks for. Past the end, numbers read 0 and texts are empty.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace Brask::Fuzz {

class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : bytes_(data, size) {}

  bool empty() const { return bytes_.empty(); }
  size_t size() const { return bytes_.size(); }

  uint8_t Byte() {
    if (bytes_.empty()) return 0;
    const uint8_t value = bytes_.front();
    bytes_ = bytes_.subspan(1);
    return value;
  }

  uint16_t Short() {
    const uint16_t high = Byte();
    return static_cast<uint16_t>(high << 8 | Byte());
  }

  // At most `limit` bytes.
  std::span<const uint8_t> Take(size_t limit) {
    const size_t count = std::min(limit, bytes_.size());
    const std::span<const uint8_t> piece = bytes_.first(count);
    bytes_ = bytes_.subspan(count);
    return piece;
  }

  // The same without using them up.
  std::span<const uint8_t> Peek(size_t limit) const { return bytes_.first(std::min(limit, bytes_.size())); }

  std::span<const uint8_t> Rest() { return Take(bytes_.size()); }

  static std::string_view Text(std::span<const uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
  }

 private:
  std::span<const uint8_t> bytes_;
};

// Keeps the battle's log lines off the disk and off the terminal: a fuzzer hits every error line many times a second.
void QuietLogs();

}  // namespace Brask::Fuzz
