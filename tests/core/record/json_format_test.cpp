/*
 * Checks the JSON form of records: the exact text written, what is tolerated when reading and what
 * raises a DataError. Reading starts from a default-constructed record and overwrites the members
 * it finds, which is why several tests look at defaults that must stay or go. The sample records
 * supply a member of each kind the format handles.
 */
#include "core/record/json_format.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/base/error.h"
#include "tests/core/record/sample_records.h"

namespace Brask {
namespace {

using namespace SampleRecords;
using JsonSerialize::Deserialize;
using JsonSerialize::Serialize;
using testing::ElementsAre;

TEST(JsonFormatTest, EveryKindOfMemberIsExactBothWays) {
  // Several integers sit at the limits of their types, and 9007199254740993 is 2^53 + 1, which
  // would change if it passed through a double. Enum values are written as numbers, so -3 stands
  // for Unseen.
  const std::string json =
      R"({"flag":true,"i16":-32768,"u16":65535,"i32":-2147483648,"u32":4294967295,"i64":-9223372036854775808,)"
      R"("u64":18446744073709551615,"f32":0.25,"f64":-2.5,"colour":-3,"text":"英雄\"\n","bytes":[0,255],)"
      R"("item":{"id":1,"name":"","counts":[-1,300]},"absent":null,)"
      R"("items":[{"id":2,"name":"b","counts":[3]},{"id":0,"name":null,"counts":[4]}],)"
      R"("texts":["","x"],"numbers":[9007199254740993,-1],"colours":[1,-3]})";
  Everything record = Extremes();
  // 0.25 is exact in binary and short in decimal, so the expected text does not depend on how 0.1f
  // would be printed.
  record.f32 = 0.25f;

  EXPECT_EQ(Serialize(record), json);
  EXPECT_TRUE(Deserialize<Everything>(json) == record);
}

TEST(JsonFormatTest, UnknownMembersAreIgnoredAndMissingOrNullOnesStayAsConstructed) {
  // Names match by case, so "Size" leaves size at 7. A null keeps the default of slots, but a null
  // element of shared is dropped from the list.
  const auto bag = Deserialize<Bag>(R"({"open":true, "x":{"size":1,"y":[{"size":2},null]}, "Size":3, "slots":null,
                                        "top":{"z":[], "id":4}, "shared":[null,{"id":5}]})");

  EXPECT_TRUE(bag.open);
  EXPECT_EQ(bag.size, 7);
  EXPECT_THAT(bag.slots, ElementsAre(1, 2));
  EXPECT_EQ(bag.top, Item{4});
  ASSERT_EQ(bag.shared.size(), 1u);
  EXPECT_EQ(*bag.shared[0], Item{5});
}

TEST(JsonFormatTest, TakesWhatScriptsAndEditorsWrite) {
  // A leading byte order mark is skipped, an empty [] and {} can stand in for each other, and 3.0
  // and 1e3 pass as integers because their values are whole.
  const auto bag = Deserialize<Bag>(
      "\xEF\xBB\xBF"
      R"({"top":[], "slots":{}, "size":3.0, "serial":1e3})");

  EXPECT_THAT(bag.slots, ElementsAre());
  EXPECT_EQ(bag.size, 3);
  EXPECT_EQ(bag.serial, 1000u);
}

TEST(JsonFormatTest, MalformedTextAndUnsuitableValuesAreRefused) {
  using namespace std::string_view_literals;
  // The sv suffix keeps the full length, so the text with a zero byte inside reaches the parser
  // whole. Some cases are near misses of accepted input: [{}] is refused for a record although []
  // is taken, and 1e18 is refused although it would fit in an int64_t.
  for (const std::string_view json : {""sv,
                                      "null"sv,
                                      "5"sv,
                                      "[1]"sv,
                                      "{"sv,
                                      "{} x"sv,
                                      "{}\0x"sv,
                                      R"({"i32":"1"})"sv,
                                      R"({"i32":1.5})"sv,
                                      R"({"i32":2147483648})"sv,
                                      R"({"u32":-1})"sv,
                                      R"({"i64":1e18})"sv,
                                      R"({"i32":NaN})"sv,
                                      R"({"i32":{}})"sv,
                                      R"({"i32":true})"sv,
                                      R"({"flag":1})"sv,
                                      R"({"text":1})"sv,
                                      R"({"bytes":[256]})"sv,
                                      R"({"bytes":[null]})"sv,
                                      R"({"bytes":"AA=="})"sv,
                                      R"({"item":[{}]})"sv,
                                      R"({"items":{"id":1}})"sv,
                                      R"({"numbers":[[1]]})"sv}) {
    EXPECT_THROW(Deserialize<Everything>(json), DataError) << json;
  }
  EXPECT_THAT([] { Deserialize<Bag>(R"({"top":{"id":"x"}})"); },
              testing::ThrowsMessage<DataError>(testing::HasSubstr("\"id\"")));
}

TEST(JsonFormatTest, DeepNestingDoesNotOverflowTheStack) {
  // At 300,000 levels, a call for each bracket would exhaust the stack, so an unknown value has to
  // be skipped without recursion. The same depth must end in a DataError when it is left unclosed
  // or stands in a known member.
  const std::string open(300'000, '[');
  const std::string close(300'000, ']');

  EXPECT_EQ(Deserialize<Item>(R"({"unknown":)" + open + close + R"(,"id":1})").id, 1);
  EXPECT_THROW(Deserialize<Item>(R"({"unknown":)" + open), DataError);
  EXPECT_THROW(Deserialize<Item>(R"({"counts":)" + open + close + "}"), DataError);
}

}  // namespace
}  // namespace Brask
