#include <rapidjson/encodedstream.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <charconv>
#include <cmath>
#include <utility>

#include "core/base/error.h"
#include "core/base/format.h"
#include "core/record/json_format.h"
#include "core/record/raw_value.h"

namespace Brask::JsonSerialize {
namespace {

// Iterative, so that no depth of nesting can overflow the stack. Numbers arrive as text and stay exact.
constexpr unsigned kParseFlags =
    rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseNanAndInfFlag;

template <class T>
bool ParseWhole(std::string_view text, T& number) {
  const char* const end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, number);
  return result.ec == std::errc{} && result.ptr == end;
}

// Script arithmetic turns 3 into 3.0, so an integer may be written as any number that is exactly one.
template <class T>
bool ParseInteger(std::string_view text, T& number) {
  if (ParseWhole(text, number)) return true;
  constexpr double kFirstInexact = 0x1p53;
  double real = 0;
  if (!ParseWhole(text, real) || std::trunc(real) != real || std::abs(real) >= kFirstInexact) return false;
  const auto whole = static_cast<int64_t>(real);
  number = static_cast<T>(whole);
  return std::in_range<T>(whole);
}

template <class T>
bool StoreNumber(std::string_view text, void* value) {
  T number{};
  if constexpr (std::is_integral_v<T>) {
    if (!ParseInteger(text, number)) return false;
  } else {
    if (!ParseWhole(text, number)) return false;
  }
  StoreRaw(value, number);
  return true;
}

bool StoreNumber(std::string_view text, ValueKind kind, void* value) {
  switch (kind) {
    case ValueKind::Int16: return StoreNumber<int16_t>(text, value);
    case ValueKind::UInt16: return StoreNumber<uint16_t>(text, value);
    case ValueKind::Int32: return StoreNumber<int32_t>(text, value);
    case ValueKind::UInt32: return StoreNumber<uint32_t>(text, value);
    case ValueKind::Int64: return StoreNumber<int64_t>(text, value);
    case ValueKind::UInt64: return StoreNumber<uint64_t>(text, value);
    case ValueKind::Float: return StoreNumber<float>(text, value);
    case ValueKind::Double: return StoreNumber<double>(text, value);
    default: return false;
  }
}

// A typed place that a JSON value goes into.
struct Slot {
  const ValueType* type = nullptr;
  void* value = nullptr;

  bool Is(ValueKind kind) const { return type != nullptr && type->kind == kind; }
};

// Receives the parser's events and fills a value. An event that does not suit its place returns false.
class Filler : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Filler> {
 public:
  explicit Filler(Slot root) : next_(root) {}

  // The member that was named last, for error messages.
  std::string_view MemberName() const { return memberName_; }

  bool Key(const char* text, rapidjson::SizeType length, bool /*copy*/) {
    if (ignoredDepth_ > 0) return true;
    Open& open = open_.back();
    if (!open.slot.Is(ValueKind::Record)) return false;
    const Field* const field = FindField(open, {text, length});
    next_ = field != nullptr ? Slot{field->type, field->In(open.slot.value)} : Slot{};
    if (field != nullptr) memberName_ = field->name;
    return true;
  }

  // Clears a member that can be absent. Any other member stays as constructed, and a list gains no element.
  bool Null() {
    if (Ignoring()) return true;
    if (!open_.empty() && open_.back().isArray) return open_.back().slot.Is(ValueKind::List);
    if (!next_.Is(ValueKind::Nullable) && !next_.Is(ValueKind::Encoded)) return !open_.empty();
    next_.type->reset(next_.value);
    return true;
  }

  bool Bool(bool value) {
    if (Ignoring()) return true;
    const Slot slot = Take();
    if (!slot.Is(ValueKind::Bool)) return false;
    StoreRaw(slot.value, value);
    return true;
  }

  bool RawNumber(const char* text, rapidjson::SizeType length, bool /*copy*/) {
    if (Ignoring()) return true;
    if (!open_.empty() && open_.back().slot.Is(ValueKind::ByteArray)) {
      return ParseInteger({text, length}, static_cast<Bytes*>(open_.back().slot.value)->emplace_back());
    }
    const Slot slot = Take();
    return slot.type != nullptr && StoreNumber({text, length}, slot.type->kind, slot.value);
  }

  bool String(const char* text, rapidjson::SizeType length, bool /*copy*/) {
    if (Ignoring()) return true;
    const Slot slot = Take();
    if (slot.Is(ValueKind::Encoded)) {
      static_cast<Payload*>(slot.value)->emplace<std::string>(text, length);
      return true;
    }
    if (!slot.Is(ValueKind::Text)) return false;
    static_cast<std::string*>(slot.value)->assign(text, length);
    return true;
  }

  bool StartObject() { return Begin(/*isArray=*/false); }
  bool StartArray() { return Begin(/*isArray=*/true); }
  bool EndObject(rapidjson::SizeType /*count*/) { return End(); }
  bool EndArray(rapidjson::SizeType /*count*/) { return End(); }

 private:
  struct Open {
    Slot slot;
    bool isArray = false;
    size_t likelyField = 0;  // Keys mostly come in declaration order.
  };

  static const Field* FindField(Open& open, std::string_view name) {
    const std::vector<Field>& fields = open.slot.type->fields;
    if (open.likelyField < fields.size() && fields[open.likelyField].name == name) return &fields[open.likelyField++];
    return open.slot.type->FindField(name);
  }

  // True within the value of an unknown member.
  bool Ignoring() const { return ignoredDepth_ > 0 || (!open_.empty() && !open_.back().isArray && !next_.type); }

  // The place of the value that begins now. It has no type if the enclosing array takes no such element.
  Slot Take() {
    Slot slot = next_;
    if (!open_.empty() && open_.back().isArray) {
      if (!open_.back().slot.Is(ValueKind::List)) return {};
      slot = AddElement(open_.back().slot);
    }
    return slot.Is(ValueKind::Nullable) ? AddElement(slot) : slot;
  }

  static Slot AddElement(Slot holder) { return {holder.type->element, holder.type->add(holder.value)}; }

  // A script cannot tell an empty list from an empty record, so either bracket opens both, and only content of the
  // wrong form fails.
  bool Begin(bool isArray) {
    if (Ignoring()) {
      ++ignoredDepth_;
      return true;
    }
    Slot slot = Take();
    if (slot.Is(ValueKind::Encoded)) slot = {&TypeOf<Bytes>(), &static_cast<Payload*>(slot.value)->emplace<Bytes>()};
    if (!slot.Is(ValueKind::Record) && !slot.Is(ValueKind::List) && !slot.Is(ValueKind::ByteArray)) return false;
    if (!open_.empty()) slot.type->reset(slot.value);
    open_.push_back({slot, isArray});
    return true;
  }

  bool End() {
    if (ignoredDepth_ > 0) {
      --ignoredDepth_;
    } else {
      open_.pop_back();
    }
    return true;
  }

  std::vector<Open> open_;
  Slot next_;  // Outside arrays, where the next value goes. It has no type after an unknown key.
  size_t ignoredDepth_ = 0;
  std::string_view memberName_;
};

}  // namespace

void DeserializeValue(const ValueType& type, std::string_view text, void* value) {
  rapidjson::MemoryStream bytes(text.data(), text.size());
  rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> stream(bytes);  // Skips a byte order mark.
  Filler filler({&type, value});
  const rapidjson::ParseResult result = rapidjson::Reader().Parse<kParseFlags>(stream, filler);
  if (result.Code() == rapidjson::kParseErrorTermination) {
    throw DataError(Format("JSON value of the wrong type or range at offset {0}, last member \"{1}\"", result.Offset(),
                           filler.MemberName()));
  }
  if (result.IsError()) {
    throw DataError(
        Format("Invalid JSON at offset {0}: {1}", result.Offset(), rapidjson::GetParseError_En(result.Code())));
  }
  // The parser takes a zero byte for the end of the text.
  if (stream.Tell() != text.size()) throw DataError(Format("Invalid JSON at offset {0}: zero byte", stream.Tell()));
}

}  // namespace Brask::JsonSerialize
