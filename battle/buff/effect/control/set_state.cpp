/*
 * Puts the owner of a buff into the states its row names and undoes that when the buff's effect is
 * removed. A state passes the immunity test and must be accepted by HeroStateSvc before its
 * consequences run: disrupting the target, clearing buffs and raising the control event. The
 * argument slots tie the two ends together, as DoEffectInner notes the accepted states there and
 * RemoveEffectInner takes back what it finds noted. InnerDoAddState notes nothing itself, so
 * whoever calls it directly has to keep track of the state.
 */
#include "battle/buff/effect/control/set_state.h"

#include "battle/ai/behavior/hero_behavior.h"
#include "battle/ai/body.h"
#include "battle/ai/move/walking.h"
#include "battle/buff/rules/buff_event.h"
#include "battle/buff/rules/buff_removal.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/host/battle_log.h"
#include "battle/host/frame/battle_logic_update.h"
#include "battle/spell/cast/spell_control.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/effect/row_params.h"
#include "battle/spell/state/cast_param.h"

namespace Brask {
namespace {

constexpr int32_t kStateSlots = 6;

// What a state from somebody else stops.
void Disrupt(BattleObj& battle, BattleHero& target, BattleHero& caster, HeroStateID id) {
  // The state has already been added at this point, so the question about the hero as a whole
  // takes the new state into account. The interrupts below go by the new id alone.
  if (target.aiData._moving && HeroStateSvc::IsInNoMoveState(target)) {
    AIHeroMoveSvc::StopMove(target, /*setSpeedToZero=*/true);
  }
  if (HeroStateSvc::IsInterruptSpellState(id)) {
    if (!AIHeroBehavior::CheckInMoveAction(target)) BattleHeroExt::SetAIAction(target, HeroActionType::Idle);
    BattleSpellControl::InterruptSpell(battle, target, SpellInterruptEvent::BeStunState, &caster);
    AIBody::DropFacingTarget(target);
  } else if (id == HeroStateID::Silence) {
    BattleSpellControl::InterruptSpell(battle, target, SpellInterruptEvent::BeSilenceState, &caster);
  }
  if (HeroStateSvc::IsInControlState(target)) {
    SpellBuffEvent::RemoveBuffOnEvent(battle, &target, BuffRemoveEvent::BeControll);
  }
}

void ApplyOwnRule(BattleObj& battle, BattleHero& target, HeroStateID id) {
  switch (id) {
    case HeroStateID::ImmuneBeControlled:
    case HeroStateID::OnlyCastActive: return SpellBuffSvc::RemoveAllControlBuff(battle, target);
    case HeroStateID::ImmuneDamage: return SpellBuffSvc::RemoveAllNegativeBuff(battle, target);
    case HeroStateID::StaticAtkSpeed: return BattleLogicUpdate::UpdateAtkSpeedInfo(target);
    default: return;
  }
}

}  // namespace

bool BuffEffectSetState::InnerDoAddState(BattleObj& battle, BattleHero& target, BattleHero& caster, HeroStateID id,
                                         SpellCastParam& castParam) {
  const bool isControl = HeroStateSvc::IsControlState(id);
  // Immunity is asked about only for a control state from somebody who is no friend, so one from a
  // friend goes on to AddState even on an immune creature.
  if (isControl && !BattleHeroSvc::CheckIsFriend(target, caster) &&
      HeroStateSvc::ImmuneBeControlled(target, /*checkSuper=*/true)) {
    return false;
  }
  if (!HeroStateSvc::AddState(target, id)) return false;

  // Needs the state in place, so it follows AddState. A state that a hero gives itself does not
  // stop its own movement or spell, but still gets its own rule and the control event.
  if (&target != &caster) Disrupt(battle, target, caster, id);
  ApplyOwnRule(battle, target, id);
  if (isControl) SpellBuffEvent::OnAddControlState(battle, caster, target, id, castParam);
  return true;
}

void BuffEffectSetState::DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t) const {
  const auto& [battle, buff, args, desc] = context;
  // A second pass would count the states again, while a slot holds one id and is taken back once.
  if (args.execCount != 0) {
    BATTLE_TRACE(battle, "BuffEffectSetState.DoEffectInner hero {0} buff {1} already exec", buff.owner->objId,
                 buff.DescId);
    return;
  }
  const auto states = ParamsOf(desc);
  for (int32_t slot = 0; slot < kStateSlots; ++slot) {
    const int32_t state = states[slot];
    // An empty or refused slot leaves its argument untouched. If a row names states 3, 0 and 8 and
    // 8 is refused, just the first slot is noted.
    if (state <= 0 || !InnerDoAddState(battle, *buff.owner, *castParam.caster, HeroStateID{state}, castParam)) continue;
    args.Arg(slot) = state;
    BATTLE_TRACE(battle, "BuffEffectSetState.DoEffectInner add {0}", state);
  }
}

void BuffEffectSetState::RemoveEffectInner(const BuffEffectContext& context) const {
  for (int32_t slot = 0; slot < kStateSlots; ++slot) {
    int64_t& state = context.args.Arg(slot);
    if (state <= 0) continue;
    HeroStateSvc::SubState(*context.buff.owner, static_cast<HeroStateID>(state));
    BATTLE_TRACE(context.battle, "BuffEffectSetState.RemoveEffectInner sub {0}", state);
    // Clearing the slot keeps a second removal from taking the same state back twice.
    state = 0;
  }
}

BRASK_EFFECT(BuffEffectSetState);

}  // namespace Brask
