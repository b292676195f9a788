// The one way in and out for records that cross the battle's boundary, in whichever form is switched on.
#pragma once

#include <atomic>
#include <string_view>

#include "core/record/payload.h"
#include "core/record/record_type.h"

namespace Brask::SerializeObj {

// Whether records are written as wire bytes (the default) or as JSON text. Reading takes either.
extern std::atomic<bool> is_Use_BinSerialize;

// Puts the switch back to its default.
void Reset();

Payload SerializeRecord(const ValueType& type, const void* record);

// Throws if the payload is damaged, or holds nothing; then the message is `emptyPayload`, whose {0} is "null".
void DeserializeRecord(const ValueType& type, const Payload& payload, void* record, std::string_view emptyPayload);

template <RecordStruct T>
Payload Serialize(const T& record) {
  return SerializeRecord(TypeOf<T>(), &record);
}

template <RecordStruct T>
T DeSerialize(const Payload& payload) {
  T record{};
  DeserializeRecord(TypeOf<T>(), payload, &record, "DeSerialize param Type:{0} error,only string or byte[]");
  return record;
}

// The same pair under the names that the client calls.
template <RecordStruct T>
Payload NoIL_Serialize(const T& record) {
  return Serialize(record);
}

template <RecordStruct T>
T NoIL_DeSerialize(const Payload& payload) {
  T record{};
  DeserializeRecord(TypeOf<T>(), payload, &record, "NoIL_DeSerialize param Type:{0} error,only string or byte[]");
  return record;
}

}  // namespace Brask::SerializeObj
