/*
 * Keeps one counter for each state of a creature and derives from the counters what it may do. A
 * state is on while its counter is above 0, so several sources can hold it at once and it ends
 * with the last of them. Raising and lowering also send outputs and tell the view about freezing
 * and hiding. The remaining functions combine states into answers about selection, movement,
 * casting and immunity, and nearly all of them only read.
 */
#include "battle/hero/rules/hero_state_svc.h"

#include "battle/buff/rules/immunity.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/host/battle_log.h"
#include "battle/host/battle_obj_ext.h"
#include "battle/host/frame/battle_logic_update.h"
#include "battle/host/frame/battle_outputs.h"
#include "battle/host/record/hero_outputs.h"
#include "battle/host/record/io_type.h"
#include "battle/spell/book/spell_kinds.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/spell_displacement.h"
#include "config/battle/spell_desc.h"
#include "core/base/arith.h"

namespace Brask::HeroStateSvc {
namespace {

using enum HeroStateID;

// The argument of the stop and hide notices.
constexpr int32_t kOff = 0;
constexpr int32_t kOn = 1;

// Indexes without a range check, so callers must have tested the id first, by IsValidID or
// IsInState.
int32_t& Counter(BattleHero& hero, HeroStateID id) { return hero.state.value[static_cast<size_t>(id)]; }

template <class... Ids>
bool IsInAny(const BattleHero& hero, Ids... ids) {
  // True as soon as one of them is above 0.
  return ((hero.state.value[static_cast<size_t>(ids)] > 0) || ...);
}

void NotifyLook(BattleHero& hero, HeroStateID id, int32_t onOrOff) {
  if (id == Frozen) BattleObjExt::NotifyHeroStopState(*hero.Battle, hero.objId, onOrOff);
  if (id == HideShow) BattleObjExt::NotifyHeroHideState(*hero.Battle, hero.objId, onOrOff);
}

void NotifyRemoved(BattleHero& hero, HeroStateID id) {
  if (!OutputsOn()) return;
  BattleObjExt::SendOutput(*hero.Battle, BattleIOType::RemoveState, RemoveStateOutput{hero.objId, ToInt(id)});
}

bool IsKindForbidden(const BattleHero& hero, const BattleSpell& spell) {
  // Normal spells are stopped here by Disarm alone and ignore Silence; the lines below hold for
  // other spells only.
  if (BattleSpellSvc::IsNormalSpell(spell)) return IsInAny(hero, Disarm);
  // A creature forced onto a target may be limited to its normal spell, which has the same effect
  // as Silence.
  if (IsInAny(hero, Silence) || (hero.forceAttackTarget && hero.forceAttackOnlyNormalSpell)) return true;
  return IsInAny(hero, Palsy) && BattleSpellSvc::IsAutoSpell(spell);
}

bool IsDisplacementForbidden(const BattleHero& hero, const BattleSpell& spell) {
  if (IsInAny(hero, NoMove) && spell.isDisplacement == 1) return true;

  const auto row = SpellDescMgr::Instance().GetConfig(spell.DescId, spell.Level);
  // A spell without a config row is logged and counts as not forbidden.
  if (!row) {
    BattleLogExtension::Error(hero.Battle,
                              "HeroStateSvc.CanCastSpellAction:【ERROR】-> Not Found SpellId:{0},SpellLevel{1}",
                              spell.DescId, spell.Level);
    return false;
  }
  // Flash and Charge each have a stop state of their own, which leaves the other kind free.
  const SpellDisplacementType displacement{row->displacementType};
  return (displacement == SpellDisplacementType::Flash && IsInAny(hero, StopFlash)) ||
         (displacement == SpellDisplacementType::Charge && IsInAny(hero, StopCharge));
}

bool ImmuneToImpact(BattleHero& hero, BuffType2 tag) {
  if (hero.castSuperSpellFreezeOther != 0) return true;
  // This test can raise a buff event, so its place matters: a creature whose spell freezes the
  // others never reaches it, while one that is immune through the plain states below still does.
  // Another order would change which events are raised.
  if (HeroImmuneStateSvc::IsInState(hero, tag)) return true;
  return IsInAny(hero, HeroStateID::ImmuneBeControlled, ImmuneDamage, OnlyCastActive);
}

}  // namespace

// The range test has to come before the counter is read.
bool IsInState(const BattleHero& hero, HeroStateID id) { return IsValidID(id) && IsInAny(hero, id); }

bool AddState(BattleHero& hero, HeroStateID id) {
  if (!IsValidID(id)) return false;

  // Two sources of Stun take the counter from 0 to 1 to 2, and it then needs two SubState calls to
  // end. Only the step to 1 sends the AddState output.
  const int32_t count = ++Counter(hero, id);
  BATTLE_TRACE(hero.Battle, "HeroStateSvc.AddState hero {0} {1} {2}", hero.objId, id, count);
  if (count == 1 && OutputsOn()) {
    BattleObjExt::SendOutput(*hero.Battle, BattleIOType::AddState, AddStateOutput{hero.objId, ToInt(id)});
  }
  // A counter that was below 0 is still off after this, for example from -1 to 0, and the caller
  // is told so.
  if (count < 1) return false;

  // Sent on every successful raise, not just the first; the stun time below is likewise renewed by
  // each further stun.
  NotifyLook(hero, id, kOn);
  if (id == Stun) hero.lastAddStunTimeMs = BattleObjExt::GetLogicTimeMs(*hero.Battle);
  return true;
}

void SubState(BattleHero& hero, HeroStateID id) {
  // Lowering a state that is off does nothing, which keeps the counter from going below 0 here.
  if (!IsInState(hero, id)) return;

  const int32_t count = --Counter(hero, id);
  BATTLE_TRACE(hero.Battle, "HeroStateSvc.SubState hero {0} {1} {2}", hero.objId, id, count);
  if (count > 0) return;

  // Done after the counter has reached 0, so the recomputation already sees the state as ended.
  if (id == StaticAtkSpeed) BattleLogicUpdate::UpdateAtkSpeedInfo(hero);
  NotifyLook(hero, id, kOff);
  NotifyRemoved(hero, id);
}

void ClearState(BattleHero& hero, HeroStateID id) {
  if (!IsInState(hero, id)) return;

  // A SubState from a former holder then finds 0 and is ignored, unless the state has been raised
  // again in the meantime; then it lowers the new count.
  Counter(hero, id) = 0;
  BATTLE_TRACE(hero.Battle, "HeroStateSvc.ClearState hero {0} {1}", hero.objId, id);
  NotifyRemoved(hero, id);
}

bool IsControlState(HeroStateID id) {
  return id == NoMove || id == Stun || id == Sleep || id == Frozen || id == Fear || id == Suppress;
}

bool IsInterruptSpellState(HeroStateID id) {
  // Unlike the control states, this leaves out NoMove, which does not break a cast, and takes in
  // SystemNoAction.
  return id == Stun || id == Sleep || id == Frozen || id == SystemNoAction || id == Fear || id == Suppress;
}

bool IsInControlState(const BattleHero& hero) { return IsInAny(hero, NoMove, Stun, Sleep, Frozen, Suppress); }

bool IsInNoMoveState(const BattleHero& hero) {
  return IsInAny(hero, NoMove, Stun, Sleep, OnlyCastActive, ActiveNoMove, Frozen, SystemNoAction, Suppress);
}

bool IsInNoSpellState(const BattleHero& hero) {
  return IsInAny(hero, Stun, Sleep, StrongDisarm, Frozen, SystemNoAction, Suppress);
}

bool IsInImmuneDamageState(const BattleHero& hero) { return IsInAny(hero, ImmuneDamage, OnlyImmuneDamage); }

bool CanSelected(const BattleHero& hero) {
  // A creature in MoribundState fails this test and passes CanSelectedMoribund, so selecting both
  // kinds needs both questions.
  return !hero.isLeave && !IsInAny(hero, NoSelected, AllNotSelect, MoribundState);
}

bool CanSelectedMoribund(const BattleHero& hero) { return IsInAny(hero, MoribundState); }

bool CanSelectedWithStealth(const BattleHero& hero, Ptr<const BattleHero> caster) {
  // Without a caster, stealth always hides.
  return (caster && IsInAny(*caster, FieryEyesOfTruth)) || !IsInAny(hero, Stealth);
}

bool CanCastSpellAction(const BattleHero& hero, Ptr<const BattleSpell> spell) {
  // The order of these tests is the order of precedence: SystemNoAction stops even a creature that
  // is immune to control.
  if (IsInAny(hero, SystemNoAction)) return false;
  // Comes before the tests of level, Silence, Disarm and displacement, so none of those holds an
  // immune creature back.
  if (IsInAny(hero, HeroStateID::ImmuneBeControlled)) return true;
  if (!spell) return !IsInNoSpellState(hero);

  if (spell->Level < 1) return false;
  // A passive passes even while the creature is stunned or silenced.
  if (spell->category == SpellCategory::Passive) return true;
  // OnlyCastActive lets active spells through the no-spell states as well, but gives other spells
  // no such pass.
  if (IsInAny(hero, OnlyCastActive) && BattleSpellSvc::IsActiveSpell(*spell)) return true;
  return !IsInNoSpellState(hero) && !IsKindForbidden(hero, *spell) && !IsDisplacementForbidden(hero, *spell);
}

bool ImmuneBeControlled(const BattleHero& hero, bool checkSuper) {
  if (checkSuper && hero.castSuperSpellFreezeOther != 0) return true;
  // ImmuneControllCanMove protects from control only; forced movement and knock-downs do not look
  // at it.
  return IsInAny(hero, HeroStateID::ImmuneBeControlled, ImmuneDamage, OnlyCastActive, ImmuneControllCanMove);
}

bool ImmuneBeForceMove(BattleHero& hero) { return ImmuneToImpact(hero, BuffType2::ForceMove); }

bool ImmuneBeDown(BattleHero& hero) { return ImmuneToImpact(hero, BuffType2::BeDown); }

}  // namespace Brask::HeroStateSvc
