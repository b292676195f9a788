// Records as bytes, in the protocol-buffer wire encoding. docs/formats.md says where it differs from a stock runtime.
#pragma once

#include <cstdint>
#include <span>

#include "core/base/error.h"
#include "core/record/payload.h"
#include "core/record/record_type.h"

namespace Brask::BinSerialize {

enum class WireType : uint8_t { Varint = 0, Fixed64 = 1, LengthDelimited = 2, Fixed32 = 5 };

inline constexpr int kWireTypeBits = 3;

// The members of `record`, with no key and no length in front.
Bytes SerializeClass(const ValueType& type, const void* record);

// Overwrites the members of `record` that `bytes` carries. Throws DataError, and leaves `record` partly filled.
void DeserializeClass(const ValueType& type, std::span<const uint8_t> bytes, void* record);

template <RecordStruct T>
Bytes Serialize(const T& record) {
  return SerializeClass(TypeOf<T>(), &record);
}

template <RecordStruct T>
T Deserialize(std::span<const uint8_t> bytes) {
  T record{};
  DeserializeClass(TypeOf<T>(), bytes, &record);
  return record;
}

}  // namespace Brask::BinSerialize
