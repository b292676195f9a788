// The enemy that a creature walks to and attacks, and the creature lists that the rest of the battle asks for.
#pragma once

#include "battle/fwd.h"
#include "core/base/maybe.h"

namespace Brask {

namespace AIHeroBehavior {

inline constexpr int32_t SelectTargetIntervalMs = 300;

// Takes a forced target at once; otherwise looks for the best enemy, once in that interval.
void SelectAttackEnemy(BattleHero& hero);

// None clears the target. Creatures that follow this one's choice get it as their cooperative target.
void SetAITarget(BattleHero& hero, Ptr<BattleHero> aiTarget);

// False without a target that it may attack.
bool TargetInAttackRange(BattleHero& hero);
bool CheckNeedSelectTarget(BattleHero& hero);

// The enemies that pass the filter of a near-death state; none for a creature without such settings.
Maybe<HeroList> GetTargetByMoribundState(BattleHero& hero, Ptr<const MoribundInfo> moribundInfo);
void DoMoribundStateFilter(BattleHero& hero);

}  // namespace AIHeroBehavior

namespace AIHeroTargetSelect {

// The best enemy by right, then distance, then by standing straight ahead. It may not be in the map yet.
Ptr<BattleHero> HeroSelectAITargetNearEnemy(BattleHero& hero);

// The same choice among the given enemies; none when the creature can select none of them.
Ptr<BattleHero> BestSelectable(BattleHero& hero, const HeroList& enemies);

// 0 out of attack range. Otherwise 1, plus 2 for the caster's AI target, plus 4 for one that has hurt the caster.
int32_t GetAiSelectRight(BattleHero& caster, BattleHero& target);

// Whether the target has hurt the caster.
bool ChenkHurtTime(const BattleHero& caster, const BattleHero& target);

// Those targets that remember the caster as an attacker forget it, and record no new one for `hurtCd` ms.
void RemoveHurtTimeForTarget(BattleHero& caster, const HeroList& targets, int32_t hurtCd);

// Whether `HeroSelectNearHero` would list `other`.
bool IsNearHero(BattleHero& hero, BattleHero& other, bool isEnemy, bool isAlive, bool isCanSelectMoribund,
                bool includeSelf);

// Each list is in the order of the battle's creatures, whatever its name says, and holds no shadow.
HeroList HeroSelectNearHero(BattleHero& hero, bool isEnemy, bool isAlive, bool isCanSelectMoribund, bool includeSelf);
HeroList AliveHeroNoCheckBySide(const BattleObj& battle, int32_t fightSide);
HeroList GetSummonBySide(const BattleObj& battle, int32_t initSide);

}  // namespace AIHeroTargetSelect
}  // namespace Brask
