// The scripts and the server read and write records with libprotobuf, so the two must understand each other.
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/text_format.h>
#include <gtest/gtest.h>

#include "core/base/format.h"
#include "core/record/wire_format.h"
#include "tests/core/record/sample_records.h"

namespace Brask {
namespace {

namespace pb = google::protobuf;
using namespace SampleRecords;

// Mirrors the sample records by hand: each number is the member's place in its BRASK_FIELDS list,
// so a change there needs the same change here. Without the packed option, numbers arrives from
// libprotobuf with a key before each element, while counts and colours arrive as one block, so the
// reader meets both forms.
constexpr char kSchema[] = R"(
  name: "sample.proto"
  enum_type {
    name: "Colour"
    value { name: "None" number: 0 } value { name: "Red" number: 1 } value { name: "Unseen" number: -3 }
  }
  message_type {
    name: "Item"
    field { number: 1 name: "id" type: TYPE_INT32 }
    field { number: 2 name: "name" type: TYPE_STRING }
    field { number: 3 name: "counts" type: TYPE_INT32 label: LABEL_REPEATED options { packed: true } }
  }
  message_type {
    name: "Everything"
    field { number: 1 name: "flag" type: TYPE_BOOL }
    field { number: 2 name: "i16" type: TYPE_INT32 }
    field { number: 3 name: "u16" type: TYPE_UINT32 }
    field { number: 4 name: "i32" type: TYPE_INT32 }
    field { number: 5 name: "u32" type: TYPE_UINT32 }
    field { number: 6 name: "i64" type: TYPE_INT64 }
    field { number: 7 name: "u64" type: TYPE_UINT64 }
    field { number: 8 name: "f32" type: TYPE_FLOAT }
    field { number: 9 name: "f64" type: TYPE_DOUBLE }
    field { number: 10 name: "colour" type_name: "Colour" }
    field { number: 11 name: "text" type: TYPE_STRING }
    field { number: 12 name: "bytes" type: TYPE_BYTES }
    field { number: 13 name: "item" type_name: "Item" }
    field { number: 14 name: "absent" type_name: "Item" }
    field { number: 15 name: "items" type_name: "Item" label: LABEL_REPEATED }
    field { number: 16 name: "texts" type: TYPE_STRING label: LABEL_REPEATED }
    field { number: 17 name: "numbers" type: TYPE_INT64 label: LABEL_REPEATED }
    field { number: 18 name: "colours" type_name: "Colour" label: LABEL_REPEATED options { packed: true } }
  })";

// The same values as Extremes(), in protobuf text format. The raw literal leaves escapes such as
// \000 and \377 to the protobuf parser. The second of the items has no name at all, which differs
// from the empty name in item.
constexpr char kExtremes[] = R"(
  flag: true i16: -32768 u16: 65535 i32: -2147483648 u32: 4294967295 i64: -9223372036854775808
  u64: 18446744073709551615 f32: 0.1 f64: -2.5 colour: Unseen text: "英雄\"\n" bytes: "\000\377"
  item { id: 1 name: "" counts: [-1, 300] } items { id: 2 name: "b" counts: 3 } items { id: 0 counts: 4 }
  texts: ["", "x"] numbers: [9007199254740993, -1] colours: [Red, Unseen])";

class ProtobufPeerTest : public testing::Test {
 protected:
  void SetUp() override {
    pb::FileDescriptorProto file;
    // A fatal failure here keeps the test body from running, so no test looks up a type in a pool
    // that failed to build.
    ASSERT_TRUE(pb::TextFormat::ParseFromString(kSchema, &file));
    ASSERT_NE(pool_.BuildFile(file), nullptr);
  }

  // Takes one value as a record and as text, and checks each direction separately: our bytes read
  // by libprotobuf, then its bytes read by us. The two encodings are not compared, since they may
  // validly differ.
  void ExpectBothWays(const Everything& record, const std::string& asText) {
    const auto expected = NewMessage();
    ASSERT_TRUE(pb::TextFormat::ParseFromString(asText, expected.get()));

    const Bytes ours = BinSerialize::Serialize(record);
    const auto received = NewMessage();
    ASSERT_TRUE(received->ParseFromArray(ours.data(), static_cast<int>(ours.size())));
    // DebugString also prints fields the schema does not know, so a stray or misnumbered field
    // shows up as a difference.
    EXPECT_EQ(received->DebugString(), expected->DebugString());

    const std::string theirs = expected->SerializeAsString();
    EXPECT_TRUE(BinSerialize::Deserialize<Everything>(Bytes(theirs.begin(), theirs.end())) == record);
  }

 private:
  // New() hands over ownership, and the message depends on the factory and the pool, so it must be
  // gone before the fixture is. The callers keep it in local variables.
  std::unique_ptr<pb::Message> NewMessage() {
    return std::unique_ptr<pb::Message>(factory_.GetPrototype(pool_.FindMessageTypeByName("Everything"))->New());
  }

  // Declared before the factory so that it is destroyed after it; the factory's message types
  // refer to descriptors in this pool.
  pb::DescriptorPool pool_;
  pb::DynamicMessageFactory factory_;
};

TEST_F(ProtobufPeerTest, EveryKindOfMemberCrossesBothWays) { ExpectBothWays(Extremes(), kExtremes); }

// The sizes straddle each width of a length prefix, and the point where the writer outgrows its first buffer.
TEST_F(ProtobufPeerTest, LongNestedRecordsCrossBothWays) {
  for (const size_t boundary : {128u, 4096u - 160u, 16384u}) {
    // Starting 40 below the boundary lets the whole item cross it too, not just the name. With 112
    // letters the item takes 2 bytes for id, 114 for name and 12 for counts, which makes 128, the
    // first length that needs a two-byte prefix.
    for (size_t size = boundary - 40; size <= boundary + 10; ++size) {
      const std::string name(size, 'n');
      Everything record = Extremes();
      record.items.push_back({7, name, {-1}});
      ExpectBothWays(record, kExtremes + Format(R"( items {{ id: 7 name: "{0}" counts: -1 }})", name));
    }
  }
}

}  // namespace
}  // namespace Brask
