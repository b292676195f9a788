// Equipment drops.
#pragma once

#include <array>
#include <cstdint>

#include "config/table/keyed_table.h"

namespace Brask {

// The suits and positions of an equipment drop.
struct EquipmentDropDesc {
  struct EquipmentSuit {
    int32_t suitId = 0;
    int32_t count = 0;

    BRASK_COLUMNS(suitId, count)
  };

  // UnUsefulUpDown is an alias of this struct, so a change to its fields changes both lists.
  struct UsefulUpDown {
    int32_t pos = 0;
    int32_t count = 0;

    BRASK_COLUMNS(pos, count)
  };

  using UnUsefulUpDown = UsefulUpDown;

  struct EquipmentPos {
    int32_t Pos = 0;
    int32_t Count = 0;
    int32_t descId = 0;

    BRASK_COLUMNS(Pos, Count, descId)
  };

  int32_t dropId = 0;
  // The second key, which lets one drop have several rows. It is separate from the suitId inside
  // equipmentSuit, where a single row names up to nine suits.
  int32_t suitId = 0;
  int32_t effective = 0;
  std::array<EquipmentSuit, 9> equipmentSuit{};
  std::array<UsefulUpDown, 2> usefulUpDown{};
  std::array<UnUsefulUpDown, 2> unUsefulUpDown{};
  std::array<EquipmentPos, 6> equipmentPos{};

  // The titles given to Titled are string literals, so renaming the field leaves them as they are.
  BRASK_ROW(EquipmentDropDesc, dropId, suitId, effective, equipmentSuit, Titled("UsefulUpDown", usefulUpDown),
            Titled("UnUsefulUpDown", unUsefulUpDown), equipmentPos)
};

using EquipmentDropDescMgr = KeyedTable<EquipmentDropDesc, &EquipmentDropDesc::dropId, &EquipmentDropDesc::suitId>;

// An entry of an item drop.
struct EquipmentItemDropDesc {
  int32_t Id = 0;
  int32_t index = 0;
  int32_t isLib = 0;
  std::array<int32_t, 16> libs{};
  int32_t dropType = 0;
  // A plain column here, while in EquipmentDropDesc the field of this name is the first key. These
  // rows are found by Id and index.
  int32_t dropId = 0;
  int32_t dropCount = 0;
  int32_t Count = 0;

  BRASK_ROW(EquipmentItemDropDesc, Id, index, isLib, libs, dropType, dropId, dropCount, Count)
};

using EquipmentItemDropDescMgr =
    KeyedTable<EquipmentItemDropDesc, &EquipmentItemDropDesc::Id, &EquipmentItemDropDesc::index>;

}  // namespace Brask
