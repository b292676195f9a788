// Passing creatures into and out of the set that a charge carries.
#include "battle/ai/state/movement.h"
#include "battle/damage/effect/move/charge_effect.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_state_svc.h"

namespace Brask {

// Keeps two records of a carried creature in step: its place in the carrier's TakeHero set and one
// added Stun state, both put on or taken off together. A hand-over releases the creature from the
// old carrier first and goes on only if that succeeds.
bool SpellEffectCharge::ChargeTakeHero(Ptr<const ChargeInfo> chargeInfo, BattleHero& target, bool isAdd) {
  if (!chargeInfo || !chargeInfo->TakeInfo) return false;
  if (isAdd) {
    chargeInfo->TakeInfo->TakeHero.Add(&target);
    HeroStateSvc::AddState(target, HeroStateID::Stun);
  } else {
    chargeInfo->TakeInfo->TakeHero.Remove(&target);
    HeroStateSvc::SubState(target, HeroStateID::Stun);
  }
  return true;
}

void SpellEffectCharge::TakeSourceChange(Ptr<BattleHero> caster, BattleHero& newCaster, BattleHero& target) {
  constexpr int32_t kHandOverCooldownMs = 300;
  if (!caster) {
    target.beTakeSource = &newCaster;
    ChargeTakeHero(newCaster.aiData._chargeInfo.get(), target, /*isAdd=*/true);
    return;
  }

  // The cooldown guards hand-overs only; a first take, with no caster, returns before this test
  // and sets no cooldown.
  if (BattleHeroExt::IsDead(*caster) || BattleHeroExt::IsDead(newCaster) || target.beTakeCD > 0) return;
  if (!ChargeTakeHero(caster->aiData._chargeInfo.get(), target, /*isAdd=*/false)) return;
  target.beTakeCD = kHandOverCooldownMs;
  ChargeTakeHero(newCaster.aiData._chargeInfo.get(), target, /*isAdd=*/true);
  target.beTakeSource = &newCaster;
}

}  // namespace Brask
