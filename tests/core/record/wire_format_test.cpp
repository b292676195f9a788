/*
 * Fixes the binary record format byte by byte: what is written, how members are collected when
 * read, and which message each kind of damage raises. A key is the field number times eight plus a
 * wire type, so 08 is field 1 as a varint and 0A is field 1 with a length. The expected bytes
 * depend on the member order in the sample records. A last test corrupts a full record at random.
 */
#include "core/record/wire_format.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "tests/core/record/sample_records.h"

namespace Brask {
namespace {

using namespace SampleRecords;
using BinSerialize::Deserialize;
using BinSerialize::Serialize;
using testing::ElementsAre;

// Spaces only separate bytes, so a test can group them by member, and a single digit is a byte
// too. Reading stops quietly at the first token that is not hexadecimal.
Bytes Hex(const std::string& text) {
  Bytes bytes;
  std::istringstream in(text);
  for (unsigned byte = 0; in >> std::hex >> byte;) bytes.push_back(static_cast<uint8_t>(byte));
  return bytes;
}

TEST(WireFormatTest, ZerosAndEmptyValuesAreWrittenButAbsentOnesAreNot) {
  // 150 is split into groups of seven bits, lowest first: 22 with the continuation bit is 96, then
  // 01 adds 128.
  EXPECT_EQ(Serialize(Item{150, "", {}}), Hex("08 96 01 12 00 1A 00"));
  EXPECT_EQ(Serialize(Item{}), Hex("08 00 1A 00"));
  // A negative number is widened to 64 bits first, so even a 32-bit -1 takes ten bytes.
  EXPECT_EQ(Serialize(Item{-1}), Hex("08 FF FF FF FF FF FF FF FF FF 01 1A 00"));
  // The null element leaves no trace, so shared is written once, under key 22.
  EXPECT_EQ(Serialize(Bag{.shared = {nullptr, MakeShared<Item>(Item{5})}, .open = true}),
            Hex("0A 04 08 00 1A 00  10 07  1A 02 01 02  22 04 08 05 1A 00  28 00  30 01"));
}

TEST(WireFormatTest, MissingMembersStayAsConstructed) {
  const auto bag = Deserialize<Bag>(Hex("22 02 08 05"));

  EXPECT_EQ(bag.size, 7);
  EXPECT_THAT(bag.slots, ElementsAre(1, 2));
  ASSERT_EQ(bag.shared.size(), 1u);
  EXPECT_EQ(*bag.shared[0], Item{5});
}

TEST(WireFormatTest, AListReplacesItsDefaultAndCollectsPackedAndSingleElements) {
  // Key 1A brings a packed block and 18 a single element, and size comes in between. The first
  // piece drops the default 1, 2, while the later ones append.
  EXPECT_THAT(Deserialize<Bag>(Hex("1A 02 05 06  10 00  18 07  1A 01 08")).slots, ElementsAre(5, 6, 7, 8));
  EXPECT_THAT(Deserialize<Bag>(Hex("1A 00")).slots, ElementsAre());
}

TEST(WireFormatTest, ARepeatedRecordReplacesTheEarlierOne) {
  // The second record starts afresh, so the id and counts of the first are lost; libprotobuf would
  // merge the two.
  EXPECT_EQ(Deserialize<Bag>(Hex("0A 05 08 01 1A 01 09  0A 03 12 01 61")).top, (Item{0, "a"}));
}

TEST(WireFormatTest, FieldZeroEndsTheTopRecordAndIsSkippedInANestedOne) {
  // Reading stops at key 00, so neither the second id nor the cut-off FF after it matters.
  EXPECT_EQ(Deserialize<Item>(Hex("08 01 00 08 02 FF")).id, 1);
  // Inside top, keys 00, 01, 02 and 05 carry field number 0 with four wire types: a varint, eight
  // bytes, a length with two bytes, and four bytes. Each must be skipped by its exact size for 08
  // 09 to be found.
  const auto bag = Deserialize<Bag>(Hex("0A 17  00 81 01  01 1 2 3 4 5 6 7 8  02 02 FF FF  05 1 2 3 4  08 09"));
  EXPECT_EQ(bag.top.id, 9);
}

TEST(WireFormatTest, DamageIsNamed) {
  // In "Expected 3 got 2" the first number is what is still missing: a name of 5 bytes had only 2
  // left. A0 06 decodes to 800, which is field 100. In the 32-bit case, the fifth byte 10 would
  // set bit 32.
  const std::pair<const char*, const char*> cases[] = {
      {"38 00", "something went wrong in the stream,Invalid tag: 7"},
      {"0A 03 A0 06 00", "something went wrong in the stream,Invalid tag: 100"},
      {"10", "Stream ended too early"},
      {"10 80", "Stream ended too early"},
      {"30", "Stream ended too early"},
      {"0A 04 08 01", "Stream ended too early"},  // Cut exactly between two members.
      {"1A FF FF FF FF 0F 01", "Stream ended too early"},
      {"0A 03 01 00 00", "Stream ended too early"},
      {"0A 04 12 05 61 62", "Expected 3 got 2"},
      {"0A 06 12 FF FF FF FF 0F", "Expected 4294967295 got 0"},
      {"0A 02 08 81 01", "Read past max limit"},
      {"1A 01 81 01", "Read past max limit list"},
      {"30 02", "Invalid boolean value"},
      {"28 80 80 80 80 10", "Got larger VarInt than 32bit unsigned"},
      {"80 80 80 80 80 01", "Got larger VarInt than 32bit unsigned"},  // A key is a 32-bit value too.
      {"10 FF FF FF FF FF FF FF FF FF 02", "Got larger VarInt than 64 bit unsigned"},
      {"0A 0C 00 80 80 80 80 80 80 80 80 80 80 00", "VarInt too long, more than 10 bytes"},
      {"0A 01 03", "Unknown wire type: 3"},
  };
  for (const auto& [hex, message] : cases) {
    const Bytes bytes = Hex(hex);
    EXPECT_THAT([&] { Deserialize<Bag>(bytes); }, testing::ThrowsMessage<DataError>(testing::StrEq(message))) << hex;
  }
}

// Whatever is accepted must survive being written and read again; the sanitizers watch the rest.
TEST(WireFormatTest, CutAndCorruptedBytesAreReadOrRefused) {
  const Bytes whole = Serialize(Extremes());
  std::mt19937 random(1);
  int refused = 0;
  for (int round = 0; round < 3000; ++round) {
    // Keeps at least one byte, so the remainder below never divides by zero. The fixed seed makes
    // a failing round repeatable.
    Bytes bytes(whole.begin(), whole.begin() + 1 + static_cast<ptrdiff_t>(random() % whole.size()));
    const size_t place = random() % bytes.size();
    bytes[place] = static_cast<uint8_t>(random());
    Bytes again;
    try {
      again = Serialize(Deserialize<Everything>(bytes));
    } catch (const DataError&) {
      ++refused;
      continue;
    }
    // This second reading is outside the try block, so refusing our own output fails the test.
    // Bytes are compared rather than records because a float corrupted into a NaN would not equal
    // itself.
    ASSERT_EQ(Serialize(Deserialize<Everything>(again)), again);
  }
  EXPECT_GT(refused, 0);
  EXPECT_LT(refused, 3000);
}

}  // namespace
}  // namespace Brask
