/*
 * Routes each registered pre-cast record to the buff effect that its `dealType` names, and drops
 * records by the object id of their buff.
 */
#include "battle/damage/pre_cast.h"

#include "battle/buff/effect/hook/pre_cast_bonus.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/host/battle_log.h"

namespace Brask::DmgSepllCastCommon {

// `limitTimes` is neither checked nor lowered here.
void CastDealDmgSpell(BattleHero& hero, BattleSpell& spell, DmgSpellCastDealInfo& info, SpellTransParam& transParam) {
  switch (info.dealType) {
    case CastDealType::hurtAddBuff:
      return BuffEffectDmgSpellHurtAddBuff::CastDealDmgSpell(hero, spell, info, transParam);
    case CastDealType::XLZLEffectA: return BuffEffectXLZLEffectA::CastDealDmgSpell(hero, spell, info, transParam);
    case CastDealType::XLZLEffectB: return BuffEffectXLZLEffectB::CastDealDmgSpell(hero, spell, info, transParam);
    default:
      // An unknown type is only logged; nothing is returned that could tell the caller.
      BattleLogExtension::Error(hero.Battle, "BattleSpellSvc.DoDmgSpellBeforeCast error type:{0}", info.dealType);
  }
}

void CleanOldInfo(BattleHero& hero, uint32_t buffObjId) { hero.dmgSpellCastDealInfos.erase(buffObjId); }

}  // namespace Brask::DmgSepllCastCommon
