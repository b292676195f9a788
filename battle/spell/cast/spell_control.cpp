/*
 * Drives a hero's cast through its prepare, attack and hit stages, and ends or interrupts it. The
 * running cast lives in the hero's `spellCastingInst`, whose stage and timers are advanced by the
 * per-update functions. A stage entered with `NotTimed` gets its duration on its first update.
 * Attack fixes the targets, and hits then run the effects or create bullets. Buff events raised
 * along the way can end the cast, so state is written before they fire and checked again
 * afterwards. Instant spells go through the same attack step without using the stages.
 */
#include "battle/spell/cast/spell_control.h"

#include <algorithm>

#include "battle/ai/select/target_select.h"
#include "battle/buff/rules/buff_event.h"
#include "battle/damage/bullet/bullet_control.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/host/battle_log.h"
#include "battle/host/battle_obj_ext.h"
#include "battle/host/frame/battle_logic_update.h"
#include "battle/host/state/battle_obj.h"
#include "battle/io/statistics.h"
#include "battle/spell/book/spell_kinds.h"
#include "battle/spell/book/spell_queries.h"
#include "battle/spell/cast/cast_outputs.h"
#include "battle/spell/cast/cast_sequence.h"
#include "battle/spell/cast/cast_start.h"
#include "battle/spell/cast/effect_dispatch.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"
#include "battle/spell/target/target_select.h"
#include "config/battle/spell_effect_desc.h"
#include "core/containers/list.h"
#include "core/math/il_math.h"

namespace Brask::BattleSpellControl {
namespace {

constexpr int32_t kSplitAttackAngle = 120;

// Moves the AI onto the spell's target when the spell asks for it. A missing, dead or friendly
// target, or the one already in view, leaves the AI as it is.
void CheckChangeAITarget(BattleHero& hero, const BattleSpell& spell, Ptr<BattleHero> target) {
  if (spell.changeAITarget != 1 || !target || BattleHeroExt::IsDead(*target)) return;
  if (target == hero.aiData._targetInView || BattleHeroSvc::CheckIsFriend(hero, *target)) return;

  BATTLE_TRACE(hero.Battle, "BattleSpellControl.CheckChangeAITarget hero {0} spell {1} change ai target to {2}",
               hero.objId, spell.DescId, target->objId);
  AIHeroBehavior::SetAITarget(hero, target);
}

// A split attack also strikes enemies in a sector toward the selected target, at the price of some damage.
void AddNormalAtkTarget(BattleHero& hero, const BattleSpell& spell, SpellCastParam& cast, int64_t extraNum) {
  if (!cast.transParam || !cast.selectTarget) return;

  const BattleHero& selected = *cast.selectTarget;
  const int32_t angle = ILMath::GetAngle(hero.posX, hero.posZ, selected.posX, selected.posZ);
  // The sector reaches as far as the spell itself, so extra targets are limited by the attack's
  // own range.
  const int32_t radius = BattleSpellSvc::GetSpellMaxDist(hero, spell, false);
  int32_t added = 0;
  for (const auto other : hero.Battle->creatures) {
    // The selected target is skipped because the caller has already put it in the list, and adding
    // it again would strike it twice.
    if (BattleHeroSvc::CheckIsFriend(hero, *other) || other == &selected || BattleHeroExt::IsDead(*other)) continue;
    if (!ILMath::IsCollisionCircleSector(other->posX, other->posZ, other->ModelRadius, hero.posX, hero.posZ, radius,
                                         angle, kSplitAttackAngle)) {
      continue;
    }
    cast.attackTargetList->push_back(MakeShared<EffectTarget>(EffectTargetType::None, other, other->posX, other->posZ));
    BATTLE_TRACE(hero.Battle, "BattleSpellControl.AddNormalAtcTarget AddTarget {0} Target {1} spell {2}", hero.objId,
                 other->objId, spell.DescId);
    // Targets are taken in the order of the battle's creature list, not by distance. The test
    // comes after adding, so `extraNum` must be positive, which the caller has checked.
    if (++added >= extraNum) break;
  }
  // The price is paid once, however many were added: one extra target costs the same rate as
  // three. If nobody stood in the sector, the full damage is kept.
  if (added > 0) {
    cast.transParam->extraDamageAddRate -= BattleHeroExt::GetPropNoCheck(hero, CSPropIDType::SplitAtcSubRate);
  }
  BATTLE_TRACE(hero.Battle, "BattleSpellControl.AddNormalAtcTarget hero {0} SelectTarget {1} spell {2}", hero.objId,
               selected.objId, spell.DescId);
}

void OnSpellAttack(BattleHero& hero, const BattleSpell& spell, SpellCastParam& cast) {
  if (!BattleSpellSvc::IsActiveSpell(spell) || !cast.selectTarget) return;
  SpellBuffEvent::OnSpellAttack(*hero.Battle, hero, *cast.selectTarget, cast);
}

// The targets must be computed first, since the output and the buff event both receive the cast
// that carries them.
void Attack(BattleHero& hero, BattleSpell& spell, SpellCastParam& cast) {
  CalcSpellAttackTarget(hero, spell, cast);
  NotifySpellAttackOutput(hero, spell, cast);
  OnSpellAttack(hero, spell, cast);
}

// Unlike the stages, the intervals are not scaled by speed.
int32_t GetNextHitInterval(const BattleSpell& spell, int32_t hitsDone) {
  // The last interval repeats for further hits. With intervals 200 and 300, the waits after hits
  // 1, 2 and 3 are 200, 300 and 300.
  return At(spell.everyHitInterval, std::min(hitsDone, Count(spell.everyHitInterval) - 1));
}

// Carries out one hit of the running cast. The spell and cast are held in locals because an effect
// can end the cast and clear `casting` before this returns.
void SpellHit(BattleObj& battle, BattleHero& hero) {
  BattleSpellCastingInst& casting = hero.spellCastingInst;
  BattleSpell& spell = *casting._castingSpell;
  const auto cast = casting._castParam;
  // Uses the count before it is raised, so the first hit reads interval 0 while its own index
  // becomes 1. Both fields are written before any effect runs, as a later write could land in a
  // cast that has been cleared or replaced.
  casting._nextHitLeftTime = GetNextHitInterval(spell, casting._hittedCount);
  const int32_t hitIndex = ++casting._hittedCount;
  BATTLE_TRACE(battle, "BattleSpellControl.SpellHit hero {0} spell {1} hitindex {2}", hero.objId, spell.DescId,
               hitIndex);

  // A spell that fires bullets stops here: neither the hit output nor the effect rows are run by
  // this function.
  if (BattleSpellSvc::NeedCreateBulletOnHit(spell)) {
    BattleSpellBulletControl::CreateBullet(hero, spell, *cast, hitIndex);
    return;
  }
  NotifySpellHitOutput(hero, spell, *cast, hitIndex);
  BattleSpellSvc::DoSpellEffect(battle, spell, *cast, hitIndex, 0);
}

void SpellBeginPrepare(BattleObj& battle, BattleHero& hero, int32_t prepareTime) {
  BattleSpellCastingInst& casting = hero.spellCastingInst;
  const BattleSpell& spell = *casting._castingSpell;
  const auto cast = casting._castParam;
  // The timer and stage are set before the event at the end, so buffs it activates find the cast
  // already in its prepare stage.
  casting._nextStageLeftTime = prepareTime;
  casting._castStage = SpellCastStage::Prepare;
  BATTLE_TRACE(battle, "BattleSpellControl.SpellBeginPrepare hero {0} spell {1}", hero.objId, spell.DescId);
  NotifySpellPrepareOutput(hero, spell, *cast);
  CheckChangeAITarget(hero, spell, cast->selectTarget);

  // The local keeps the trigger alive for the whole event, which is given just a raw pointer to
  // it.
  const auto trigger = BattleSpellSvc::CreateCastTrigger(hero, *cast);
  SpellBuffEvent::ActiveBuffOnEvent(battle, hero, BuffEffectEvent::PrepareCastSpell, 0, trigger.get());
}

void SpellBeginAttack(BattleObj& battle, BattleHero& hero) {
  BattleSpellCastingInst& casting = hero.spellCastingInst;
  BattleSpell& spell = *casting._castingSpell;
  const auto cast = casting._castParam;
  BATTLE_TRACE(battle, "BattleSpellControl.SpellBeginAttack hero {0} spell {1}", hero.objId, spell.DescId);
  casting._castStage = SpellCastStage::Attack;
  // Leaves the duration to UpdateAttackStage, which runs later in the same update if the cast is
  // still in this stage. Attack comes last because its buff event can end the cast.
  casting._nextStageLeftTime = BattleSpellCastingInst::NotTimed;
  Attack(hero, spell, *cast);
}

void SpellBeginHit(BattleObj& battle, BattleHero& hero) {
  BattleSpellCastingInst& casting = hero.spellCastingInst;
  BATTLE_TRACE(battle, "BattleSpellControl.SpellBeginHit hero {0} spell {1}", hero.objId,
               casting._castingSpell->DescId);
  casting._castStage = SpellCastStage::Hit;
  casting._nextStageLeftTime = BattleSpellCastingInst::NotTimed;
  // Counted here and not in SpellHit, so a spell with several hits is recorded once.
  BattleStatisticSvr::OnManualSpellHits(battle, *casting._castParam, *casting._castingSpell);
  // The first hit lands on entering the stage. The hit timer then measures the wait for the
  // second.
  SpellHit(battle, hero);
}

void UpdatePrepareStage(BattleObj& battle, BattleHero& hero) {
  BattleSpellCastingInst& casting = hero.spellCastingInst;
  if (casting._nextStageLeftTime == BattleSpellCastingInst::NotTimed) {
    const BattleSpell& spell = *casting._castingSpell;
    // A manual spell cast by the hero gets a prepare time of 0, so it still raises the prepare
    // output and event but goes on to the attack in this same update.
    const bool skipped = casting._castParam->isHeroCastManualSpell;
    SpellBeginPrepare(battle, hero, skipped ? 0 : BattleSpellSvc::ScaleBySpeed(hero, spell, spell.prepareTime));
    // The prepare event can end the cast, and SpellBeginAttack would then dereference a missing
    // spell.
    if (!casting._castingSpell) return;
  } else {
    BattleLogicUpdate::UpdateTimeLeft(casting._nextStageLeftTime);
  }
  if (casting._nextStageLeftTime == 0) SpellBeginAttack(battle, hero);
}

// The first update sets the scaled duration without counting it down. An attack time that scales
// to 0 therefore passes straight on to the hit stage.
void UpdateAttackStage(BattleObj& battle, BattleHero& hero) {
  BattleSpellCastingInst& casting = hero.spellCastingInst;
  if (casting._nextStageLeftTime == BattleSpellCastingInst::NotTimed) {
    const BattleSpell& spell = *casting._castingSpell;
    casting._nextStageLeftTime = BattleSpellSvc::ScaleBySpeed(hero, spell, spell.attackTime);
  } else {
    BattleLogicUpdate::UpdateTimeLeft(casting._nextStageLeftTime);
  }
  if (casting._nextStageLeftTime == 0) SpellBeginHit(battle, hero);
}

// Runs two timers side by side, one for the stage and one for the next hit. The update that sets
// the stage time counts neither down, so the wait after the first hit starts with the following
// update.
void UpdateHitStage(BattleObj& battle, BattleHero& hero) {
  BattleSpellCastingInst& casting = hero.spellCastingInst;
  const BattleSpell& spell = *casting._castingSpell;
  if (casting._nextStageLeftTime == BattleSpellCastingInst::NotTimed) {
    casting._nextStageLeftTime = BattleSpellSvc::ScaleBySpeed(hero, spell, spell.hitTime);
  } else {
    BattleLogicUpdate::UpdateTimeLeft(casting._nextStageLeftTime);
    BattleLogicUpdate::UpdateTimeLeft(casting._nextHitLeftTime);
  }

  // At most one hit is made here per update, even if the next interval is 0.
  if (casting._hittedCount < casting._needHitCount && casting._nextHitLeftTime == 0) {
    // Some spells stop when the selected hero dies between hits. The interrupt used is one that
    // NeedInterrupt accepts even for spells marked `noInterrupt`.
    if (spell.selectTargetDeadEndSpell && casting._selectHero && BattleHeroExt::IsDead(*casting._selectHero)) {
      InterruptSpell(battle, hero, SpellInterruptEvent::SystemInterrup, &hero);
    } else {
      SpellHit(battle, hero);
    }
  }
  // Both conditions must hold, so a stage time that runs out early waits for the remaining hits,
  // and early hits wait for the stage time. If the cast was already ended above, EndSpell finds no
  // spell and leaves it at that.
  if (casting._hittedCount >= casting._needHitCount && casting._nextStageLeftTime == 0) EndSpell(battle, hero, false);
}

// A resume time of 0 means that nothing is pending. Otherwise it is a point in battle time, not a
// duration: 5000 clears the freeze on the first update at or after 5000 ms.
void ResumeFrozenOthers(BattleObj& battle, BattleHero& hero) {
  const int32_t resumeTime = hero.castSpellfreezeOtherTimeResumeTime;
  if (resumeTime == 0 || BattleObjExt::GetLogicTimeMs(battle) < resumeTime) return;

  BATTLE_TRACE(battle,
               "BattleSpellControl.UpdateCastingSpellControl hero {0} at castSpellfreezeOtherTimeResumeTime {1}",
               hero.objId, resumeTime);
  hero.castSuperSpellFreezeOther = 0;
  hero.castSpellfreezeOtherTimeResumeTime = 0;
}

}  // namespace

// The freeze and the bullets are handled whether or not the hero is casting. Bullets come after
// the cast, so they see what this update's stages have done.
void UpdateHeroSpell(BattleObj& battle, BattleHero& hero) {
  ResumeFrozenOthers(battle, hero);
  battle._stackOverFlowCallCounter = 0;
  UpdateCastingSpellControl(battle, hero);
  BattleSpellBulletControl::UpdateBullet(battle, hero);
}

// Each stage can end the cast or start another, so the next is chosen by the state that it leaves.
void UpdateCastingSpellControl(BattleObj& battle, BattleHero& hero) {
  // A reference, so the checks below see the stage as it is after the previous step. With prepare
  // and attack times of 0, one update can go from prepare to the first hit.
  const BattleSpellCastingInst& casting = hero.spellCastingInst;
  if (!casting._castingSpell) return;

  if (casting._castStage == SpellCastStage::Prepare) UpdatePrepareStage(battle, hero);
  if (casting._castStage == SpellCastStage::Attack) UpdateAttackStage(battle, hero);
  if (casting._castStage == SpellCastStage::Hit) UpdateHitStage(battle, hero);
}

// Does the whole cast in one call with a single hit. It does not touch `spellCastingInst` itself,
// so a timed cast can be under way meanwhile, and it raises neither the prepare event nor the end
// of a spell.
void CastInstantSpell(BattleHero& hero, BattleSpell& spell, SpellCastParam& castParam) {
  constexpr int32_t kOnlyHit = 1;
  BATTLE_TRACE(hero.Battle, "BattleSpellControl.CastInstantSpell hero {0} spell {1}", hero.objId, spell.DescId);
  NotifySpellPrepareOutput(hero, spell, castParam);
  Attack(hero, spell, castParam);
  if (BattleSpellSvc::NeedCreateBulletOnHit(spell)) {
    BattleSpellBulletControl::CreateBullet(hero, spell, castParam, kOnlyHit);
  } else {
    BattleSpellSvc::DoSpellEffect(*hero.Battle, spell, castParam, kOnlyHit, 0);
  }
}

// Replaces the cast's attack targets. A rule with a target type of its own selects them; otherwise
// the list is built from what the cast has selected.
void CalcSpellAttackTarget(BattleHero& hero, BattleSpell& spell, SpellCastParam& castParam) {
  if (EffectTargetType{spell.attackTargetDesc->targetType} != EffectTargetType::None) {
    auto targets = TargetSelectSvc::SelectEffectTarget(*hero.Battle, castParam, *spell.attackTargetDesc);
    castParam.attackTargetList = MakeShared<EffectTargetList>(std::move(targets));
    return;
  }

  const auto selected = castParam.selectTarget;
  const Vector3IntFloat position = castParam.selectPosition.value_or(Vector3IntFloat());
  castParam.attackTargetList = MakeShared<EffectTargetList>();
  // One entry is added even when no hero is selected; it then stands for a bare position. Its
  // coordinates come from the cast's selected position, not from where the hero stands.
  castParam.attackTargetList->push_back(
      MakeShared<EffectTarget>(EffectTargetType::None, selected, position.x, position.z));
  // Splitting belongs to normal attacks, so other spells keep the single entry.
  if (!BattleSpellSvc::IsNormalSpell(spell)) return;

  const int64_t extraNum = BattleHeroExt::GetPropNoCheck(hero, CSPropIDType::SplitAtcExtraNum);
  if (extraNum > 0) AddNormalAtkTarget(hero, spell, castParam, extraNum);
  if (selected) {
    BATTLE_TRACE(hero.Battle, "BattleSpellControl.CalcSpellAttackTarget hero {0} selectTarget {1}", hero.DescId,
                 selected->DescId);
  }
}

// Closes the running cast, whether finished or interrupted. Without a cast it does no more than
// refresh the shown attack speed.
void EndSpell(BattleObj& battle, BattleHero& hero, bool isInterrupt) {
  hero.showAtkSpeedModifyRate = hero.AtkSpeedModifyRate;
  BattleSpellCastingInst& casting = hero.spellCastingInst;
  if (!casting._castingSpell) return;

  BattleSpell& spell = *casting._castingSpell;
  const auto cast = casting._castParam;
  // Remembered to detect a nested end. If it is 7 here and a buff's event ends the cast, the inner
  // call raises it to 8, and the outer call sees the difference and leaves without clearing a
  // second time.
  const int32_t cleanSeq = hero.spellCastingInstCleanSeq;
  if (hero.heroType == HeroType::AidHero && !HeroStateSvc::IsInState(hero, HeroStateID::HideShow)) {
    HeroStateSvc::AddState(hero, HeroStateID::HideShow);
  }
  // An interrupted spell raises its own event and does not count as cast for the buffs that react
  // to a completed spell.
  if (isInterrupt) {
    SpellBuffEvent::ActiveBuffOnEvent(battle, hero, BuffEffectEvent::SkillBeInterrupt, spell.DescId);
  } else {
    SpellBuffEvent::OnCastSpell(battle, hero, *cast);
  }
  BATTLE_TRACE(battle, "BattleSpellControl.EndSpell hero {0} spell {1} normal end {2}", hero.objId, spell.DescId,
               !isInterrupt);

  // A buff has ended this cast from within the event. Whatever runs now is a later cast.
  if (hero.spellCastingInstCleanSeq != cleanSeq) return;

  // Raised before clearing, so an outer EndSpell waiting on its event can tell that this one got
  // through.
  ++hero.spellCastingInstCleanSeq;
  spell.Clear();
  casting.Clear();
  NotifySpellEndOutput(hero, spell);
  // Comes last, when the casting state is already cleared. A spell started from here would
  // otherwise be wiped by the clearing above.
  SpellCastSequenceSvc::OnSpellEnd(hero, spell.DescId);
}

void InterruptSpell(BattleObj& battle, BattleHero& hero, SpellInterruptEvent interruptEvent, Ptr<BattleHero> attacker) {
  if (NeedInterrupt(battle, hero, interruptEvent)) DoInterrupt(battle, hero, interruptEvent, attacker);
}

// The order of the tests sets their rank. A super spell or a system interrupt stops even a
// `noInterrupt` spell, while a stun does not. Silence stops spells other than normal attacks, and
// a normal attack just when its own event list names silence.
bool NeedInterrupt(BattleObj&, const BattleHero& hero, SpellInterruptEvent interruptEvent) {
  using enum SpellInterruptEvent;
  const auto spell = hero.spellCastingInst._castingSpell;
  if (!spell) return false;
  if (interruptEvent == CastSuperSpell || interruptEvent == SystemInterrup) return true;
  if (spell->noInterrupt) return false;
  if (interruptEvent == BeStunState) return true;
  if (interruptEvent == BeSilenceState && !BattleSpellSvc::IsNormalSpell(*spell)) return true;
  return Contains(spell->interruptEvent, interruptEvent);
}

// Needs a running cast, which NeedInterrupt has confirmed for InterruptSpell. The output is sent
// first because EndSpell clears the spell and cast that it reports.
void DoInterrupt(BattleObj& battle, BattleHero& hero, SpellInterruptEvent interruptEvent, Ptr<BattleHero> attacker) {
  const BattleSpellCastingInst& casting = hero.spellCastingInst;
  BATTLE_TRACE(battle, "BattleSpellControl.InterruptSpell hero {0} spell {1} be interrupt event {2}", hero.objId,
               casting._castingSpell->DescId, interruptEvent);
  NotifySpellInterruptOutput(hero, *casting._castingSpell, *casting._castParam, interruptEvent, attacker);
  EndSpell(battle, hero, true);
}

void OnHurt(BattleObj& battle, BattleHero& hero, SpellCastParam& castParam, const HurtDataOne&) {
  const auto spell = hero.spellCastingInst._castingSpell;
  // Passing this is not enough: NeedInterrupt still asks that the spell is not `noInterrupt` and
  // that its event list names `BeDamage`.
  if (!spell || !spell->interruptBeDamage || HeroStateSvc::ImmuneBeControlled(hero, true)) return;
  InterruptSpell(battle, hero, SpellInterruptEvent::BeDamage, castParam.caster);
}

// Goes straight to EndSpell, so death also ends spells marked `noInterrupt`. Buffs get the
// interrupt event, but no interrupt output is sent, just the one for the end.
void OnHeroDie(BattleObj& battle, BattleHero& hero) {
  if (hero.spellCastingInst._castingSpell) EndSpell(battle, hero, true);
}

}  // namespace Brask::BattleSpellControl
