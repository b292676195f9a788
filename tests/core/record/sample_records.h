// Records that between them have a member of every kind.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/base/checked.h"
#include "core/record/fields.h"
#include "core/record/named_enum.h"
#include "core/record/payload.h"

namespace Brask::SampleRecords {

BRASK_ENUM(Colour, None = 0, Red = 1, Unseen = -3);

// An absent name and an empty one are different values, and the formats must keep them apart.
struct Item {
  int32_t id = 0;
  std::optional<std::string> name{};
  std::vector<int32_t> counts{};

  bool operator==(const Item&) const = default;
  // The order sets the field numbers in the binary format: id is 1, name 2 and counts 3. Moving a
  // member changes the bytes the tests expect.
  BRASK_FIELDS(id, name, counts)
};

// The defaults of size and slots are not zero or empty, so a test can tell a member that was left
// alone from one that was cleared.
struct Bag {
  Item top{};
  int32_t size = 7;
  std::vector<int32_t> slots{1, 2};
  std::vector<Shared<Item>> shared{};
  uint32_t serial = 0;
  bool open = false;

  BRASK_FIELDS(top, size, slots, shared, serial, open)
};

struct Everything {
  bool flag = false;
  int16_t i16 = 0;
  uint16_t u16 = 0;
  int32_t i32 = 0;
  uint32_t u32 = 0;
  int64_t i64 = 0;
  uint64_t u64 = 0;
  float f32 = 0;
  double f64 = 0;
  Colour colour = Colour::None;
  std::string text{};
  Bytes bytes{};
  Item item{};
  // Extremes() leaves this unset, which covers a record that is not there.
  std::optional<Item> absent{};
  std::vector<Item> items{};
  std::vector<std::string> texts{};  // From here on a key takes two bytes.
  std::vector<int64_t> numbers{};
  std::vector<Colour> colours{};

  bool operator==(const Everything&) const = default;
  BRASK_FIELDS(flag, i16, u16, i32, u32, i64, u64, f32, f64, colour, text, bytes, item, absent, items, texts, numbers,
               colours)
};

// Uses limits and awkward values: 2^53 + 1, which a double cannot hold, a negative enum value,
// text beyond ASCII with a quote and a newline, and a zero byte. Tests that change a member do so
// on their own copy.
inline Everything Extremes() {
  return {.flag = true,
          .i16 = -32768,
          .u16 = 65535,
          .i32 = std::numeric_limits<int32_t>::min(),
          .u32 = std::numeric_limits<uint32_t>::max(),
          .i64 = std::numeric_limits<int64_t>::min(),
          .u64 = std::numeric_limits<uint64_t>::max(),
          .f32 = 0.1f,
          .f64 = -2.5,
          .colour = Colour::Unseen,
          .text = "英雄\"\n",
          .bytes = {0, 255},
          .item = {1, "", {-1, 300}},
          .items = {{2, "b", {3}}, {0, std::nullopt, {4}}},
          .texts = {"", "x"},
          .numbers = {9007199254740993, -1},
          .colours = {Colour::Red, Colour::Unseen}};
}

}  // namespace Brask::SampleRecords
