/*
 * Leads a damage record through a hit and runs the rules that follow it. OnHurt checks immunity
 * first; a hit that gets through is split among soul chain, bearers and transfer receivers, and
 * DoHurt runs for the target and for the bearers' and receivers' shares. DoHurt calls DealHurt and
 * then hands the finished record to events, control, energy, statistics and life steal, so their
 * order after DealHurt matters. Both outcomes end in DoHurtAfter. Life steal can lead back into
 * OnHurt with the same cast, so this code must bear being entered again.
 */
#include "battle/hero/rules/hurt/hurt.h"

#include <algorithm>
#include <cstdlib>

#include "battle/buff/rules/buff_event.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/effect/buff/add_buff.h"
#include "battle/hero/rules/hurt/heal.h"
#include "battle/hero/rules/hurt/hurt_record.h"
#include "battle/hero/rules/hurt/mitigation.h"
#include "battle/hero/rules/hurt/redirection.h"
#include "battle/hero/rules/hurt/shields.h"
#include "battle/hero/rules/resource/energy.h"
#include "battle/host/battle_log.h"
#include "battle/host/battle_obj_ext.h"
#include "battle/host/frame/battle_outputs.h"
#include "battle/host/rules/magic_field_svc.h"
#include "battle/host/script/script_svc.h"
#include "battle/host/state/battle_obj.h"
#include "battle/io/special_statistics.h"
#include "battle/io/statistics.h"
#include "battle/spell/book/spell_kinds.h"
#include "battle/spell/cast/effect_dispatch.h"
#include "battle/spell/cast/spell_control.h"
#include "battle/spell/condition/spell_condition.h"
#include "core/base/arith.h"
#include "core/containers/list.h"

namespace Brask::BattleHeroSvc {
namespace {

// Degrees from the target's facing; what lies between them is outside its front sector.
constexpr int32_t kBackFrom = 60;
constexpr int32_t kBackTo = 300;

// Each share runs as a cast of its own with the buff as its spell, so the rules in DoHurt judge it
// by the buff and not by the spell of the first hit. No soul chain is passed on. The shares'
// records are emitted here, because the caller of OnHurt emits just the main one.
void DealShares(BattleObj& battle, BattleHero& caster, int32_t hitIdx, const std::vector<HurtHeroDmgInfo>& shares,
                HurtTargetType targetType) {
  for (const HurtHeroDmgInfo& share : shares) {
    const auto cast = MakeShared<SpellCastParam>(battle);
    cast->caster = &caster;
    cast->spellObj = share.buff;
    DoHurt(battle, caster, *share.hurtHero, *cast, hitIdx, *share.hurtData, nullptr, targetType);
    BattleSpecialStatisticsSvc::StatistOnHurtByOther(*share.hurtHero, *share.hurtData);
    BattleObjExt::NotifyHurtOutput(battle, *share.hurtData);
  }
}

void RedirectAndHurt(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam,
                     int32_t hitIdx, HurtDataOne& hurt) {
  const auto chain = GetTargetChain(target, battle);
  // A chain that splits before shields takes its part now; the other kind travels on into DoHurt
  // with the record.
  if (!SplitsAfterShields(chain.get())) DoSoulChainHurt(chain.get(), target, caster, battle, hurt, hitIdx);
  // Both lists must be drawn up before DoHurt, which leaves the negated amount in `damage`.
  const auto borne = GetHurtBearList(battle, caster, target, hurt);
  const auto transferred = GetHurtTransList(battle, caster, target, hurt);

  DoHurt(battle, caster, target, castParam, hitIdx, hurt, chain.get(), HurtTargetType::Target);
  DealShares(battle, caster, hitIdx, borne, HurtTargetType::Bearer);
  DealShares(battle, caster, hitIdx, transferred, HurtTargetType::TransferReceiver);
}

void TellMagicField(BattleObj& battle, const SpellCastParam& castParam) {
  const auto buff = castParam.Buff();
  // The owner is read without a check, so a buff that comes with a cast must have one.
  if (buff && buff->owner->heroType == HeroType::MagicField) {
    BattleMagicFieldSvc::OnDamageEnemy(battle, *buff->owner, *buff);
  }
}

}  // namespace

void OnHurt(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam, int32_t hitIdx,
            Ptr<HurtDataOne> hurt) {
  // A missing record is logged and ends the hit, without even the HurtAfter events.
  if (!hurt) {
    BattleLogExtension::Error(battle, "BattleHeroSvc.OnHurt battle {0} hero {1}-{2} hurt is null", battle.BattleId(),
                              target.objId, target.DescId);
    return;
  }

  // Set before the immunity check, so that an immune hit carries the attacker and the back hit
  // flag too.
  hurt->attackId = castParam.AttackerId();
  hurt->isBackHit = SpellConditionSvc::CheckCasterWithTargetFacingOffsetAngle(&caster, &target, kBackFrom, kBackTo);
  if (DoDamageImmune(battle, caster, target, castParam, hitIdx, *hurt)) {
    // DoDamageImmune stamps the hit points but not the shield.
    hurt->newShield = BattleHeroExt::GetShieldValue(target);
  } else {
    RedirectAndHurt(battle, caster, target, castParam, hitIdx, *hurt);
  }
  // Runs for an immune hit as well, so HurtAfter does not mean that hit points were lost.
  DoHurtAfter(battle, caster, target, castParam, hitIdx, *hurt);
}

void OnDamageRebound(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam,
                     HurtDataOne& reboundHurt) {
  // Goes straight to DealHurt as hit 1 without a chain. Leaving out DoHurt means that a rebound
  // brings the caster no life steal and triggers no extra buffs.
  DealHurt(battle, caster, target, castParam, 1, reboundHurt, nullptr, HurtTargetType::Target);
}

bool DoDamageImmune(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam,
                    int32_t hitIdx, HurtDataOne& hurt) {
  int32_t isShow = 0;
  if (!CheckAndDoImmuneDamage(battle, caster, target, castParam, hitIdx, hurt, isShow)) return false;

  BATTLE_TRACE(battle, "BattleHeroSvc.DoDamageImmune target {0} immune spell {1} hitIdx {2}", target.objId,
               castParam.SpellId(), hitIdx);
  // The hit uses up a sequence number although it does nothing. `damage` keeps its positive
  // amount, since it is negated only for an accepted hit.
  HurtRecord::StampArrival(hurt, target, castParam);
  HurtRecord::StampHp(hurt, target);
  HurtRecord::StampPosition(hurt, target);
  hurt.hitIdx = hitIdx;
  hurt.specialState = HurtRecord::ImmuneDisplay(isShow);
  return true;
}

void DoHurt(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam, int32_t hitIdx,
            HurtDataOne& hurt, Ptr<SoulChainData> soulChainData, HurtTargetType targetType) {
  MainlandScriptSvc::OnDoHurt(battle, caster, target, hurt);
  hurt.srcCategoryParam = ToInt(castParam.spellObj ? castParam.spellObj->CategoryParam : SpellCategoryParam::None);
  // Everything below reads the outcome of this call, including the negated `damage`; the category
  // above has to be set before it.
  DealHurt(battle, caster, target, castParam, hitIdx, hurt, soulChainData, targetType);

  if (BattleSpellSvc::IsNormalSpell(castParam.spellObj.get())) RecordNewHurtTime(battle, caster, target);
  SpellBuffEvent::OnHeroHurtEnemy(battle, caster, target, castParam, hitIdx, hurt);
  BattleSpellControl::OnHurt(battle, target, castParam, hurt);
  EnergyManager::GetClassByEnumType(target).OnHurt(target, castParam, hurt);
  BattleStatisticSvr::OnHurt(battle, caster, target, hurt, castParam);
  BattleSpecialStatisticsSvc::OnHurt(battle, caster, target, hurt, castParam);
  DoHurtExtraBuff(caster, target, castParam);
  DoHurtBuffType2(target, hurt, castParam);
  MainlandScriptSvc::OnHurt(battle, caster, target, hurt);
  TellMagicField(battle, castParam);
  target.beHurtHeros.Add(caster.objId);
  // Comes after the target's own bookkeeping for this hit, because a converted steal hurts the
  // same target again before the call returns.
  DoLifeSteal(battle, caster, target, castParam, hitIdx, hurt);
  DoDmgTransShield(battle, caster, hurt);
}

void DoHurtAfter(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam, int32_t hitIdx,
                 const HurtDataOne& hurt) {
  // One trigger serves both sides, the caster's buffs first. A creature that hits itself gets the
  // event twice.
  const auto trigger = BattleSpellSvc::CreateEffectTrigger(&caster, &target, castParam, hitIdx);
  trigger->hurtBeSpecialImmune = hurt.beSpecialImmune;
  SpellBuffEvent::ActiveBuffOnEvent(battle, caster, BuffEffectEvent::HurtAfter, 0, trigger.get());
  SpellBuffEvent::ActiveBuffOnEvent(battle, target, BuffEffectEvent::HurtAfter, 0, trigger.get());
}

void RecordNewHurtTime(const BattleObj& battle, const BattleHero& caster, BattleHero& target) {
  const int32_t now = BattleObjExt::GetLogicTimeMs(battle);
  // A known attacker's time moves forward only, whatever `hurtCd` says. A new attacker is entered
  // just when `hurtCd` is below 1.
  if (const auto latest = target.hurtTimeMap.Find(caster.objId)) {
    *latest = std::max(*latest, now);
  } else if (target.hurtCd < 1) {
    target.hurtTimeMap.Add(caster.objId, now);
  }
}

void DoHurtExtraBuff(BattleHero& caster, BattleHero& target, SpellCastParam& castParam) {
  const auto transParam = castParam.transParam;
  if (!transParam) return;

  for (int32_t i = 0; i < Count(transParam->extraBuffInfo); ++i) {
    const auto extra = transParam->extraBuffInfo[i];
    // The list of creatures served belongs to the cast's parameters, so it holds across the hits
    // that share them.
    if (Contains(extra->addHeroes, target.objId)) continue;
    // Noted before the buff is given, so that a further hit set off by the buff cannot give it a
    // second time.
    extra->addHeroes.push_back(target.objId);
    SpellEffectAddBuff::AddBuff(*caster.Battle, caster, target, extra->buffId, extra->buffLevel, extra->buffLayer,
                                extra->buffTime, &castParam, 1);
  }
}

void DoHurtBuffType2(BattleHero& target, const HurtDataOne& hurt, const SpellCastParam& castParam) {
  if (hurt.isCrit == 0) return;
  for (const auto& buff : target.buffList) {
    if (!buff->HasType2(BuffType2::CriticalHits)) continue;
    // Damage from the buff's own spell is not collected. The sign is dropped because the hit is
    // already negated: -350 adds 350.
    if (castParam.SpellId() != buff->SpellId()) buff->criticalDamage += std::abs(hurt.damage);
    // The first buff of this kind ends the search, even when it collected nothing.
    return;
  }
}

}  // namespace Brask::BattleHeroSvc
