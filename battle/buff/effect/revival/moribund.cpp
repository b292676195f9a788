/*
 * Runs the near-death state from a record that hangs on the creature. The effect builds the
 * record, MoribundStart enters the state with it, and DoMoribundIsFinish leaves the state with the
 * creature either recovered or dead for good. In between, ImmuneHurtByMoribund turns lethal
 * changes into survivable ones, while ImmuneDeadlyByMoribund handles the hit that brings the
 * creature down. Without the record a start does nothing and an end merely clears the state.
 */
#include "battle/buff/effect/revival/moribund.h"

#include "battle/buff/effect/revival/last_stand.h"
#include "battle/buff/rules/buff_event.h"
#include "battle/buff/rules/buff_removal.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/effect/buff/add_buff.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/hero/rules/resource/energy.h"
#include "battle/host/battle_log.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/spell_effect_desc.h"

namespace Brask {
namespace {

void TraceInfo(std::string_view step, const BattleHero& hero) {
  BATTLE_TRACE(hero.Battle, "BuffEffectMoribundInfo.{0} hero {1}-{2} {3}", step, hero.objId, hero.DescId,
               hero.MoribundInfos ? ToString(*hero.MoribundInfos) : std::string());
}

void BuildMoribundInfo(BattleHero& hero, const NewSpellEffectDesc& desc, const BattleBuff& buff,
                       SpellCastParam& castParam) {
  const auto info = MakeShared<MoribundInfo>();
  info->filterType = desc.param1;
  info->filterParam1 = desc.param2;
  info->buffId = buff.DescId;
  info->canRevivalCount = desc.param3;
  info->initTimeConfig = desc.param4;
  // The cast is kept only when there is a buff to add, since DoStartMoriState uses it for nothing
  // else.
  if (desc.param5 > 0) {
    info->inMoriAddBuff = desc.param5;
    info->inMoriAddBuffLayer = desc.param6;
    info->inMoriAddBuffTime = desc.param7;
    info->spellCastParam = Share(castParam);
  }
  hero.MoribundInfos = info;
  TraceInfo("BuildMoribundInfo", hero);
}

void DomoribundStart(BattleHero& hero) {
  // Takes a full PerMille off the healing received. DoFinishMoriState gives the same amount back,
  // so the two must stay equal.
  BattleHeroExt::AddProp(hero, CSPropIDType::BeHeal, -PerMille);
  HeroStateSvc::AddState(hero, HeroStateID::MoribundState);
  BattleHeroExt::SetAIAction(hero, HeroActionType::Idle);
  BattleHeroExt::SetProp(hero, CSPropIDType::ForBitMove, 0);
  EnergyManager::GetClassByEnumType(hero).CleanEnergyByHero(hero);
  SpellBuffEvent::ActiveBuffOnEvent(*hero.Battle, hero, BuffEffectEvent::MoribundStart);
}

void DoStartMoriState(MoribundInfo& info, BattleHero& hero) {
  // Starts again from the configured time, so a second near death is given as long as the first.
  info.moribundSustainTime = info.initTimeConfig;
  if (info.spellCastParam && info.inMoriAddBuff > 0) {
    SpellEffectAddBuff::AddBuff(*hero.Battle, hero, hero, info.inMoriAddBuff, /*buffLevel=*/info.inMoriAddBuffLayer,
                                /*addLayer=*/1, info.inMoriAddBuffTime, info.spellCastParam.get(), /*hitIdx=*/1);
  }
  DomoribundStart(hero);
}

void DoFinishMoriState(MoribundInfo& info, BattleHero& hero) {
  --info.canRevivalCount;
  // Must come before the caller raises MoribundFinished, or the heal that decides on recovery
  // would still be under the penalty.
  BattleHeroExt::AddProp(hero, CSPropIDType::BeHeal, PerMille);
  BattleHeroExt::SetAIAction(hero, HeroActionType::Idle);
  TraceInfo("DoFinishMoriState", hero);
}

void DoMoriDead(BattleHero& hero) {
  // The record goes first, so that a MoribundStart set off by the death would find none and
  // return.
  hero.MoribundInfos = nullptr;
  LastStand::DieForGood(hero);
}

}  // namespace

std::string ToString(const MoribundInfo& info) {
  return Format(
      "filterParam1={0}, filterType={1}, buffId={2}, canRevivalCount={3}, moribundSustainTime={4}, "
      "initTimeConfig={5}, inMoriAddBuff={6}, inMoriAddBuffTime={7}, inMoriAddBuffLayer={8}, spellCastParam={9}",
      info.filterParam1, info.filterType, info.buffId, info.canRevivalCount, info.moribundSustainTime,
      info.initTimeConfig, info.inMoriAddBuff, info.inMoriAddBuffTime, info.inMoriAddBuffLayer,
      info.spellCastParam ? info.spellCastParam->CastSeq : 0);
}

void BuffEffectMoribundInfo::MoribundStart(BattleHero& hero) {
  const auto info = hero.MoribundInfos;
  if (!info || HeroStateSvc::IsInState(hero, HeroStateID::MoribundState)) return;

  DoStartMoriState(*info, hero);
  TraceInfo("MoribundStart", hero);
  // Entering the state adds a buff and raises an event, either of which may have led to the
  // record's removal. The flag is set only if the record is still there.
  if (hero.MoribundInfos) hero.isTriggeredDieEvent = true;
}

void BuffEffectMoribundInfo::DoMoribundIsFinish(BattleObj& battle, BattleHero& hero) {
  HeroStateSvc::ClearState(hero, HeroStateID::MoribundState);
  const auto info = hero.MoribundInfos;
  if (!info) return;

  // Tested before the count goes down: with a count of 1, the first end may recover and leaves 0,
  // and the next end dies here.
  if (info->canRevivalCount < 1) {
    SpellBuffSvc::RemoveAllBuffByBuffType2(battle, hero, BuffType2::Moribund);
    return DoMoriDead(hero);
  }

  DoFinishMoriState(*info, hero);
  if (!LastStand::RecoversOn(battle, hero, BuffEffectEvent::MoribundFinished)) return DoMoriDead(hero);
  SpellBuffEvent::ActiveBuffOnEvent(battle, hero, BuffEffectEvent::EndReviving);
  SpellBuffEvent::OnListenEvent(battle, BuffEffectEvent::AliveHeroChange);
}

int64_t BuffEffectMoribundInfo::ImmuneHurtByMoribund(const BattleHero& hero, int64_t changeHp, int64_t nowHp,
                                                     HurtDataOne& hurt, bool& isDeadlyHit) {
  // Outside the state both the change and the caller's isDeadlyHit pass through untouched.
  if (!HeroStateSvc::IsInState(hero, HeroStateID::MoribundState)) return changeHp;
  isDeadlyHit = false;
  return LastStand::SurviveHit(changeHp, nowHp, hurt);
}

bool BuffEffectMoribundInfo::ImmuneDeadlyByMoribund(BattleObj& battle, BattleHero& caster, BattleHero& target,
                                                    const SpellCastParam& castParam, int64_t hp, int32_t hideView,
                                                    const BattleBuff& buff, int64_t& changeHp) {
  changeHp = -hp;
  if (!target.MoribundInfos) return true;
  // Set before the report, so that the buffs on DeadlyHit already find the creature at 0.
  BattleHeroExt::SetHp(target, 0);
  LastStand::ReportFall(battle, caster, target, castParam, hp, hideView, buff);
  return false;
}

void BuffEffectMoribundInfo::DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t) const {
  const BattleBuff& buff = context.buff;
  // The first record wins. A repeated execution or a second such buff must not replace it, as that
  // would give back the comebacks already used.
  if (!buff.HasType2(BuffType2::Moribund) || buff.owner->MoribundInfos) return;
  BuildMoribundInfo(*buff.owner, context.desc, buff, castParam);
}

void BuffEffectMoribundInfo::RemoveEffectInner(const BuffEffectContext& context) const {
  BattleHero& owner = *context.buff.owner;
  // Traced before the record is dropped, because TraceInfo prints its fields.
  TraceInfo("RemoveEffectInner", owner);
  owner.MoribundInfos = nullptr;
  owner.isTriggeredDieEvent = false;
}

BRASK_EFFECT(BuffEffectMoribundInfo);

}  // namespace Brask
