// The global constants of the battle and of the power rating. The rules read each table's FirstRow.
#pragma once

#include <cstdint>

#include "config/table/list_table.h"

namespace Brask {

// Rates are per mille.
struct BattleParamDesc {
  int32_t version = 0;
  int32_t dmgReviseRate = 0;
  int32_t defDamageMul = 0;
  int32_t defDamageAdd = 0;
  int32_t maxCriRate = 0;  // Chance beyond it turns into critical power.
  int32_t atkSpeedLevelMul = 0;
  int32_t atkSpeedAdd = 0;
  int32_t killEnemyEnergy = 0;
  int32_t hurtEnergyPerMaxHp = 0;  // For each whole per cent of hit points lost.
  int32_t energyMax = 0;
  int32_t angerMax = 0;
  int32_t addAngerCd = 0;  // In ms.
  int32_t atkSpeedModifyMin = 0;
  int32_t atkSpeedModifyMax = 0;
  int32_t spellHitParam = 0;  // Added to both spell hit and spell resistance.
  int32_t defRataMin = 0;     // Floor of the final defence, as a rate of its components.
  int32_t meleeUndmgRateMax = 0;
  int32_t freezeOtherLimit = 0;

  BRASK_ROW(BattleParamDesc, version, dmgReviseRate, defDamageMul, defDamageAdd, maxCriRate, atkSpeedLevelMul,
            atkSpeedAdd, killEnemyEnergy, hurtEnergyPerMaxHp, energyMax, angerMax, addAngerCd, atkSpeedModifyMin,
            atkSpeedModifyMax, spellHitParam, defRataMin, meleeUndmgRateMax, freezeOtherLimit)
};

using BattleParamDescMgr = ListTable<BattleParamDesc>;

// The weight of each property in the power rating.
struct CalPowerParamDesc {
  int32_t atk = 0;
  int32_t def = 0;
  int32_t hp = 0;
  int32_t cri = 0;
  int32_t criRes = 0;
  int32_t dmgRate = 0;
  int32_t undmgRate = 0;
  int32_t spellHit = 0;
  int32_t spellRes = 0;
  int32_t spellPower = 0;
  int32_t normalAtkSpeed = 0;
  int32_t PVPAdd = 0;
  int32_t PVPReduction = 0;
  int32_t WormDmgRate = 0;
  int32_t ProtossDmgRate = 0;
  int32_t MachineryDmgRate = 0;
  int32_t PVPHealRate = 0;
  int32_t PVPShieldRate = 0;
  int32_t BeHeal = 0;
  int32_t TotalHeal = 0;

  BRASK_ROW(CalPowerParamDesc, atk, def, hp, cri, criRes, dmgRate, undmgRate, spellHit, spellRes, spellPower,
            normalAtkSpeed, PVPAdd, PVPReduction, WormDmgRate, ProtossDmgRate, MachineryDmgRate, PVPHealRate,
            PVPShieldRate, BeHeal, TotalHeal)
};

using CalPowerParamDescMgr = ListTable<CalPowerParamDesc>;

}  // namespace Brask
