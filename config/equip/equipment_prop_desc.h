// What equipment adds beyond its master row: random properties, black qualities and suits.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "config/table/keyed_table.h"

namespace Brask {

// A random property of equipment.
struct EquipRandPropDesc {
  // The value that EquipmentDesc::rndPropGroup holds. A property added to a group needs an
  // rndIndex that the group does not use yet, since the two numbers together are its key.
  int32_t rndPropGroup = 0;
  int32_t rndIndex = 0;
  int32_t isMain = 0;
  int32_t isUserful = 0;
  int32_t randWeight = 0;
  int32_t equipDropWeight = 0;
  int32_t addPropType = 0;
  int32_t addPropValue = 0;
  int32_t mainPropGrowVal = 0;
  int32_t addSkillID = 0;
  int32_t addPropNumMin = 0;
  int32_t addPropNumMax = 0;
  int32_t propTotalLimit = 0;
  int32_t isRandomGrowth = 0;
  int32_t RandomGrowthMin = 0;
  int32_t RandomGrowthMax = 0;

  BRASK_ROW(EquipRandPropDesc, rndPropGroup, rndIndex, isMain, isUserful, randWeight, equipDropWeight, addPropType,
            addPropValue, mainPropGrowVal, addSkillID, addPropNumMin, addPropNumMax, propTotalLimit, isRandomGrowth,
            RandomGrowthMin, RandomGrowthMax)
};

using EquipRandPropDescMgr =
    KeyedTable<EquipRandPropDesc, &EquipRandPropDesc::rndPropGroup, &EquipRandPropDesc::rndIndex>;

// The black-quality steps and properties of a kind of equipment.
struct EquipmentBlackBaseDesc {
  // The cost lists of all four steps use this struct through aliases. A field added here therefore
  // adds twelve values to the row, one for each of the three entries in four lists.
  struct UpQuality1Cost {
    int32_t Type = 0;
    int32_t Id = 0;
    int32_t Count = 0;

    BRASK_COLUMNS(Type, Id, Count)
  };

  using UpQuality2Cost = UpQuality1Cost;
  using UpQuality3Cost = UpQuality1Cost;
  using UpQuality4Cost = UpQuality1Cost;

  struct BlackAddProp {
    int32_t Id = 0;
    int32_t Value = 0;
    int32_t GrowVal = 0;

    BRASK_COLUMNS(Id, Value, GrowVal)
  };

  // The same id as in EquipmentDesc, so one number finds both the master row and the black row of
  // a piece.
  int32_t equipmentId = 0;
  int32_t nowQuality = 0;  // 0 adds nothing.
  // Only the first step has a SrcId; steps 2 to 4 have just a DescId and a cost list, so the four
  // steps do not share one layout.
  int32_t UpQuality1SrcId = 0;
  int32_t UpQuality1DescId = 0;
  std::array<UpQuality1Cost, 3> upQuality1Cost{};
  int32_t UpQuality2DescId = 0;
  std::array<UpQuality2Cost, 3> upQuality2Cost{};
  int32_t UpQuality3DescId = 0;
  std::array<UpQuality3Cost, 3> upQuality3Cost{};
  int32_t UpQuality4DescId = 0;
  std::array<UpQuality4Cost, 3> upQuality4Cost{};
  std::array<int32_t, 6> blackProfs{};
  std::array<BlackAddProp, 3> blackAddProp{};

  // The lists are named step by step, each cost list right after its DescId, in the order of the
  // declarations above.
  BRASK_ROW(EquipmentBlackBaseDesc, equipmentId, nowQuality, UpQuality1SrcId, UpQuality1DescId,
            Titled("UpQuality1Cost", upQuality1Cost), UpQuality2DescId, Titled("UpQuality2Cost", upQuality2Cost),
            UpQuality3DescId, Titled("UpQuality3Cost", upQuality3Cost), UpQuality4DescId,
            Titled("UpQuality4Cost", upQuality4Cost), blackProfs, blackAddProp)
};

using EquipmentBlackBaseDescMgr = KeyedTable<EquipmentBlackBaseDesc, &EquipmentBlackBaseDesc::equipmentId>;

// One level of a suit, plain and black.
struct EquipSuitDesc {
  struct AddProp {
    int32_t Type = 0;
    int32_t Num = 0;

    BRASK_COLUMNS(Type, Num)
  };

  using BlackaddProp = AddProp;

  // Suit 12 at level 3 is 1203. Levels have to stay below 100, because suit 12 at level 100 would
  // give 1300, the same number as suit 13 at level 0.
  int32_t suitID = 0;  // The suitId of the equipment * 100 + level.
  int32_t suitGroup = 0;
  int32_t needSuitNum = 0;
  int32_t suitLv = 0;
  int32_t limitMainlandType = 0;
  int32_t limitMainlandSubType = 0;
  int32_t limitMainlandId = 0;
  int32_t composeItemId = 0;
  int32_t intensifyCode = 0;
  std::array<AddProp, 3> addProp{};
  int32_t isSuperimposed = 0;
  std::array<int32_t, 2> suitSpellId{};
  std::string skillSesc;
  std::string name;
  std::string icon;
  // Six entries, as in EquipmentBlackBaseDesc::blackProfs, while EquipmentDesc::profession has
  // eight. Loops should take the size from the array they walk.
  std::array<int32_t, 6> blackUnlockProf{};
  // Has exactly the type of addProp, since BlackaddProp is an alias and both lists hold three
  // entries, so the same code can walk either.
  std::array<BlackaddProp, 3> blackaddProp{};
  int32_t blackisSuperimposed = 0;
  int32_t blacksuitSpellReplace = 0;  // 1: an active black suit's spells replace the plain ones.
  std::array<int32_t, 2> blacksuitSpellId{};

  BRASK_ROW(EquipSuitDesc, suitID, suitGroup, needSuitNum, suitLv, limitMainlandType, limitMainlandSubType,
            limitMainlandId, composeItemId, intensifyCode, addProp, isSuperimposed, suitSpellId, skillSesc, name, icon,
            blackUnlockProf, blackaddProp, blackisSuperimposed, blacksuitSpellReplace, blacksuitSpellId)
};

using EquipSuitDescMgr = KeyedTable<EquipSuitDesc, &EquipSuitDesc::suitID>;

}  // namespace Brask
