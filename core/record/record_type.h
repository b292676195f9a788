// Run-time descriptions of records and their members, built from field lists. Whatever walks a record (the wire and
// JSON forms, table binding, script access) is plain code over a `ValueType` and an untyped address.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/base/checked.h"
#include "core/record/payload.h"

namespace Brask {

// An enumeration has the kind of its underlying integer.
enum class ValueKind : uint8_t {
  Bool,
  Int16,
  UInt16,
  Int32,
  UInt32,
  Int64,
  UInt64,
  Float,
  Double,
  Text,       // std::string
  ByteArray,  // Bytes
  Encoded,    // Payload
  Record,     // A struct with BRASK_FIELDS.
  List,       // std::vector
  Nullable,   // std::optional or Shared
};

constexpr bool IsIntegral(ValueKind kind) { return kind <= ValueKind::UInt64; }
constexpr bool IsNumber(ValueKind kind) { return kind <= ValueKind::Double; }

struct ValueType;

// One member of a record.
struct Field {
  std::string_view name;
  const ValueType* type = nullptr;
  size_t offset = 0;

  void* In(void* record) const { return static_cast<std::byte*>(record) + offset; }
  const void* In(const void* record) const { return static_cast<const std::byte*>(record) + offset; }
};

// The values that a list or a nullable holds, side by side in memory. A nullable holds none or one.
struct Elements {
  std::byte* first = nullptr;
  size_t count = 0;
  size_t stride = 0;

  void* operator[](size_t index) const { return first + index * stride; }
};

// What generic code needs to know of one C++ type.
struct ValueType {
  ValueKind kind = ValueKind::Record;
  void (*reset)(void* value) = nullptr;  // Makes the value as newly constructed: zero, empty or absent.

  // Records only.
  std::vector<Field> fields{};

  // Lists and nullables only. `add` appends a new element to a list, or puts one into a nullable, and returns it.
  const ValueType* element = nullptr;
  Elements (*elements)(const void* holder) = nullptr;
  void* (*add)(void* holder) = nullptr;

  const Field* FindField(std::string_view name) const;
};

inline constexpr size_t kMaxRecordFields = 512;

// The description of T, built on first use by any thread. A record cannot contain its own type.
template <class T>
const ValueType& TypeOf();

namespace RecordDetail {

struct FieldPlace {
  const ValueType& (*type)();
  const void* address;
};

std::vector<Field> MakeFields(std::string_view names, const void* record, std::initializer_list<FieldPlace> places);

struct FieldCollector {
  const void* record;

  template <class... Members>
  std::vector<Field> operator()(const char* names, const Members&... members) const {
    static_assert(sizeof...(Members) <= kMaxRecordFields);
    return MakeFields(names, record, {FieldPlace{&TypeOf<Members>, &members}...});
  }
};

template <class T>
void Reset(void* value) {
  *static_cast<T*>(value) = T();
}

template <class T>
Elements ElementsAt(const T* first, size_t count) {
  return {reinterpret_cast<std::byte*>(const_cast<T*>(first)), count, sizeof(T)};
}

template <class T>
struct Holder;

template <class T>
struct Holder<std::vector<T>> {
  static_assert(!std::is_same_v<T, bool>, "std::vector<bool> has no addressable elements");
  using Element = T;
  static constexpr ValueKind kKind = ValueKind::List;

  static Elements Get(const void* holder) {
    const auto& list = *static_cast<const std::vector<T>*>(holder);
    return ElementsAt(list.data(), list.size());
  }
  static void* Add(void* holder) { return &static_cast<std::vector<T>*>(holder)->emplace_back(); }
};

template <class T>
struct Holder<std::optional<T>> {
  using Element = T;
  static constexpr ValueKind kKind = ValueKind::Nullable;

  static Elements Get(const void* holder) {
    const auto& value = *static_cast<const std::optional<T>*>(holder);
    return value ? ElementsAt(&*value, 1) : Elements{};
  }
  static void* Add(void* holder) { return &static_cast<std::optional<T>*>(holder)->emplace(); }
};

template <class T>
struct Holder<Shared<T>> {
  using Element = T;
  static constexpr ValueKind kKind = ValueKind::Nullable;

  static Elements Get(const void* holder) {
    const auto& value = *static_cast<const Shared<T>*>(holder);
    return value ? ElementsAt(&*value, 1) : Elements{};
  }
  static void* Add(void* holder) { return &*(*static_cast<Shared<T>*>(holder) = MakeShared<T>()); }
};

template <class T>
constexpr std::optional<ValueKind> LeafKind() {
  if constexpr (std::is_enum_v<T>) return LeafKind<std::underlying_type_t<T>>();
  if (std::is_same_v<T, bool>) return ValueKind::Bool;
  if (std::is_same_v<T, int16_t>) return ValueKind::Int16;
  if (std::is_same_v<T, uint16_t>) return ValueKind::UInt16;
  if (std::is_same_v<T, int32_t>) return ValueKind::Int32;
  if (std::is_same_v<T, uint32_t>) return ValueKind::UInt32;
  if (std::is_same_v<T, int64_t>) return ValueKind::Int64;
  if (std::is_same_v<T, uint64_t>) return ValueKind::UInt64;
  if (std::is_same_v<T, float>) return ValueKind::Float;
  if (std::is_same_v<T, double>) return ValueKind::Double;
  if (std::is_same_v<T, std::string>) return ValueKind::Text;
  if (std::is_same_v<T, Bytes>) return ValueKind::ByteArray;
  if (std::is_same_v<T, Payload>) return ValueKind::Encoded;
  return std::nullopt;
}

template <class T>
ValueType Describe() {
  if constexpr (LeafKind<T>().has_value()) {
    return {.kind = *LeafKind<T>(), .reset = &Reset<T>};
  } else if constexpr (requires { Holder<T>::kKind; }) {
    return {.kind = Holder<T>::kKind,
            .reset = &Reset<T>,
            .element = &TypeOf<typename Holder<T>::Element>(),
            .elements = &Holder<T>::Get,
            .add = &Holder<T>::Add};
  } else {
    T sample{};
    return {.kind = ValueKind::Record, .reset = &Reset<T>, .fields = sample.VisitFields(FieldCollector{&sample})};
  }
}

}  // namespace RecordDetail

// A struct with a field list.
template <class T>
concept RecordStruct = requires(T& record, RecordDetail::FieldCollector collector) {
  record.VisitFields(collector);
};

template <class T>
const ValueType& TypeOf() {
  // Never destroyed: a worker thread may still be serialising while the process exits.
  static const ValueType& type = *new ValueType(RecordDetail::Describe<T>());
  return type;
}

}  // namespace Brask
