/*
 * Chooses wire bytes or JSON for writing by a shared switch, but for reading goes by the form the
 * payload holds. Payloads written before the switch changes therefore stay readable after it.
 */
#include "core/record/serialize.h"

#include "core/base/error.h"
#include "core/base/format.h"
#include "core/record/json_format.h"
#include "core/record/wire_format.h"

namespace Brask::SerializeObj {

std::atomic<bool> is_Use_BinSerialize = true;

void Reset() { is_Use_BinSerialize = true; }

Payload SerializeRecord(const ValueType& type, const void* record) {
  if (is_Use_BinSerialize) return BinSerialize::SerializeClass(type, record);
  return JsonSerialize::SerializeValue(type, record);
}

void DeserializeRecord(const ValueType& type, const Payload& payload, void* record, std::string_view emptyPayload) {
  if (const auto* bytes = std::get_if<Bytes>(&payload)) return BinSerialize::DeserializeClass(type, *bytes, record);
  if (const auto* text = std::get_if<std::string>(&payload)) {
    return JsonSerialize::DeserializeValue(type, *text, record);
  }
  // Only a payload with neither bytes nor text gets here; an empty string still goes to the JSON
  // reader.
  throw ArgumentError(Format(emptyPayload, "null"));
}

}  // namespace Brask::SerializeObj
