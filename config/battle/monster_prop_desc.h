// The rows from which the base properties of monsters and commanders are computed.
#pragma once

#include <cstdint>
#include <string>

#include "config/table/keyed_table.h"

namespace Brask {

// Absolute values, shared by many kinds of creature.
struct MonsterPropDesc {
  int32_t monsterPropId = 0;
  int64_t _battlevalue = 0;
  int32_t sourceType = 0;
  int32_t monsterType = 0;
  int32_t monsterStar = 0;
  int32_t starTalentStep = 0;
  int32_t weaponLevel = 0;  // The artifact's level plus 1; 0 is none.
  int32_t monsterLv = 0;
  int64_t baseHP = 0;
  int64_t baseAtk = 0;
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

  BRASK_ROW(MonsterPropDesc, monsterPropId, _battlevalue, sourceType, monsterType, monsterStar, starTalentStep,
            weaponLevel, monsterLv, baseHP, baseAtk, basePhyDef, baseCri, baseUnCri, baseBlockRate, baseHit, baseSteal,
            baseCriPower, baseCriPowerRes, baseSpellHit, baseSpellRes, magicRateAdd, magicRateRdu, physicalRateAdd,
            physicalRateRdu, dmgConvRate, baseBlockPower, baseDodge, baseDmgRate, baseUnDmgRate, baseMagDef)
};

using MonsterPropDescMgr = KeyedTable<MonsterPropDesc, &MonsterPropDesc::monsterPropId>;

// Adjusts a MonsterPropDesc. Members are added to its values, except those marked as factors.
struct MonsterFeatureDesc {
  int32_t monsterFeatureId = 0;
  std::string _desc;
  int32_t coeffHP = 0;      // Factor, per mille.
  int32_t coeffAtk = 0;     // Factor, per mille.
  int32_t coeffPhyDef = 0;  // Factor, per mille.
  int32_t coeffCri = 0;
  int32_t coeffUnCri = 0;
  int32_t coeffDodge = 0;
  int32_t coeffHit = 0;
  int32_t coeffSteal = 0;
  int32_t coeffCriPower = 0;
  int32_t magicRateAdd = 0;
  int32_t magicRateRdu = 0;
  int32_t physicalRateAdd = 0;
  int32_t physicalRateRdu = 0;
  int32_t dmgConvRate = 0;  // Factor, per mille.
  int32_t coeffDmgRate = 0;
  int32_t coeffUnDmgRate = 0;
  int32_t coeffMagDef = 0;  // Factor, per mille.
  int32_t dropAssignWeights = 0;
  int32_t coeffBlockRate = 0;
  int32_t coeffBlockPower = 0;
  int32_t coeffProfAddDmgRate = 0;
  int32_t coeffProfRduDmgRate = 0;
  int32_t coeffCriPowerRes = 0;
  int32_t coeffSpellHit = 0;
  int32_t coeffSpellRes = 0;

  BRASK_ROW(MonsterFeatureDesc, monsterFeatureId, _desc, coeffHP, coeffAtk, coeffPhyDef, coeffCri, coeffUnCri,
            coeffDodge, coeffHit, coeffSteal, coeffCriPower, magicRateAdd, magicRateRdu, physicalRateAdd,
            physicalRateRdu, dmgConvRate, coeffDmgRate, coeffUnDmgRate, coeffMagDef, dropAssignWeights, coeffBlockRate,
            coeffBlockPower, coeffProfAddDmgRate, coeffProfRduDmgRate, coeffCriPowerRes, coeffSpellHit, coeffSpellRes)
};

using MonsterFeatureDescMgr = KeyedTable<MonsterFeatureDesc, &MonsterFeatureDesc::monsterFeatureId>;

}  // namespace Brask
