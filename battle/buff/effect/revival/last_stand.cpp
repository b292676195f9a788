/*
 * Holds the steps around a lethal hit: staying at 1 hit point during the state, testing for
 * recovery when it ends, dying if that fails, and showing the fall. The records and states of
 * revival and near death belong to the callers, and nothing here reads them.
 */
#include "battle/buff/effect/revival/last_stand.h"

#include "battle/buff/rules/buff_event.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/damage/hurt_records.h"
#include "battle/hero/rules/hurt/hurt_record.h"
#include "battle/host/frame/battle_outputs.h"

namespace Brask::LastStand {

// Expects a change that takes exactly the hit points left: at 50, a change of -50 becomes -49. At
// 1 the answer is 0.
int64_t SurviveHit(int64_t changeHp, int64_t nowHp, HurtDataOne& hurt) {
  hurt.specialState = HurtRecord::Survived;
  return nowHp == 1 ? 0 : changeHp + 1;
}

bool RecoversOn(BattleObj& battle, BattleHero& hero, BuffEffectEvent endEvent) {
  const int32_t activations = SpellBuffEvent::ActiveBuffOnEvent(battle, hero, endEvent);
  return activations > 0 && BattleHeroExt::GetHp(hero) > 1;
}

void DieForGood(BattleHero& hero) {
  BattleHeroExt::SetHp(hero, 0);
  hero.SetDead(HeroDieReason::Kill);
}

void ReportFall(BattleObj& battle, BattleHero& caster, BattleHero& target, const SpellCastParam& castParam, int64_t hp,
                int32_t hideView, const BattleBuff& buff) {
  SpellBuffEvent::ActiveBuffOnEvent(battle, target, BuffEffectEvent::DeadlyHit, buff.DescId);
  const auto record =
      BattleDamageCalc::CreateDamageData(caster, target, caster, castParam.SpellId(), castParam.SpellLevel(),
                                         SpellDamageType::Physical, SpellLostHpType::Common);
  record->chgHp = hp;
  // Read after DeadlyHit, so it includes whatever the answering buffs did to the hit points.
  record->newHp = BattleHeroExt::GetHp(target);
  HurtRecord::StampMaxima(*record, target);
  BattleObjExt::NotifyHurtOutput(battle, *record);
  if (hideView > 0) BattleObjExt::NotifyHeroHideState(battle, target.objId, /*hideState=*/1);
}

}  // namespace Brask::LastStand
