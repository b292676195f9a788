/*
 * Builds messages and turns their headers into 8 wire bytes and back. UnPackHeader reads at the
 * offsets that follow from the order in which PackHeader appends, so the two must change together.
 */
#include "client/net/session/message.h"

#include "core/base/checked.h"

namespace Brask::NetWork {

const MessageData MessageData::EmptyMessage;

MessageData MessageData::Of(int32_t type, std::string payload) {
  // Counted before the payload is moved away.
  const MessageHeader header{.Length = Count(payload), .Type = type};
  return {header, std::move(payload)};
}

std::string ProtoBufPacker::PackHeader(const MessageHeader& header) const {
  std::string bytes;
  // Length and Type keep their low 16 bits here, so each must lie between 0 and 65535 to arrive
  // unchanged.
  PackUtils::AppendLittleEndian(bytes, header.Length, 2);
  PackUtils::AppendLittleEndian(bytes, header.Type, 2);
  PackUtils::AppendLittleEndian(bytes, header.Seq, 4);
  return bytes;
}

MessageHeader ProtoBufPacker::UnPackHeader(std::string_view bytes, int32_t offset) const {
  return {.Length = static_cast<int32_t>(PackUtils::ReadLittleEndian(bytes, offset, 2)),
          .Type = static_cast<int32_t>(PackUtils::ReadLittleEndian(bytes, offset + 2, 2)),
          .Seq = PackUtils::ReadLittleEndian(bytes, offset + 4, 4)};
}

const ProtoPackerFactory& ProtoPackerFactory::Instance() {
  static const ProtoPackerFactory factory{};
  return factory;
}

uint32_t PackUtils::ReadLittleEndian(std::string_view bytes, int32_t offset, int32_t width) {
  uint32_t value = 0;
  // The cast to uint8_t keeps a byte such as 0xFF from being sign-extended over the higher bytes.
  // The bytes 34 12 (hex) read as 0x1234.
  for (int32_t i = 0; i < width; ++i) value |= uint32_t{static_cast<uint8_t>(At(bytes, offset + i))} << (8 * i);
  return value;
}

void PackUtils::AppendLittleEndian(std::string& bytes, uint32_t value, int32_t width) {
  for (int32_t i = 0; i < width; ++i) bytes += static_cast<char>(value >> (8 * i));
}

}  // namespace Brask::NetWork
