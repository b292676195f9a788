// A message and its frame on the wire: a header of 8 little-endian bytes, then the payload.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Brask::NetWork {

enum class SpecialMessageType {
  BigMessageStart = 32752,
  BigMessageTrans = 32753,
  PublicKey = 32760,
  SessionKey = 32761,
};

struct MessageHeader {
  static constexpr uint32_t kCompressed = 0x8000'0000;  // In the Seq of a received message.

  int32_t Length = 0;  // Of the payload. It and Type travel as 16 bits each.
  int32_t Type = 0;
  uint32_t Seq = 0;  // On sending, the counter above the payload's check sum.

  bool Is(SpecialMessageType type) const { return Type == static_cast<int32_t>(type); }
};

struct MessageData {
  static const MessageData EmptyMessage;

  // With the Length of the payload.
  static MessageData Of(int32_t type, std::string payload);

  MessageHeader Header;
  std::string Data;
};

class IProtoPacker {
 public:
  virtual ~IProtoPacker() = default;
  virtual int32_t GetHeaderLength() const = 0;
  virtual std::string PackHeader(const MessageHeader& header) const = 0;
  virtual MessageHeader UnPackHeader(std::string_view bytes, int32_t offset) const = 0;
};

class ProtoBufPacker final : public IProtoPacker {
 public:
  int32_t GetHeaderLength() const override { return 8; }
  std::string PackHeader(const MessageHeader& header) const override;
  MessageHeader UnPackHeader(std::string_view bytes, int32_t offset) const override;
};

class ProtoPackerFactory {
 public:
  static const ProtoPackerFactory& Instance();
  const IProtoPacker& GetProtoPacker() const { return m_protoBufPacker; }

 private:
  ProtoBufPacker m_protoBufPacker;
};

namespace PackUtils {

// These two do not check the offset.
inline uint32_t BE_To_UInt32(const char* bytes, size_t offset) {
  const auto byte = [&](size_t i) { return uint32_t{static_cast<uint8_t>(bytes[offset + i])}; };
  return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

inline void UInt32_To_BE(uint32_t value, char* bytes, size_t offset) {
  bytes[offset] = static_cast<char>(value >> 24);
  bytes[offset + 1] = static_cast<char>(value >> 16);
  bytes[offset + 2] = static_cast<char>(value >> 8);
  bytes[offset + 3] = static_cast<char>(value);
}

// An unsigned value of up to four bytes. Reading past the end raises an IndexError.
uint32_t ReadLittleEndian(std::string_view bytes, int32_t offset, int32_t width);
void AppendLittleEndian(std::string& bytes, uint32_t value, int32_t width);

}  // namespace PackUtils
}  // namespace Brask::NetWork
