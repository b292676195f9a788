/*
 * Keeps a record on a buff's owner and turns it into bonuses on the transfer parameters of a
 * damage spell. The base class writes the record under the buff's object id when the effect starts
 * and has it cleared when the effect ends. DealType() marks which subclass the record belongs to.
 * The static CastDealDmgSpell functions read p1 to p4 back, each with its own meaning, so the
 * row's columns and the reading function have to agree.
 */
#include "battle/buff/effect/hook/pre_cast_bonus.h"

#include "battle/buff/state/battle_buff.h"
#include "battle/damage/pre_cast.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/host/battle_log.h"
#include "battle/spell/book/spell_kinds.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/spell_effect_desc.h"

namespace Brask {

void BuffEffectPreCastBonus::DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const {
  const auto& [battle, buff, args, desc] = context;
  BattleHero& owner = *buff.owner;
  const DmgSpellCastDealInfo info{.buffObjId = buff.objId,
                                  .dealType = DealType(),
                                  .limitTimes = desc.param5,
                                  .p1 = desc.param1,
                                  .p2 = desc.param2,
                                  .p3 = desc.param3,
                                  .p4 = desc.param4};
  // Assignment replaces an older record of the same buff, so running the effect again sets the
  // uses back to param5.
  owner.dmgSpellCastDealInfos[buff.objId] = MakeShared<DmgSpellCastDealInfo>(info);
  BATTLE_TRACE(battle, "BuffEffectPreCastBonus.DoEffectInner hero {0}-{1} buff {2} type {3} casts {4}", owner.objId,
               owner.DescId, buff.DescId, info.dealType, info.limitTimes);
}

void BuffEffectPreCastBonus::RemoveEffectInner(const BuffEffectContext& context) const {
  BattleHero& owner = *context.buff.owner;
  // Goes by object id, so the records of the owner's other buffs stay.
  DmgSepllCastCommon::CleanOldInfo(owner, context.buff.objId);
  BATTLE_TRACE(context.battle, "BuffEffectPreCastBonus.RemoveEffectInner hero {0}-{1} buff {2} type {3}", owner.objId,
               owner.DescId, context.buff.DescId, DealType());
}

void BuffEffectDmgSpellHurtAddBuff::CastDealDmgSpell(BattleHero&, BattleSpell&, DmgSpellCastDealInfo& info,
                                                     SpellTransParam& transParam) {
  // Appended, so several such buffs can each add their own entry to one cast.
  transParam.extraBuffInfo.push_back(MakeShared<TransExtraBuff>(TransExtraBuff{
      .buffId = info.p1, .buffLevel = info.p2, .buffLayer = info.p3, .buffTime = info.p4, .addHeroes = {}}));
}

void BuffEffectXLZLEffectA::CastDealDmgSpell(BattleHero&, BattleSpell& spell, DmgSpellCastDealInfo& info,
                                             SpellTransParam& transParam) {
  // p1 and p2 serve normal attacks, and p3 any other spell. The rates are added up: 200 from one
  // record and 100 from another make 300.
  if (BattleSpellSvc::IsNormalSpell(spell)) {
    transParam.extraDamageAddRate += info.p1;
    transParam.extraCriRate += info.p2;
  } else {
    transParam.extraDamageAddRate += info.p3;
  }
}

void BuffEffectXLZLEffectB::CastDealDmgSpell(BattleHero&, BattleSpell&, DmgSpellCastDealInfo& info,
                                             SpellTransParam& transParam) {
  // The amount comes first in the record and the condition after it: p1 is the value, p2 to p4 the
  // condition.
  transParam.condAddSteal.push_back(
      {.conditionType = info.p2, .condParam1 = info.p3, .condParam2 = info.p4, .value = info.p1});
}

BRASK_EFFECT(BuffEffectDmgSpellHurtAddBuff);
BRASK_EFFECT(BuffEffectXLZLEffectA);
BRASK_EFFECT(BuffEffectXLZLEffectB);

}  // namespace Brask
