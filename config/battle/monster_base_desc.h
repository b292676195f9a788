// Every kind of creature that is not a hero.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "config/table/keyed_table.h"

namespace Brask {

// Times are in ms, distances in thousandths of a map unit. A flag is set only when it is 1.
struct MonsterBaseDesc {
  int32_t monsterBaseId = 0;
  std::string name;
  int32_t isBoss = 0;
  int32_t biologicalSpecies = 0;  // SpeciesType
  int32_t heroType = 0;           // HeroType
  int32_t specialType = 0;        // HeroSpecialType
  int32_t race = 0;               // RaceType
  int32_t prof = 0;               // ProfProp
  int32_t profType = 0;           // ProfType
  int32_t rangeType = 0;          // HeroRangeType
  int32_t colabType = 0;
  int32_t noAction = 0;
  int32_t modelRadius = 0;
  int32_t noBlock = 0;
  int32_t normalAttackCd = 0;
  int32_t enterRadomCd = 0;  // Bound of the random cooldown of the first normal attack.
  int32_t moveSpeed = 0;
  int32_t killEnergy = 0;  // What its killer gains.
  int32_t samePriorityRand = 0;
  std::array<int32_t, 16> spellId{};  // 0 or less is an empty slot.
  std::array<int32_t, 16> spellLv{};  // For a shadow, a value above 5 is the spell of its creator that gives the level.
  int32_t heroId = 0;                 // The hero that it stands for, or 0.
  int32_t stopCharge = 0;
  int32_t destroyOnOwnerDie = 0;
  int32_t magicFieldDestroyEvent = 0;  // MagicFieldDestroyEvent
  int32_t destroyEventParam1 = 0;
  int32_t surviveTime = 0;
  int32_t skipEnter = 0;
  int32_t enterStopTime = 0;
  int32_t afterStopForcePosX = 0;
  int32_t afterStopForcePosZ = 0;
  std::array<int32_t, 8> stageHp{};
  int32_t noEnergy = 0;
  int32_t spellCastSequence = 0;
  int32_t energyType = 0;  // 0 energy, 1 anger.
  int32_t addAnger = 0;    // Gained each time it is hurt.
  int32_t notActiveProp = 0;
  int32_t BodyUnit = 0;           // Counts the creature itself.
  int32_t GemInfluencedRate = 0;  // Its share of its side's gem bonuses, per mille.

  BRASK_ROW(MonsterBaseDesc, monsterBaseId, name, isBoss, biologicalSpecies, heroType, specialType, race, prof,
            profType, rangeType, colabType, noAction, modelRadius, noBlock, normalAttackCd, enterRadomCd, moveSpeed,
            killEnergy, samePriorityRand, Interleaved(spellId, spellLv), heroId, stopCharge, destroyOnOwnerDie,
            magicFieldDestroyEvent, destroyEventParam1, surviveTime, skipEnter, enterStopTime, afterStopForcePosX,
            afterStopForcePosZ, stageHp, noEnergy, spellCastSequence, energyType, addAnger, notActiveProp, BodyUnit,
            GemInfluencedRate)
};

using MonsterBaseDescMgr = KeyedTable<MonsterBaseDesc, &MonsterBaseDesc::monsterBaseId>;

}  // namespace Brask
