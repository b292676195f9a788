/*
 * Runs revival from a record on the creature and a queue of reviving creatures on the battle. The
 * effect builds the record, ImmuneDeadlyByReviving takes the hit points of a creature that has a
 * revival left, and RevivingStart puts it in the state and in the queue. DoRevivingIsFinish undoes
 * this and decides between recovery and final death, according to the revivals left and to whether
 * a buff heals the creature on the closing event. While the state lasts, ImmuneHurtByReviving
 * keeps lethal changes from finishing the creature.
 */
#include "battle/buff/effect/revival/revive.h"

#include "battle/buff/effect/revival/last_stand.h"
#include "battle/buff/rules/buff_event.h"
#include "battle/buff/rules/buff_removal.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/hero/rules/resource/energy.h"
#include "battle/host/battle_log.h"
#include "battle/host/state/battle_obj.h"
#include "battle/spell/effect/effect_instance.h"
#include "config/battle/spell_effect_desc.h"
#include "core/containers/list.h"

namespace Brask {
namespace {

void TraceInfo(std::string_view step, const BattleHero& hero) {
  BATTLE_TRACE(hero.Battle, "BuffEffectRevive.{0} hero {1}-{2} {3}", step, hero.objId, hero.DescId,
               hero.RevivingInfo ? ToString(*hero.RevivingInfo) : std::string());
}

// Each id brings its own leading space, which is why the trace text has none after its colon. No
// ids give an empty string.
std::string StillReviving(const BattleObj& battle, const BattleHero& hero) {
  std::string ids;
  for (const int32_t id : BattleHeroSvc::GetRevivingQueueHeroDescByInitSide(battle.RevivingHeroList, hero)) {
    ids += Format(" {0}", id);
  }
  return ids;
}

void BuildRevivingInfo(BattleHero& hero, const NewSpellEffectDesc& desc, const BattleBuff& buff) {
  // The moment and the position change are each stored twice from one parameter: one copy is the
  // working value, the other keeps the configured one for the next start. The sustain time and the
  // late hiding get their working values only in DoStartRevivingState.
  hero.RevivingInfo = MakeShared<RevivingInfo>(RevivingInfo{._revivingCount = desc.param1,
                                                            ._revivingInitTime = desc.param2,
                                                            .buffId = buff.DescId,
                                                            .buffLevel = buff.Level,
                                                            ._changeEnergy = desc.param3,
                                                            ._revivingCondMoment = desc.param9,
                                                            ._revivingCondInitMoment = desc.param9,
                                                            ._revivingCondId = desc.param4,
                                                            ._revivingCondParam1 = desc.param5,
                                                            ._revivingCondParam2 = desc.param6,
                                                            ._configLateHidView = desc.param7,
                                                            ._needChangePos = desc.param8,
                                                            ._needChangePosTime = desc.param8});
  TraceInfo("BuildRevivingInfo", hero);
}

void DoStartRevivingState(RevivingInfo& info, BattleHero& hero) {
  // Puts the working values back to the configured ones, so that a second revival does not go on
  // with what the first one left.
  info._revivingSustainTime = info._revivingInitTime;
  info._revivingCondMoment = info._revivingCondInitMoment;
  info._lateHidView = info._configLateHidView;
  info._needChangePos = info._needChangePosTime;
  HeroStateSvc::AddState(hero, HeroStateID::RevivingState);
  BattleHeroExt::SetAIAction(hero, HeroActionType::Idle);
  EnergyManager::GetClassByEnumType(hero).CleanEnergyByHero(hero);
}

void DoFinishRevivingState(RevivingInfo& info, BattleHero& hero) {
  --info._revivingCount;
  BattleHeroExt::SetAIAction(hero, HeroActionType::Idle);
  TraceInfo("DoFinishRevivingState", hero);
}

void DoRevivingDead(BattleHero& hero) {
  // Dropped before the death, so that a RevivingStart set off by SetDead would find no record and
  // return.
  hero.RevivingInfo = nullptr;
  LastStand::DieForGood(hero);
}

}  // namespace

std::string ToString(const RevivingInfo& info) {
  return Format(
      "revivingCount={0}, revivingInitTime={1}, buffId={2}, buffLevel={3}, revivingSustainTime={4}, changeEnergy={5}, "
      "revivingCondMoment={6}, revivingCondInitMoment={7}, revivingCondId={8}, revivingCondParam1={9}, "
      "revivingCondParam2={10}, configLateHidView={11}, lateHidView={12}, needChangePos={13}, needChangePosTime={14}",
      info._revivingCount, info._revivingInitTime, info.buffId, info.buffLevel, info._revivingSustainTime,
      info._changeEnergy, info._revivingCondMoment, info._revivingCondInitMoment, info._revivingCondId,
      info._revivingCondParam1, info._revivingCondParam2, info._configLateHidView, info._lateHidView,
      info._needChangePos, info._needChangePosTime);
}

void BuffEffectRevive::RevivingStart(BattleHero& hero) {
  const auto info = hero.RevivingInfo;
  // A creature already in the state is left alone. A second start would reset its time and put it
  // in the queue twice.
  if (!info || HeroStateSvc::IsInState(hero, HeroStateID::RevivingState)) return;

  BattleObj& battle = *hero.Battle;
  DoStartRevivingState(*info, hero);
  TraceInfo("RevivingStart", hero);
  // Buffs that answer StartReviving act before the creature is made unselectable and before it is
  // in the queue.
  SpellBuffEvent::ActiveBuffOnEvent(battle, hero, BuffEffectEvent::StartReviving);
  HeroStateSvc::AddState(hero, HeroStateID::AllNotSelect);
  // The newest goes to the front. The list holds a plain pointer to the creature, which has to
  // stay valid until DoRevivingIsFinish takes it out.
  battle.RevivingHeroList.insert(battle.RevivingHeroList.begin(), &hero);
}

void BuffEffectRevive::DoRevivingIsFinish(BattleObj& battle, BattleHero& hero) {
  // Leaving the queue comes before the look at the record, so a creature whose buff was removed
  // meanwhile does not linger there. It also means that the trace lists just the others.
  if (Remove(battle.RevivingHeroList, &hero)) {
    BATTLE_TRACE(battle, "BuffEffectRevive.DoRevivingIsFinish hero {0}-{1} still reviving:{2}", hero.objId, hero.DescId,
                 StillReviving(battle, hero));
  }
  HeroStateSvc::ClearState(hero, HeroStateID::RevivingState);
  const auto info = hero.RevivingInfo;
  if (!info) return;

  if (info->_configLateHidView > 0) HeroStateSvc::SubState(hero, HeroStateID::HideShow);
  // Tested before the count goes down: with a count of 2, two ends may recover, leaving 1 and then
  // 0, and a third would die here.
  if (info->_revivingCount < 1) {
    SpellBuffSvc::RemoveAllBuffByBuffType2(battle, hero, BuffType2::Revival);
    return DoRevivingDead(hero);
  }

  DoFinishRevivingState(*info, hero);
  if (!LastStand::RecoversOn(battle, hero, BuffEffectEvent::EndReviving)) return DoRevivingDead(hero);
  // Reached only on recovery. The two ways that end in death leave AllNotSelect as it is.
  HeroStateSvc::SubState(hero, HeroStateID::AllNotSelect);
  // The energy was emptied at the start, so this is what the creature comes back with, apart from
  // gains meanwhile. The local pointer keeps the record readable even if a buff on EndReviving had
  // it removed from the creature.
  EnergyManager::GetClassByEnumType(hero).AddEnergy(hero, info->_changeEnergy, ChgEnergyReason::Unknow);
  SpellBuffEvent::OnListenEvent(battle, BuffEffectEvent::AliveHeroChange);
}

bool BuffEffectRevive::ImmuneHurtByReviving(const BattleHero& hero, int64_t& changeHp, int64_t nowHp,
                                            HurtDataOne& hurt) {
  if (!HeroStateSvc::IsInState(hero, HeroStateID::RevivingState)) return false;
  changeHp = LastStand::SurviveHit(changeHp, nowHp, hurt);
  return true;
}

bool BuffEffectRevive::ImmuneDeadlyByReviving(BattleObj& battle, BattleHero& caster, BattleHero& target,
                                              const SpellCastParam& castParam, int64_t hp, int32_t hideView,
                                              const BattleBuff& buff, int64_t& changeHp) {
  changeHp = -hp;
  // A record alone is not enough here: once the count is used up, the hit is left to the caller as
  // an ordinary death.
  if (!target.RevivingInfo || target.RevivingInfo->_revivingCount <= 0) return true;
  // Taken before the report, so that the buffs on DeadlyHit and the record's newHp see the loss.
  BattleHeroExt::AddHp(target, -hp);
  LastStand::ReportFall(battle, caster, target, castParam, hp, hideView, buff);
  return false;
}

void BuffEffectRevive::DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const {
  const BattleBuff& buff = context.buff;
  // An existing record is kept, so executing the row again does not restore revivals already used.
  if (buff.HasType2(BuffType2::Revival) && !buff.owner->RevivingInfo)
    BuildRevivingInfo(*buff.owner, context.desc, buff);
}

void BuffEffectRevive::RemoveEffectInner(const BuffEffectContext& context) const {
  TraceInfo("RemoveEffectInner", *context.buff.owner);
  context.buff.owner->RevivingInfo = nullptr;
}

BRASK_EFFECT(BuffEffectRevive);

}  // namespace Brask
