// The operations of BattleHero that call the rules.
#include "battle/buff/effect/revival/moribund.h"
#include "battle/buff/effect/revival/revive.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/host/frame/battle_outputs.h"
#include "battle/host/state/battle_obj.h"

namespace Brask {

// The previous defender is killed before the new one is stored: its hit points go to 0 and it dies
// with the reason SKillRemove. Passing null therefore ends the old one without a successor.
void BattleHero::SetDefend(Ptr<BattleHero> defender) {
  if (const auto previous = GetDefend()) {
    BattleHeroExt::SetHp(*previous, 0);
    previous->SetDead(HeroDieReason::SKillRemove);
  }
  defend = defender;
}

// The flag keeps the pair balanced: a second call adds nothing, so the single -1 in WaitingEnd
// restores ForBitMove.
void BattleHero::SetWaitingReady() {
  if (WaitingReady) return;
  WaitingReady = true;
  BattleHeroExt::AddProp(*this, CSPropIDType::ForBitMove, 1);
}

void BattleHero::WaitingEnd() {
  if (!WaitingReady) return;
  WaitingReady = false;
  BattleHeroExt::AddProp(*this, CSPropIDType::ForBitMove, -1);
}

void BattleHero::ModifySynHp() {
  if (makeHpDirty && !isDead) BattleObjExt::SynHeroHpOutput(*Battle, *this);
  // Cleared even for a dead creature, whose pending change is thus dropped.
  makeHpDirty = false;
}

bool BattleHero::CheckMoribundDead() {
  if (!MoribundInfos || !isDead) return false;
  // With no revival left, it is refused only once its death event has been triggered.
  if (MoribundInfos->canRevivalCount < 1 && isTriggeredDieEvent) return false;

  // Cleared first, so that the HpChg event raised by AddHp meets a living creature.
  isDead = false;
  BattleHeroExt::AddHp(*this, 1);
  BuffEffectMoribundInfo::MoribundStart(*this);
  return true;
}

bool BattleHero::CheckRevivingDead() {
  if (!RevivingInfo || !isDead || RevivingInfo->_revivingCount < 1) return false;

  // Unlike near death, it is still dead while the change of hit points is announced.
  BattleHeroExt::SetHp(*this, 1);
  isDead = false;
  BuffEffectRevive::RevivingStart(*this);
  return true;
}

// True when no other ally is alive and none is reviving. Allies near death do not count, and lose
// their remaining time and revivals here.
bool BattleHero::CheckThisHeroFriendAlive() {
  if (!BattleHeroSvc::GetAliveFriendNoSelf(*Battle, *this).empty()) return false;
  bool revivingA = false;
  bool revivingB = false;
  if (CheckHasRevivingHero(revivingA, revivingB)) return false;

  for (const auto ally : BattleHeroSvc::GetAliveFriendBeMoribund(*Battle, *this, true)) {
    if (!ally->MoribundInfos) continue;
    ally->MoribundInfos->moribundSustainTime = 0;
    ally->MoribundInfos->canRevivalCount = -1;
  }
  return true;
}

// The flags remember the answer per side, so callers start them at false; once set, later calls
// for that side skip the list.
bool BattleHero::CheckHasRevivingHero(bool& revivingA, bool& revivingB) const {
  if ((revivingA && fightSide == BattleSide::SideA) || (revivingB && fightSide == BattleSide::SideB)) return true;

  for (const auto other : Battle->RevivingHeroList) {
    if (!BattleHeroSvc::CheckIsFriend(*other, *this)) continue;
    if (fightSide == BattleSide::SideA) revivingA = true;
    if (fightSide == BattleSide::SideB) revivingB = true;
    return true;
  }
  return false;
}

}  // namespace Brask
