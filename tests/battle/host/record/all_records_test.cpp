// Checks that hold for every record of the battle.
#include <gtest/gtest.h>

#include <typeinfo>

#include "core/record/json_format.h"
#include "core/record/raw_value.h"
#include "core/record/wire_format.h"
#include "tests/battle/host/record/all_records.h"

namespace Brask {
namespace {

// Gives every number and text below `value` a value of its own, and every list two elements.
void Fill(const ValueType& type, void* value, int32_t& serial) {
  ++serial;
  switch (type.kind) {
    case ValueKind::Bool: return StoreRaw(value, true);
    case ValueKind::Int32:
    case ValueKind::UInt32: return StoreRaw(value, -serial);
    case ValueKind::Int64:
    case ValueKind::UInt64: return StoreRaw(value, -(int64_t{serial} << 40));
    case ValueKind::Text: *static_cast<std::string*>(value) = std::to_string(serial); return;
    case ValueKind::List: Fill(*type.element, type.add(value), serial); [[fallthrough]];
    case ValueKind::Nullable: return Fill(*type.element, type.add(value), serial);
    case ValueKind::Record:
      for (const Field& field : type.fields) Fill(*field.type, field.In(value), serial);
      return;
    default: FAIL() << "The battle's records have no member of this kind";
  }
}

void ExpectSurvivesBothForms(const ValueType& type, void* original, void* fromBytes, void* fromJson) {
  int32_t serial = 0;
  Fill(type, original, serial);
  const Bytes bytes = BinSerialize::SerializeClass(type, original);
  const std::string json = JsonSerialize::SerializeValue(type, original);

  BinSerialize::DeserializeClass(type, bytes, fromBytes);
  JsonSerialize::DeserializeValue(type, json, fromJson);

  EXPECT_EQ(JsonSerialize::SerializeValue(type, fromBytes), json);
  EXPECT_EQ(BinSerialize::SerializeClass(type, fromJson), bytes);
}

struct AnyValue {
  template <class T>
  operator T() const {
    return T{};
  }
};

// The number of data members, found without the field list: the most values that initialise the aggregate.
template <class Record, class... Values>
constexpr size_t CountMembers() {
  if constexpr (requires { Record{Values{}..., AnyValue{}}; }) {
    return CountMembers<Record, Values..., AnyValue>();
  } else {
    return sizeof...(Values);
  }
}

// A member that is left out of the list, or moved within it, shifts the wire tags of those after it.
void ExpectListsMembersInOrder(const ValueType& type, size_t memberCount) {
  EXPECT_EQ(type.fields.size(), memberCount);
  for (size_t i = 1; i < type.fields.size(); ++i) {
    EXPECT_LT(type.fields[i - 1].offset, type.fields[i].offset) << type.fields[i].name;
  }
}

template <class Record>
void Check() {
  SCOPED_TRACE(typeid(Record).name());
  Record original, fromBytes, fromJson;
  ExpectListsMembersInOrder(TypeOf<Record>(), CountMembers<Record>());
  ExpectSurvivesBothForms(TypeOf<Record>(), &original, &fromBytes, &fromJson);
}

TEST(AllRecordsTest, EachListsItsMembersInOrderAndSurvivesBothForms) {
#define BRASK_CHECK(Record) Check<Record>();
  BRASK_BATTLE_RECORDS(BRASK_CHECK)
#undef BRASK_CHECK
}

}  // namespace
}  // namespace Brask
