// The commanders that stand beside a side's heroes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "config/table/keyed_table.h"

namespace Brask {

// One kind of commander.
struct CommanderDesc {
  struct CommanderSkill {
    int32_t skillId = 0;
    int32_t skillLv = 0;

    BRASK_COLUMNS(skillId, skillLv)
  };

  int32_t id = 0;
  std::string name;
  int32_t heroDescId = 0;
  int32_t type = 0;  // Compared with a hero's fitCommanderType.
  int32_t idx = 0;
  int32_t quality = 0;  // The star of the commander's battle unit.
  int32_t maxLv = 0;
  int32_t defaultLv = 0;
  int32_t lvCode = 0;
  int32_t heroSkillPoolId = 0;
  int32_t slotCount = 0;
  std::array<int32_t, 16> unlockSlotLvList{};
  std::array<int32_t, 16> unlockSlotPoolList{};
  std::array<CommanderSkill, 2> commanderSkill{};  // A skillId above 0 counts.
  int32_t sssTag = 0;

  BRASK_ROW(CommanderDesc, id, name, heroDescId, type, idx, quality, maxLv, defaultLv, lvCode, heroSkillPoolId,
            slotCount, unlockSlotLvList, unlockSlotPoolList, commanderSkill, sssTag)
};

using CommanderDescMgr = KeyedTable<CommanderDesc, &CommanderDesc::id>;

// A card for a commander's slot.
struct CommanderHeroCardDesc {
  struct Effect {
    int32_t type = 0;
    int32_t param1 = 0;
    int32_t param2 = 0;

    BRASK_COLUMNS(type, param1, param2)
  };

  int32_t cardId = 0;
  int32_t condType = 0;  // A property card serves 0: hero heroId; 1: the line condParams; 2: the profession condParams.
  int32_t condParams = 0;
  int32_t heroId = 0;
  int32_t type = 0;  // 1 raises spell param1 by param2 levels; 2 adds param2 to property param1.
  int32_t idx = 0;
  std::array<Effect, 8> effect{};  // Ends at the first type below 1.

  BRASK_ROW(CommanderHeroCardDesc, cardId, condType, condParams, heroId, type, idx, effect)
};

using CommanderHeroCardDescMgr = KeyedTable<CommanderHeroCardDesc, &CommanderHeroCardDesc::cardId>;

// The properties that a commander gives every hero.
struct CommanderPropDesc {
  struct AddProps {
    int32_t id = 0;
    int32_t value = 0;

    BRASK_COLUMNS(id, value)
  };

  int32_t commanderId = 0;
  int32_t level = 0;  // Star level * 1000 + level.
  std::array<AddProps, 4> addProps{};

  BRASK_ROW(CommanderPropDesc, commanderId, level, addProps)
};

using CommanderPropDescMgr = KeyedTable<CommanderPropDesc, &CommanderPropDesc::commanderId, &CommanderPropDesc::level>;

}  // namespace Brask
