/*
 * Turns any described value into JSON text by walking its ValueType alongside its untyped address.
 * WriteValue picks the form by kind, and the record, list and nullable writers call it again for
 * what they hold, so nesting in the data becomes recursion here. All of them append to the one
 * Writer that SerializeValue sets up over its buffer.
 */
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "core/record/json_format.h"
#include "core/record/raw_value.h"

namespace Brask::JsonSerialize {
namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::UTF8<>, rapidjson::CrtAllocator,
                                 rapidjson::kWriteNanAndInfFlag>;

void WriteValue(Writer& out, const ValueType& type, const void* value);

void WriteText(Writer& out, std::string_view text) {
  // The length is passed because a view need not end in a zero: the field name "id" may be a slice
  // of "id, amounts".
  out.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
}

void WriteBytes(Writer& out, const Bytes& bytes) {
  out.StartArray();
  // Bytes become an array of numbers, so 1 and 255 give [1,255]; the reader tells them from text
  // by the bracket.
  for (const uint8_t byte : bytes) out.Uint(byte);
  out.EndArray();
}

void WritePayload(Writer& out, const Payload& payload) {
  if (const auto* bytes = std::get_if<Bytes>(&payload)) return WriteBytes(out, *bytes);
  if (const auto* text = std::get_if<std::string>(&payload)) return WriteText(out, *text);
  out.Null();
}

void WriteRecord(Writer& out, const ValueType& type, const void* record) {
  out.StartObject();
  for (const Field& field : type.fields) {
    // Keys go out in declaration order, which lets the reader's likelyField guess hit without a
    // search.
    WriteText(out, field.name);
    WriteValue(out, *field.type, field.In(record));
  }
  out.EndObject();
}

void WriteList(Writer& out, const ValueType& element, const Elements& elements) {
  out.StartArray();
  // Elements are found by stride alone: in a list of int32_t, element 2 lies 8 bytes after the
  // first.
  for (size_t i = 0; i < elements.count; ++i) WriteValue(out, element, elements[i]);
  out.EndArray();
}

void WriteNullable(Writer& out, const ValueType& element, const Elements& held) {
  // A held value is written bare, with no wrapper, so only null marks absence.
  if (held.count != 0) return WriteValue(out, element, held[0]);
  out.Null();
}

void WriteValue(Writer& out, const ValueType& type, const void* value) {
  switch (type.kind) {
    case ValueKind::Bool: out.Bool(LoadRaw<bool>(value)); break;
    case ValueKind::Int16: out.Int(LoadRaw<int16_t>(value)); break;
    case ValueKind::UInt16: out.Uint(LoadRaw<uint16_t>(value)); break;
    // Enumerations arrive here as their underlying integer, so AIViewEventType::JsonIO is written
    // as 2, not by name.
    case ValueKind::Int32: out.Int(LoadRaw<int32_t>(value)); break;
    case ValueKind::UInt32: out.Uint(LoadRaw<uint32_t>(value)); break;
    case ValueKind::Int64: out.Int64(LoadRaw<int64_t>(value)); break;
    case ValueKind::UInt64: out.Uint64(LoadRaw<uint64_t>(value)); break;
    // Widening is exact but shows more digits: 0.1f comes out as 0.10000000149011612, which reads
    // back as the same float.
    case ValueKind::Float: out.Double(static_cast<double>(LoadRaw<float>(value))); break;
    // The Writer's NaN and infinity flag matters here: without it Double writes nothing for them,
    // leaving a key with no value.
    case ValueKind::Double: out.Double(LoadRaw<double>(value)); break;
    case ValueKind::Text: WriteText(out, *static_cast<const std::string*>(value)); break;
    case ValueKind::ByteArray: WriteBytes(out, *static_cast<const Bytes*>(value)); break;
    case ValueKind::Encoded: WritePayload(out, *static_cast<const Payload*>(value)); break;
    case ValueKind::Record: WriteRecord(out, type, value); break;
    case ValueKind::List: WriteList(out, *type.element, type.elements(value)); break;
    case ValueKind::Nullable: WriteNullable(out, *type.element, type.elements(value)); break;
  }
}

}  // namespace

std::string SerializeValue(const ValueType& type, const void* value) {
  rapidjson::StringBuffer buffer;
  Writer out(buffer);
  WriteValue(out, type, value);
  return {buffer.GetString(), buffer.GetSize()};
}

}  // namespace Brask::JsonSerialize
