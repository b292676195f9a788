// Reading and writing a creature's properties under the hit-point rules, blocks and change hooks, and the small
// helpers of its AI. Rates are per mille, and 0 when their denominator is.
#pragma once

#include "battle/fwd.h"
#include "battle/hero/state/battle_hero.h"
#include "core/math/fixed64.h"
#include "core/math/int_position.h"

namespace Brask::BattleHeroExt {

// 0 for an invalid id, where `GetPropNoCheck` throws for one outside the slots.
inline int64_t GetProp(const BattleHero& hero, CSPropIDType id) { return hero.prop.GetValue(id); }
inline int64_t GetPropNoCheck(const BattleHero& hero, CSPropIDType id) { return hero.prop.GetValueNoCheck(id); }

// 0 outside a battle between players.
int64_t GetPvpProp(const BattleHero& hero, CSPropIDType id);

inline int64_t GetHp(const BattleHero& hero) { return GetProp(hero, CSPropIDType::Hp); }
inline int64_t GetHpMax(const BattleHero& hero) { return GetProp(hero, CSPropIDType::HpMax); }
inline int64_t GetInitHpMax(const BattleHero& hero) { return GetProp(hero, CSPropIDType::InitHpMax); }
inline bool IsDead(const BattleHero& hero) { return hero.isDead || GetHp(hero) < 1; }

int64_t GetHpMaxCalcLoseHpMax(const BattleHero& hero);
int32_t GetHpRate(const BattleHero& hero);
int32_t GetHpRateByInitMaxHp(const BattleHero& hero);
int32_t GetHpLoseRate(const BattleHero& hero);
int64_t GetHpMaxLoseRate(const BattleHero& hero);
int64_t GetEergyRate(const BattleHero& hero);
int32_t GetDefUpRate(const BattleHero& hero);  // Against the defence at the start of the battle.
int64_t GetMinimumAtk(const BattleHero& hero);
int64_t GetShieldValue(const BattleHero& hero);

// Within -800 to 1500.
int32_t GetExtraNormalAtkRate(const BattleHero& hero);
int32_t GetExtraCastSpeedRate(const BattleHero& hero);

int32_t GetMoveSpeed(const BattleHero& hero);       // Thousandths of a map unit per second.
Fixed64 GetMoveSpeedFixed(const BattleHero& hero);  // Map units per second.

// Whether a buff blocks the property. With `needChange`, the value is added to the amount held back.
bool CheckHeroCannotProp(BattleHero& hero, CSPropIDType id, int64_t value, bool needChange);

// True when applied. Both can raise buff events.
bool AddProp(BattleHero& hero, CSPropIDType id, int64_t value);
bool SetProp(BattleHero& hero, CSPropIDType id, int64_t value);
void OnHeroPropChange(BattleHero& hero, CSPropIDType id);
void OnHeroDefChange(BattleHero& hero);

// Within 0 and the maximum. A change raises the buff event HpChg.
void AddHp(BattleHero& hero, int64_t value);
void SetHp(BattleHero& hero, int64_t newHp);

// The maximum becomes InitHpMax + value - LoseHpMax: calls do not accumulate, and 0 derives it afresh.
// Neither raises an event, even when it lowers the hit points.
void AddHpMax(BattleHero& hero, int64_t value);
void SetHpMax(BattleHero& hero, int64_t newHpMax);

void AddGrepHP(BattleHero& hero, int64_t value);
void SetGrepHP(BattleHero& hero, int64_t value);

inline Vector3IntFloat GetPosition(const BattleHero& hero) { return {hero.posX, 0, hero.posZ}; }
int32_t GetLinepos(const BattleHero& hero);
void SyncPosFacingFromAIMapActor(BattleHero& hero);

// Living ones only.
int32_t GetSelfSummonCount(const BattleHero& hero);

// Its AI target, while that is an enemy that can be selected.
Ptr<BattleHero> GetCanSelectAiTarget(BattleHero& hero);

// The target that a taunt, a partner or a lock imposes, in that order.
Ptr<BattleHero> GetForceAttackTarget(BattleHero& hero);

namespace ViewAction {
inline constexpr int32_t Standing = 0;
inline constexpr int32_t Moving = 1;
inline constexpr int32_t Busy = 2;  // Casting or controlled.
}  // namespace ViewAction

int32_t GetViewAction(BattleHero& hero, int32_t& actionParam);
bool NeedTurnOnMoveAttack(const BattleHero& hero);

// When the action changes, first runs the rule for leaving the old one.
void SetAIAction(BattleHero& hero, HeroActionType action);

}  // namespace Brask::BattleHeroExt
