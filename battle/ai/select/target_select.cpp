/*
 * Decides whom a creature fights and provides the lists of creatures that other rules choose from.
 * `SelectAttackEnemy` takes a forced target at once; otherwise, at intervals, it ranks the living
 * enemies with `BestSelectable` and changes target only when the gain is clear. Changes go through
 * `SetAITarget`, which also passes the new target to cooperating creatures. The `hurtTimeMap` of a
 * creature links the parts: an enemy listed there ranks higher and overrides the wish to keep the
 * current target.
 */
#include "battle/ai/select/target_select.h"

#include <cstdlib>

#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/host/battle_log.h"
#include "battle/host/rules/battle_map_svc.h"
#include "battle/host/state/battle_obj.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/target/target_filter.h"
#include "battle/world/map/ai_map_actor.h"

namespace Brask {
namespace {

// Enemies whose distances differ by less than this count as about equally near.
constexpr int32_t kNearlyAsNear = 2000;

bool IsMoribund(const BattleHero& hero) { return HeroStateSvc::IsInState(hero, HeroStateID::MoribundState); }

// Neither a magic field nor a shadow.
bool IsFighter(const BattleHero& hero) {
  return hero.heroType != HeroType::MagicField && hero.specialType != HeroSpecialType::Shadow;
}

// About state and not distance: the creature has not left and is not in the state that rules out
// selection.
bool IsWithinReach(const BattleHero& hero) {
  return !hero.isLeave && !HeroStateSvc::IsInState(hero, HeroStateID::AllNotSelect);
}

// Keeps the order of the battle's creature list, which matters to callers that take the first
// entry.
template <class Test>
HeroList CreaturesWhere(const BattleObj& battle, Test accepts) {
  HeroList found;
  found.reserve(battle.creatures.size());
  for (const Ptr<BattleHero> creature : battle.creatures) {
    if (accepts(*creature)) found.push_back(creature);
  }
  return found;
}

bool KeepsCurrentTarget(BattleHero& hero, BattleHero& best) {
  // An enemy in the hurt map overrides the wish to stay with the current target.
  if (AIHeroTargetSelect::ChenkHurtTime(hero, best)) return false;
  const auto current = BattleHeroExt::GetCanSelectAiTarget(hero);
  // With the best enemy at 5000, a current target at 6999 is kept and one at 7000 is given up.
  // This stops the creature from switching between enemies at similar distances.
  return current && BattleMapSvc::GetDistance(hero, *current) < BattleMapSvc::GetDistance(hero, best) + kNearlyAsNear;
}

bool IsStraighterAhead(const BattleHero& hero, const BattleHero& candidate, const BattleHero& best) {
  constexpr int32_t kLaneHalfWidth = 1000;
  constexpr int32_t kClearlyStraighter = 1500;
  const int32_t offset = std::abs(candidate.posX - hero.posX);
  // Compares sideways offsets along x. A candidate 300 off the line beats a best one that is 2000
  // off, as 300 is below 500, but not one that is 1700 off, as 300 is not below 200.
  return offset < kLaneHalfWidth && offset < std::abs(best.posX - hero.posX) - kClearlyStraighter;
}

}  // namespace

namespace AIHeroBehavior {

void SelectAttackEnemy(BattleHero& hero) {
  if (!HeroStateSvc::CanCastSpellAction(hero, nullptr)) return;
  if (const auto forced = BattleHeroExt::GetForceAttackTarget(hero)) {
    BATTLE_TRACE(hero.Battle, "AIHeroBehavior.SelectAttackEnemy hero {0}-{1} force attack {2}-{3}", hero.objId,
                 hero.DescId, forced->objId, forced->DescId);
    // A forced target skips the countdown, so it takes effect on the first call after it is set.
    SetAITarget(hero, forced);
    return;
  }

  BattleHeroAIData& ai = hero.aiData;
  if (ai._selectTargetTimeLeft != 0) return;
  ai._selectTargetTimeLeft = SelectTargetIntervalMs;
  const auto best = AIHeroTargetSelect::HeroSelectAITargetNearEnemy(hero);
  // Stored even when the current target is kept, and null when no enemy can be selected.
  ai._nearestEnemyTarget = best;
  // Finding nobody leaves the old target in place; this method does not clear it.
  if (best && best->MapActor->IsInMap() && !KeepsCurrentTarget(hero, *best)) SetAITarget(hero, best);
}

void SetAITarget(BattleHero& hero, Ptr<BattleHero> aiTarget) {
  const auto old = hero.aiData._targetInView;
  // Setting the same target again ends here, so the followers are not told a second time.
  if (aiTarget == old) return;
  hero.aiData._targetInView = aiTarget;
  // Clearing the target is not passed on: followers keep the cooperative target they had.
  if (!aiTarget) return;

  BATTLE_TRACE(hero.Battle, "AIHeroBehavior.SetAITarget hero {0}-{1} target old {2}-{3} new {4}-{5}", hero.objId,
               hero.DescId, old ? old->objId : 0, old ? old->DescId : 0, aiTarget->objId, aiTarget->DescId);
  for (const Ptr<BattleHero> follower : hero.aiData._herosNeedSyncAttackTarget) {
    BATTLE_TRACE(hero.Battle,
                 "AIHeroBehavior.SetAITarget hero {0}-{1} ai target to {2}-{3}, sync cooperative to hero {4}-{5}",
                 hero.objId, hero.DescId, aiTarget->objId, aiTarget->DescId, follower->objId, follower->DescId);
    // A follower that is on the new target's side is skipped and keeps its earlier partner and
    // target.
    if (BattleHeroSvc::CheckIsFriend(*follower, *aiTarget)) continue;
    follower->cooperativePartner = &hero;
    follower->cooperativeAttackTarget = aiTarget;
  }
}

bool TargetInAttackRange(BattleHero& hero) {
  const auto target = BattleHeroExt::GetCanSelectAiTarget(hero);
  if (!target) return false;
  // Widened before the addition so that neither the sum nor its square overflows. An attack
  // distance of 1500 and a radius of 500 give 2000: 1999 is in range, 2000 is not.
  const int64_t reach = int64_t{BattleHeroSvc::GetHeroAttackDist(hero)} + target->ModelRadius;
  return BattleMapSvc::GetDistanceSqr(hero, *target) < reach * reach;
}

bool CheckNeedSelectTarget(BattleHero& hero) {
  // With a forced target the answer is yes even when the current one is in range, so that the
  // selection gets to switch to the forced one.
  return !TargetInAttackRange(hero) || BattleHeroExt::GetForceAttackTarget(hero);
}

Maybe<HeroList> GetTargetByMoribundState(BattleHero& hero, Ptr<const MoribundInfo> moribundInfo) {
  BattleObj& battle = *hero.Battle;
  // Empty means that the creature has no moribund data, while an empty list means that the filter
  // left nobody. The test also protects the use of `moribundInfo` below, which
  // `DoMoribundStateFilter` takes from the same member.
  if (!hero.MoribundInfos) {
    BattleLogExtension::Trace(battle, "AIHeroBehavior.getTargetByMoribundState:【Error】 NotFound spell");
    return std::nullopt;
  }

  HeroList enemies = BattleHeroSvc::GetAliveEnemy(battle, hero);
  const auto cast = hero.spellCastingInst._castParam;
  TargetFilterSvc::FilterTarget(battle, hero, hero.spellCastingInst._castingSpell,
                                TargetFliterType{moribundInfo->filterType}, moribundInfo->filterParam1, enemies,
                                cast.get());
  return enemies;
}

void DoMoribundStateFilter(BattleHero& hero) {
  if (!IsMoribund(hero)) return;
  const auto enemies = GetTargetByMoribundState(hero, hero.MoribundInfos.get());
  // When nobody passes the filter, the current target stays.
  if (enemies && !enemies->empty()) SetAITarget(hero, enemies->front());
}

}  // namespace AIHeroBehavior

namespace AIHeroTargetSelect {

Ptr<BattleHero> HeroSelectAITargetNearEnemy(BattleHero& hero) {
  HeroList enemies = BattleHeroSvc::GetAliveEnemy(*hero.Battle, hero);
  std::erase_if(enemies, [](Ptr<BattleHero> enemy) { return IsMoribund(*enemy); });
  return BestSelectable(hero, enemies);
}

Ptr<BattleHero> BestSelectable(BattleHero& hero, const HeroList& enemies) {
  Ptr<BattleHero> best;
  int32_t bestRight = 0;
  int64_t nearest = 0;
  for (const Ptr<BattleHero> enemy : enemies) {
    if (!HeroStateSvc::CanSelected(*enemy) || !HeroStateSvc::CanSelectedWithStealth(*enemy, &hero)) continue;

    const int32_t right = GetAiSelectRight(hero, *enemy);
    const int64_t distance = BattleMapSvc::GetDistance(hero, *enemy);
    // A higher right beats any distance. At equal right, take A at 5000, 2500 to the side, then B
    // at 6500, 200 to the side: B wins as the straighter one, being less than 2000 farther. Listed
    // the other way round, A wins because it is nearer, so the order of the list matters.
    if (!best || right > bestRight || (right == bestRight && distance < nearest)) {
      best = enemy;
      bestRight = right;
      nearest = distance;
    } else if (right == bestRight && distance < nearest + kNearlyAsNear && IsStraighterAhead(hero, *enemy, *best)) {
      best = enemy;  // Later enemies are still measured against the nearest one.
    }
  }
  return best;
}

int32_t GetAiSelectRight(BattleHero& caster, BattleHero& target) {
  constexpr int32_t kInRange = 1;
  constexpr int32_t kCurrentTarget = 2;
  constexpr int32_t kAttacker = 4;
  if (!BattleHeroSvc::InAttackRange(caster, target)) return 0;
  // The weights add up without ties: 1 in range, 3 for the current target, 5 for an attacker, 7
  // for both. A new attacker therefore outranks the current target, but out of range both count
  // for nothing.
  return kInRange + (caster.aiData._targetInView == &target ? kCurrentTarget : 0) +
         (ChenkHurtTime(caster, target) ? kAttacker : 0);
}

bool ChenkHurtTime(const BattleHero& caster, const BattleHero& target) {
  return caster.hurtTimeMap.Contains(target.objId);
}

void RemoveHurtTimeForTarget(BattleHero& caster, const HeroList& targets, int32_t hurtCd) {
  for (const Ptr<BattleHero> target : targets) {
    // The entry removed is the caster's in the target's map, so it is the target that stops
    // ranking the caster as an attacker. Targets without such an entry are left untouched.
    if (!target->hurtTimeMap.Remove(caster.objId)) continue;
    // Starts a cooldown only where none is running; one in progress is neither extended nor
    // shortened.
    if (hurtCd > 0 && target->hurtCd < 1) target->hurtCd = hurtCd;
    BattleLogExtension::Trace(
        caster.Battle,
        "SpellEffectRemoveHurtTimeForTarget.DoEffectInner:【INFO】:spellEffect RemoveHurtTime Suc! "
        "caster:{0},target:{1};casterObj:{2}",
        caster.DescId, target->DescId, caster.objId);
  }
}

bool IsNearHero(BattleHero& hero, BattleHero& other, bool isEnemy, bool isAlive, bool isCanSelectMoribund,
                bool includeSelf) {
  // Being a friend when an enemy is wanted, or the reverse, rules the creature out. No distance is
  // measured here.
  if (BattleHeroSvc::CheckIsFriend(other, hero) == isEnemy || (!includeSelf && other.objId == hero.objId)) return false;
  if (!IsFighter(other) || (!isCanSelectMoribund && IsMoribund(other)) || !IsWithinReach(other)) return false;
  // Without `isAlive` the dead are let in alongside the living; it does not ask for the dead
  // alone.
  if (isAlive && BattleHeroExt::IsDead(other)) return false;
  return !hero.Battle->booSpace.bOpen || !BattleMapSvc::BossSpacelogic(hero, &other, {}, BossSpaceLogic::Select);
}

HeroList HeroSelectNearHero(BattleHero& hero, bool isEnemy, bool isAlive, bool isCanSelectMoribund, bool includeSelf) {
  return CreaturesWhere(*hero.Battle, [&](BattleHero& other) {
    return IsNearHero(hero, other, isEnemy, isAlive, isCanSelectMoribund, includeSelf);
  });
}

HeroList AliveHeroNoCheckBySide(const BattleObj& battle, int32_t fightSide) {
  return CreaturesWhere(battle, [&](const BattleHero& hero) {
    // Goes by the current fight side and ignores whether the creature has left or can be selected.
    return hero.fightSide == fightSide && IsFighter(hero) && !IsMoribund(hero) && !BattleHeroExt::IsDead(hero);
  });
}

HeroList GetSummonBySide(const BattleObj& battle, int32_t initSide) {
  return CreaturesWhere(battle, [&](const BattleHero& hero) {
    // Goes by the initial side, so a summon that has changed its fight side still counts for its
    // first one. Moribund summons are included.
    return hero.initSide == initSide && hero.heroType == HeroType::Summon && IsFighter(hero) && IsWithinReach(hero) &&
           !BattleHeroExt::IsDead(hero);
  });
}

}  // namespace AIHeroTargetSelect
}  // namespace Brask
