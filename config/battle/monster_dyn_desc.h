// How the monsters of a stage follow its dynamic level.
#pragma once

#include <cstdint>

#include "config/table/keyed_table.h"

namespace Brask {

// Applies to every monster of a battle on this stage at this dynamic level.
struct MonsterDynRatioDesc {
  int32_t mainlandID = 0;
  int32_t level = 0;
  int64_t _battlevalue = 0;

  // These replace the values of the monster's MonsterPropDesc.
  int32_t monsterStar = 0;
  int32_t starTalentStep = 0;
  int32_t weaponLevel = 0;
  int32_t monsterLv = 0;

  // Factors of its base properties, per mille.
  int64_t baseHP = 0;
  int32_t baseAtk = 0;
  int32_t basePhyDef = 0;
  int32_t baseCri = 0;
  int32_t baseUnCri = 0;
  int32_t baseBlockRate = 0;
  int32_t baseHit = 0;
  int32_t baseSteal = 0;
  int32_t baseCriPower = 0;
  int32_t baseCriPowerRes = 0;
  int32_t baseSpellHit = 0;
  int32_t baseSpellRes = 0;
  int32_t magicRateAdd = 0;
  int32_t magicRateRdu = 0;
  int32_t physicalRateAdd = 0;
  int32_t physicalRateRdu = 0;
  int32_t dmgConvRate = 0;
  int32_t baseBlockPower = 0;
  int32_t baseDodge = 0;
  int32_t baseDmgRate = 0;
  int32_t baseUnDmgRate = 0;
  int32_t baseMagDef = 0;

  int32_t npcPropId = 0;

  BRASK_ROW(MonsterDynRatioDesc, mainlandID, level, _battlevalue, monsterStar, starTalentStep, weaponLevel, monsterLv,
            baseHP, baseAtk, basePhyDef, baseCri, baseUnCri, baseBlockRate, baseHit, baseSteal, baseCriPower,
            baseCriPowerRes, baseSpellHit, baseSpellRes, magicRateAdd, magicRateRdu, physicalRateAdd, physicalRateRdu,
            dmgConvRate, baseBlockPower, baseDodge, baseDmgRate, baseUnDmgRate, baseMagDef, npcPropId)
};

using MonsterDynRatioDescMgr =
    KeyedTable<MonsterDynRatioDesc, &MonsterDynRatioDesc::mainlandID, &MonsterDynRatioDesc::level>;

// The battle neither loads nor reads this table.
struct MonsterDynLevelDesc {
  int32_t id = 0;
  int32_t level = 0;
  int32_t start = 0;
  int32_t end = 0;
  int32_t id1 = 0;
  int32_t id2 = 0;

  BRASK_ROW(MonsterDynLevelDesc, id, level, start, end, id1, id2)
};

using MonsterDynLevelDescMgr = KeyedTable<MonsterDynLevelDesc, &MonsterDynLevelDesc::id, &MonsterDynLevelDesc::level>;

}  // namespace Brask
