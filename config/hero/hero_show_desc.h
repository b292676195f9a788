// How a hero looks, and what its skins add.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "config/table/keyed_table.h"

namespace Brask {

// Display data by the description id of a hero or monster.
struct HeroShowDesc {
  int32_t id = 0;
  int32_t Gallery = 0;
  int32_t logicHeight = 0;  // The creature's model height.

  BRASK_ROW(HeroShowDesc, id, Gallery, logicHeight)
};

using HeroShowDescMgr = KeyedTable<HeroShowDesc, &HeroShowDesc::id>;

// A hero's skin.
struct HeroSkinDesc {
  struct GetItem {
    int32_t Type = 0;
    int32_t Id = 0;
    int32_t Value = 0;

    BRASK_COLUMNS(Type, Id, Value)
  };

  int32_t id = 0;
  std::string name;
  int32_t heroDescId = 0;
  int32_t heroSkinPropId = 0;  // A HeroSkinPropDesc id.
  std::array<GetItem, 1> getItem{};

  BRASK_ROW(HeroSkinDesc, id, name, heroDescId, heroSkinPropId, getItem)
};

using HeroSkinDescMgr = KeyedTable<HeroSkinDesc, &HeroSkinDesc::id>;

// The bonuses of a skin.
struct HeroSkinPropDesc {
  struct Prop {
    int32_t Type = 0;
    int32_t Value = 0;

    BRASK_COLUMNS(Type, Value)
  };

  int32_t id = 0;
  int32_t fightPower = 0;      // Added to ExtraPower when above 0.
  std::array<Prop, 3> prop{};  // Ends at the first Type below 1 or Value of 0.

  BRASK_ROW(HeroSkinPropDesc, id, fightPower, Titled("Prop", prop))
};

using HeroSkinPropDescMgr = KeyedTable<HeroSkinPropDesc, &HeroSkinPropDesc::id>;

}  // namespace Brask
