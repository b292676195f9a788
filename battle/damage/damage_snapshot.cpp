/*
 * Freezes the values of a creature that its damage depends on, and writes such a snapshot onto
 * another creature. The two functions mirror each other: a property added to one has to be added
 * to the other, or the second creature keeps its own value for it. Later changes to the first
 * creature do not reach a snapshot already taken.
 */
#include "battle/damage/damage_snapshot.h"

#include "battle/hero/battle_hero_ext.h"
#include "battle/host/state/battle_obj.h"
#include "core/base/arith.h"

namespace Brask::BattleDamageCalc {

Shared<DamageCalcParam> CreateDamageCalcParam(BattleObj& battle, const BattleHero& hero) {
  using BattleHeroExt::GetProp;
  // The number comes from the battle's own generator, so taking a snapshot changes the battle and
  // is not a mere read.
  const int32_t seq = battle.GenCastSpellSeq();
  return MakeShared<DamageCalcParam>(DamageCalcParam{.seq = seq,
                                                     .heroObjId = hero.objId,
                                                     .profProp = ToInt(hero.profProp),
                                                     .profType = ToInt(hero.profType),
                                                     .level = hero.level,
                                                     .atk = GetProp(hero, CSPropIDType::Atk),
                                                     .dmgRate = GetProp(hero, CSPropIDType::DmgRate),
                                                     .criPower = GetProp(hero, CSPropIDType::CriPower),
                                                     .criRate = GetProp(hero, CSPropIDType::CriRate),
                                                     .dmgConvRate = GetProp(hero, CSPropIDType::DmgConvRate),
                                                     .phyRateAdd = GetProp(hero, CSPropIDType::PhysicalRateAdd),
                                                     .magicRateAdd = GetProp(hero, CSPropIDType::MagicDmgAddRate)});
}

// Sequence number and object id are not carried over, so the creature keeps its own identity.
void SetHeroPropByDmgParam(BattleHero& npcHero, const DamageCalcParam& dmgParam) {
  using BattleHeroExt::SetProp;
  // The snapshot holds both enums as plain integers, so they are converted back here.
  npcHero.profProp = ProfProp{dmgParam.profProp};
  npcHero.profType = ProfType{dmgParam.profType};
  npcHero.level = dmgParam.level;
  SetProp(npcHero, CSPropIDType::Atk, dmgParam.atk);
  SetProp(npcHero, CSPropIDType::DmgRate, dmgParam.dmgRate);
  SetProp(npcHero, CSPropIDType::CriPower, dmgParam.criPower);
  SetProp(npcHero, CSPropIDType::CriRate, dmgParam.criRate);
  SetProp(npcHero, CSPropIDType::DmgConvRate, dmgParam.dmgConvRate);
  SetProp(npcHero, CSPropIDType::PhysicalRateAdd, dmgParam.phyRateAdd);
  SetProp(npcHero, CSPropIDType::MagicDmgAddRate, dmgParam.magicRateAdd);
}

}  // namespace Brask::BattleDamageCalc
