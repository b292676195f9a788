// Small tables of every shape and column layout, outside the catalogue.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "config/table/keyed_table.h"
#include "config/table/list_table.h"

namespace Brask {

// Every form that a row's list can take.
struct ExampleDesc {
  struct Band {
    std::array<int64_t, 2> wave{};
    int32_t rate = 0;

    BRASK_COLUMNS(wave, rate)
  };

  struct Effect {
    int32_t type = 0;
    int32_t param = 0;

    BRASK_COLUMNS(type, param)
  };

  int32_t id = 0;
  std::string name;
  uint32_t mask = 0;
  std::array<std::string, 1> note{};
  std::array<int32_t, 2> x{};
  std::array<int32_t, 2> y{};
  std::array<Band, 2> band{};
  std::array<int32_t, 3> growth{};
  std::array<int32_t, 2> cost_type{};
  std::array<int32_t, 2> cost_num{};
  std::array<Effect, 2> effect{};

  BRASK_ROW(ExampleDesc, id, name, mask, note, Interleaved(x, y), Titled("Band", band), FirstSlots(2, growth),
            FirstSlots(1, Interleaved(cost_type, cost_num)), Without({"Effect_1_param"}, Titled("Effect", effect)))
};

using ExampleDescMgr = KeyedTable<ExampleDesc, &ExampleDesc::id>;

// A row that serves as any shape of table.
struct Plain {
  int32_t a = 0;
  int32_t b = 0;
  int32_t c = 0;
  int32_t value = 0;

  BRASK_ROW(Plain, a, b, c, value)
};

using OneKey = KeyedTable<Plain, &Plain::a>;
using TwoKeys = KeyedTable<Plain, &Plain::a, &Plain::b>;
using ThreeKeys = KeyedTable<Plain, &Plain::a, &Plain::b, &Plain::c>;
using PlainList = ListTable<Plain>;
using GroupedList = GroupedListTable<Plain, &Plain::a>;

}  // namespace Brask
