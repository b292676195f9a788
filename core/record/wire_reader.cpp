/*
 * Decodes a record by walking its keyed members and storing them where the field descriptions
 * place them. DeserializeClass starts a Reader on the outermost record. ReadMembers splits each
 * key and passes the member to ReadNumber or ReadValue, and nested records come back to
 * ReadMembers with a limit of their own. The Reader holds nothing but the end of the stream, so
 * the position a step returns must replace the one it was given. Failed checks throw a DataError
 * through Fail.
 */
#include <bitset>
#include <cstring>
#include <limits>

#include "core/base/format.h"
#include "core/record/raw_value.h"
#include "core/record/wire_format.h"

namespace Brask::BinSerialize {
namespace {

constexpr int kMaxVarintSize = 10;
constexpr char kEndedEarly[] = "Stream ended too early";
constexpr char kOver32Bits[] = "Got larger VarInt than 32bit unsigned";
constexpr char kOver64Bits[] = "Got larger VarInt than 64 bit unsigned";

[[noreturn, gnu::noinline]] void Fail(const char* message) { throw DataError(message); }

[[noreturn, gnu::noinline]] void Fail(const char* pattern, uint64_t first, uint64_t second = 0) {
  throw DataError(Format(pattern, first, second));
}

// Decides what field number 0 means: it ends the outermost record, but is skipped like an unknown
// member inside a nested one.
enum class Level { Top, Nested };

// Every step takes the read position and returns the new one, which keeps it in a register. Steps are bounded by the
// end of the stream; whether they ran over the end of their own record or list is checked afterwards.
class Reader {
 public:
  using Position = const uint8_t*;

  explicit Reader(Position end) : end_(end) {}

  // Reads members until `limit`, which must not lie beyond the end of the stream. Members that do
  // not occur keep the value they had.
  Position ReadMembers(Position in, Position limit, const ValueType& type, void* record, Level level) const {
    const std::span<const Field> fields = type.fields;
    std::bitset<kMaxRecordFields> listsBegun;
    while (in < limit) {
      uint32_t key = 0;
      in = ReadUInt32(in, key);
      // The low three bits are the wire type and the rest is the field number: key 18 (0x12) gives
      // number 2 and wire type 2, LengthDelimited.
      const uint32_t number = key >> kWireTypeBits;
      const auto wireType = static_cast<WireType>(key & ((1 << kWireTypeBits) - 1));
      if (number == 0) {
        // A nested record cannot stop here, because its caller would go on reading in the middle
        // of the record's bytes.
        if (level == Level::Top) return in;
        in = Skip(in, wireType);
        continue;
      }
      // Numbers count from 1 in the order of type.fields, so this check must come before both the
      // field lookup and the use of listsBegun.
      if (number > fields.size()) Fail("something went wrong in the stream,Invalid tag: {0}", number);

      const Field& field = fields[number - 1];
      const ValueType& memberType = *field.type;
      void* const member = field.In(record);
      // A number needs no reset, since reading it overwrites the whole value; of repeated numbers
      // the last one stays.
      if (IsNumber(memberType.kind)) {
        in = ReadNumber(in, memberType.kind, member);
        continue;
      }
      // What is read replaces what was there, except that a list collects all of its occurrences.
      if (!listsBegun[number - 1]) memberType.reset(member);
      // Only lists are marked, so a text or record that occurs twice is reset twice and the last
      // occurrence wins, while a second run of list elements is appended.
      if (memberType.kind == ValueKind::List) listsBegun[number - 1] = true;
      in = ReadValue(in, wireType, memberType, member);
    }
    // A member may start before the limit and end after it. Its own checks only know the end of
    // the stream, so the overrun shows up here.
    if (in > limit) Fail("Read past max limit");
    return in;
  }

 private:
  // The declared type says how a value is read. The wire type only tells a packed list from a single element.
  Position ReadValue(Position in, WireType wireType, const ValueType& type, void* value) const {
    switch (type.kind) {
      case ValueKind::Text: return ReadBlock(in, *static_cast<std::string*>(value));
      case ValueKind::ByteArray: return ReadBlock(in, *static_cast<Bytes*>(value));
      // The payload keeps the raw bytes; nothing is decoded at this point.
      case ValueKind::Encoded: return ReadBlock(in, static_cast<Payload*>(value)->emplace<Bytes>());
      case ValueKind::Record: return ReadRecord(in, type, value);
      case ValueKind::List:
        // Numbers may also come one per key. Their wire type is then not LengthDelimited, and the
        // case below adds a single element.
        if (IsNumber(type.element->kind) && wireType == WireType::LengthDelimited) return ReadPacked(in, type, value);
        [[fallthrough]];
      // Makes room for one element and reads it by the element's own kind, which may itself be a
      // record or another container.
      case ValueKind::Nullable: return ReadValue(in, wireType, *type.element, type.add(value));
      default: return ReadNumber(in, type.kind, value);
    }
  }

  Position ReadRecord(Position in, const ValueType& type, void* record) const {
    uint32_t length = 0;
    in = ReadUInt32(in, length);
    // Advance checks the stated length against the stream before any member is read, so the new
    // limit never lies past the end.
    return ReadMembers(in, Advance(in, length), type, record, Level::Nested);
  }

  Position ReadPacked(Position in, const ValueType& type, void* list) const {
    uint32_t length = 0;
    in = ReadUInt32(in, length);
    // A length of 0 makes the limit equal to the position, and the list gains no elements.
    const Position limit = Advance(in, length);
    while (in < limit) in = ReadNumber(in, type.element->kind, type.add(list));
    if (in > limit) Fail("Read past max limit list");
    return in;
  }

  template <class Block>
  Position ReadBlock(Position in, Block& block) const {
    uint32_t length = 0;
    in = ReadUInt32(in, length);
    // Checked here and not by Advance so that the message can carry the counts: a length of 10
    // with 4 bytes left reports 6 missing and 4 present.
    if (length > Left(in)) Fail("Expected {0} got {1}", length - Left(in), Left(in));
    block.assign(reinterpret_cast<const typename Block::value_type*>(in),
                 reinterpret_cast<const typename Block::value_type*>(in + length));
    return in + length;
  }

  [[gnu::always_inline]] Position ReadNumber(Position in, ValueKind kind, void* value) const {
    // Nearly every member is one, and a predicted branch beats the jump table.
    if (kind == ValueKind::Int32) return ReadCut<int32_t>(in, value);
    switch (kind) {
      case ValueKind::Bool: return ReadBool(in, value);
      case ValueKind::Int16: return ReadCut<int16_t>(in, value);
      case ValueKind::UInt16: return ReadUnsigned<uint16_t>(in, value);
      case ValueKind::UInt32: return ReadUnsigned<uint32_t>(in, value);
      case ValueKind::Float: return ReadFixed<float>(in, value);
      case ValueKind::Double: return ReadFixed<double>(in, value);
      default: return ReadCut<uint64_t>(in, value);
    }
  }

  // Negative values arrive sign-extended, so signed members are read as 64 bits and cut.
  template <class T>
  [[gnu::always_inline]] Position ReadCut(Position in, void* value) const {
    // For example, -1 arrives as nine bytes 0xFF and one 0x01, which is 2^64 - 1; its low 32 bits
    // are -1 again as an int32_t.
    uint64_t wide = 0;
    in = ReadVarint(in, wide, kOver64Bits);
    StoreRaw(value, static_cast<T>(wide));
    return in;
  }

  template <class T>
  Position ReadUnsigned(Position in, void* value) const {
    uint32_t wide = 0;
    in = ReadUInt32(in, wide);
    StoreRaw(value, static_cast<T>(wide));
    return in;
  }

  template <class T>
  Position ReadFixed(Position in, void* value) const {
    // The bounds check has to come before the copy, which reads sizeof(T) bytes at `in`.
    const Position next = Advance(in, sizeof(T));
    std::memcpy(value, in, sizeof(T));
    return next;
  }

  Position ReadBool(Position in, void* value) const {
    // A boolean is taken as exactly one byte, 0 or 1. Advance proves that the byte exists before
    // it is looked at.
    const Position next = Advance(in, 1);
    if (*in > 1) Fail("Invalid boolean value");
    StoreRaw(value, *in == 1);
    return next;
  }

  [[gnu::always_inline]] Position ReadUInt32(Position in, uint32_t& value) const {
    uint64_t wide = 0;
    in = ReadVarint(in, wide, kOver32Bits);
    // ReadVarint lets through anything that fits 64 bits, so the narrower range is enforced here.
    if (wide > std::numeric_limits<uint32_t>::max()) Fail(kOver32Bits);
    value = static_cast<uint32_t>(wide);
    return in;
  }

  // Collects seven bits a byte, lowest first, while the top bit is set: 0xAC 0x02 gives 0x2C + (2
  // << 7) = 300. `tooLarge` is the message for a value beyond 64 bits.
  [[gnu::always_inline]] Position ReadVarint(Position in, uint64_t& value, const char* tooLarge) const {
    if (in == end_) Fail(kEndedEarly);
    value = *in++;
    if (value < 0x80) return in;
    value &= 0x7F;
    for (int shift = 7;; shift += 7) {
      if (in == end_) Fail(kEndedEarly);
      const uint64_t byte = *in++;
      // Shift 63 is the tenth byte, where one bit is left to fill. Refusing more than 1 also ends
      // the loop, since such a byte has no continuation bit.
      if (shift == 63 && byte > 1) Fail(tooLarge);
      value |= (byte & 0x7F) << shift;
      if (byte < 0x80) return in;
    }
  }

  Position Skip(Position in, WireType wireType) const {
    switch (wireType) {
      case WireType::Varint: return SkipVarint(in);
      case WireType::Fixed64: return Advance(in, sizeof(uint64_t));
      case WireType::Fixed32: return Advance(in, sizeof(uint32_t));
      case WireType::LengthDelimited: {
        uint32_t length = 0;
        in = ReadUInt32(in, length);
        return Advance(in, length);
      }
    }
    // Reached for the three-bit values that WireType does not name: 3, 4, 6 and 7.
    Fail("Unknown wire type: {0}", static_cast<uint64_t>(wireType));
  }

  // Looks only for the last byte and ignores the value, so the tenth byte may hold more than
  // ReadVarint would accept.
  Position SkipVarint(Position in) const {
    for (int i = 0; i < kMaxVarintSize; ++i) {
      if (in == end_) Fail(kEndedEarly);
      if (*in++ < 0x80) return in;
    }
    Fail("VarInt too long, more than 10 bytes");
  }

  size_t Left(Position in) const { return static_cast<size_t>(end_ - in); }

  Position Advance(Position in, size_t count) const {
    // Comparing with the bytes left, and not with in + count, keeps a huge length from forming a
    // pointer outside the stream.
    if (count > Left(in)) Fail(kEndedEarly);
    return in + count;
  }

  const Position end_;
};

}  // namespace

void DeserializeClass(const ValueType& type, std::span<const uint8_t> bytes, void* record) {
  const uint8_t* const end = bytes.data() + bytes.size();
  Reader(end).ReadMembers(bytes.data(), end, type, record, Level::Top);
}

}  // namespace Brask::BinSerialize
