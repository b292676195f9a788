/*
 * Encodes a record by walking its fields in order and appending a key and a value for each.
 * SerializeClass runs one Writer, whose Put steps pass the write position along while Reserve
 * makes room ahead of the writing. Output begins in a buffer inside the Writer and moves to the
 * heap when that is full, so a position from before a Reserve must not be used after it. Nested
 * records and packed lists are written first and get their length afterwards, through OpenBody and
 * CloseBody.
 */
#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

#include "core/record/raw_value.h"
#include "core/record/wire_format.h"

namespace Brask::BinSerialize {
namespace {

static_assert(std::endian::native == std::endian::little, "floats are copied as they lie in memory");

constexpr size_t kMaxVarintSize = 10;
// Room for a key and one number, or for a key and the length of a block, each counted as the
// longest varint.
constexpr size_t kMaxKeyedNumberSize = 2 * kMaxVarintSize;

// Writes the low seven bits first, with the top bit set on all bytes but the last: 300 becomes
// 0xAC 0x02. The caller must have reserved the room.
uint8_t* PutVarint(uint8_t* out, uint64_t value) {
  for (; value >= 0x80; value >>= 7) *out++ = static_cast<uint8_t>(value | 0x80);
  *out++ = static_cast<uint8_t>(value);
  return out;
}

uint8_t* PutKey(uint8_t* out, uint32_t number, WireType wireType) {
  return PutVarint(out, (number << kWireTypeBits) | static_cast<uint32_t>(wireType));
}

// Signed values are sign-extended, so a negative one takes ten bytes.
template <class T>
uint8_t* PutInteger(uint8_t* out, const void* value) {
  return PutVarint(out, static_cast<uint64_t>(LoadRaw<T>(value)));
}

template <class T>
uint8_t* PutFixed(uint8_t* out, const void* value) {
  std::memcpy(out, value, sizeof(T));
  return out + sizeof(T);
}

[[gnu::always_inline]] inline uint8_t* PutNumber(uint8_t* out, ValueKind kind, const void* value) {
  // Nearly every member is one, and a predicted branch beats the jump table.
  if (kind == ValueKind::Int32) return PutInteger<int32_t>(out, value);
  switch (kind) {
    case ValueKind::Bool: return PutInteger<bool>(out, value);
    case ValueKind::Int16: return PutInteger<int16_t>(out, value);
    case ValueKind::UInt16: return PutInteger<uint16_t>(out, value);
    case ValueKind::UInt32: return PutInteger<uint32_t>(out, value);
    case ValueKind::Float: return PutFixed<float>(out, value);
    case ValueKind::Double: return PutFixed<double>(out, value);
    default: return PutInteger<uint64_t>(out, value);
  }
}

// Expects a number kind; what is neither integral nor Float is taken as eight bytes wide.
WireType WireTypeOfNumber(ValueKind kind) {
  if (IsIntegral(kind)) return WireType::Varint;
  return kind == ValueKind::Float ? WireType::Fixed32 : WireType::Fixed64;
}

// Every step takes the write position and returns the new one, which keeps it in a register. The buffer may move
// during a step, so earlier places are remembered as offsets.
class Writer {
 public:
  Bytes Write(const ValueType& type, const void* record) {
    // begin_ may have changed by the time this returns, so the result is built from the current
    // begin_ and not from the one passed in.
    uint8_t* const end = PutMembers(begin_, type, record);
    return Bytes(begin_, end);
  }

 private:
  uint8_t* PutMembers(uint8_t* out, const ValueType& type, const void* record) {
    uint32_t number = 0;
    // Field numbers are positions in type.fields, starting at 1. Reordering the fields therefore
    // changes the format. Numbers are written even when they are zero.
    for (const Field& field : type.fields) out = PutMember(out, ++number, *field.type, field.In(record));
    return out;
  }

  [[gnu::always_inline]] uint8_t* PutMember(uint8_t* out, uint32_t number, const ValueType& type, const void* value) {
    const ValueKind kind = type.kind;
    if (!IsNumber(kind)) return PutDelimited(out, number, type, value);
    // One Reserve covers key and value, so PutNumber needs no check of its own.
    out = PutKey(Reserve(out, kMaxKeyedNumberSize), number, WireTypeOfNumber(kind));
    return PutNumber(out, kind, value);
  }

  uint8_t* PutDelimited(uint8_t* out, uint32_t number, const ValueType& type, const void* value) {
    switch (type.kind) {
      case ValueKind::Text: return PutBlock(out, number, *static_cast<const std::string*>(value));
      case ValueKind::ByteArray: return PutBlock(out, number, *static_cast<const Bytes*>(value));
      case ValueKind::Encoded: return PutPayload(out, number, *static_cast<const Payload*>(value));
      case ValueKind::Record: return PutRecord(out, number, type, value);
      default: break;
    }
    const ValueType& element = *type.element;
    const Elements elements = type.elements(value);
    if (type.kind == ValueKind::List && IsNumber(element.kind)) return PutPacked(out, number, element.kind, elements);
    // Every element gets its own key with the same number. With no elements nothing is written,
    // whereas an empty list of numbers still gets a key and a length of 0.
    for (size_t i = 0; i < elements.count; ++i) out = PutMember(out, number, element, elements[i]);
    return out;
  }

  template <class Block>
  uint8_t* PutBlock(uint8_t* out, uint32_t number, const Block& block) {
    out = PutKey(Reserve(out, kMaxKeyedNumberSize + block.size()), number, WireType::LengthDelimited);
    return std::copy(block.begin(), block.end(), PutVarint(out, block.size()));
  }

  uint8_t* PutPayload(uint8_t* out, uint32_t number, const Payload& payload) {
    if (const auto* bytes = std::get_if<Bytes>(&payload)) return PutBlock(out, number, *bytes);
    if (const auto* text = std::get_if<std::string>(&payload)) return PutBlock(out, number, *text);
    // A payload that holds neither bytes nor text leaves no trace, not even a key.
    return out;
  }

  uint8_t* PutRecord(uint8_t* out, uint32_t number, const ValueType& type, const void* record) {
    out = OpenBody(out, number);
    // The offset is taken after OpenBody, which may have moved the buffer, and stays valid if
    // PutMembers moves it again.
    const size_t body = OffsetOf(out);
    return CloseBody(PutMembers(out, type, record), body);
  }

  uint8_t* PutPacked(uint8_t* out, uint32_t number, ValueKind kind, const Elements& elements) {
    // Reserves the longest varint for every element at once, so the loop can write without checks.
    out = Reserve(OpenBody(out, number), elements.count * kMaxVarintSize);
    const size_t body = OffsetOf(out);
    for (size_t i = 0; i < elements.count; ++i) out = PutNumber(out, kind, elements[i]);
    return CloseBody(out, body);
  }

  // Leaves one byte for the length, which is enough for most bodies.
  uint8_t* OpenBody(uint8_t* out, uint32_t number) {
    // The added 1 steps over the length byte, which CloseBody fills in; the reserved room covers
    // it as well as the key.
    return PutKey(Reserve(out, kMaxKeyedNumberSize), number, WireType::LengthDelimited) + 1;
  }

  // Writes the length in front of a body that starts at offset `body` and ends at `out`, first
  // moving the body up if one byte is too few.
  uint8_t* CloseBody(uint8_t* out, size_t body) {
    const size_t length = OffsetOf(out) - body;
    if (length >= 0x80) {
      // A varint holds seven bits a byte. A length of 300 has 9 bits, so (9 - 1) / 7 = 1 extra
      // byte; 16384 has 15 bits and needs 2.
      const size_t extraLengthBytes = (static_cast<size_t>(std::bit_width(length)) - 1) / 7;
      // Reserve must come before the move, because it may replace begin_, from which both places
      // below are computed.
      out = Reserve(out, extraLengthBytes) + extraLengthBytes;
      // The two ranges usually overlap, which memmove allows and memcpy does not.
      std::memmove(begin_ + body + extraLengthBytes, begin_ + body, length);
    }
    PutVarint(begin_ + body - 1, length);
    return out;
  }

  size_t OffsetOf(const uint8_t* out) const { return static_cast<size_t>(out - begin_); }

  uint8_t* Reserve(uint8_t* out, size_t count) {
    return static_cast<size_t>(end_ - out) >= count ? out : Grow(OffsetOf(out), count);
  }

  [[gnu::noinline]] uint8_t* Grow(size_t used, size_t count) {
    // Always holds used + count, and the factor keeps repeated copying rare: 4000 bytes used and
    // 200 wanted give 16200.
    const size_t capacity = 4 * used + count;
    auto larger = std::make_unique_for_overwrite<uint8_t[]>(capacity);
    // The copy has to precede the assignment to heap_, which frees the block that begin_ may still
    // point into.
    std::memcpy(larger.get(), begin_, used);
    heap_ = std::move(larger);
    begin_ = heap_.get();
    end_ = begin_ + capacity;
    return begin_ + used;
  }

  uint8_t stack_[4096];  // Holds any ordinary output, so that only the result is allocated.
  std::unique_ptr<uint8_t[]> heap_;
  // Until the first Grow these point into the object itself, so a Writer has to stay where it was
  // constructed.
  uint8_t* begin_ = stack_;
  uint8_t* end_ = stack_ + sizeof stack_;
};

}  // namespace

Bytes SerializeClass(const ValueType& type, const void* record) {
  Writer writer;
  return writer.Write(type, record);
}

}  // namespace Brask::BinSerialize
