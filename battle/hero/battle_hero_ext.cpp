/*
 * Reads a creature's properties, changes them together with their follow-up effects, and switches
 * its current action. AddProp and SetProp are the general way in: they refuse blocked properties,
 * send Hp and HpMax to their own functions, and pass other changes on to OnHeroPropChange. The hit
 * point functions write through Store, which raises no event of its own, so AddHp and SetHp raise
 * HpChg themselves. Rates are per mille. SetAIAction ends the old action through LeaveAction
 * before it records the new one.
 */
#include "battle/hero/battle_hero_ext.h"

#include <algorithm>

#include "battle/ai/move/charge.h"
#include "battle/ai/move/skill_moves.h"
#include "battle/ai/move/walking.h"
#include "battle/buff/rules/buff_event.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/host/battle_log.h"
#include "battle/host/frame/battle_logic_update.h"
#include "battle/host/record/hero_info.h"
#include "battle/host/state/battle_obj.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"
#include "battle/world/map/ai_map_actor.h"
#include "core/base/arith.h"

namespace Brask::BattleHeroExt {
namespace {

constexpr int32_t kMinExtraSpeedRate = -800;
constexpr int32_t kMaxExtraSpeedRate = 1500;

// Multiplies before dividing, because these are integers: 1 of 3 gives 333, where dividing first
// would give 0.
int64_t Rate(int64_t part, int64_t whole) { return Div(part * PerMille, whole); }

// Limits only the value returned; the stored property keeps its full amount. A property of 2000
// reads as 1500, and one of -900 as -800.
int32_t ExtraSpeedRate(const BattleHero& hero, CSPropIDType id) {
  return std::clamp(static_cast<int32_t>(GetProp(hero, id)), kMinExtraSpeedRate, kMaxExtraSpeedRate);
}

// Skips the block list and OnHeroPropChange, so a caller has to keep the value in range and raise
// the events it needs.
void Store(BattleHero& hero, CSPropIDType id, int64_t value) { hero.prop.SetValueNoCheck(id, value, false); }

void OnHpChange(BattleHero& hero) { SpellBuffEvent::ActiveBuffOnEvent(*hero.Battle, hero, BuffEffectEvent::HpChg); }

// Says nothing about sides, so a friend can pass; IsSelectableEnemy adds that test.
bool IsSelectable(Ptr<BattleHero> target) { return target && !target->isDead && HeroStateSvc::CanSelected(*target); }

bool IsSelectableEnemy(const BattleHero& hero, Ptr<BattleHero> target) {
  return IsSelectable(target) && !BattleHeroSvc::CheckIsFriend(hero, *target);
}

void OnEnterMapEnd(BattleHero& hero) {
  BattleObj& battle = *hero.Battle;
  // The random number is drawn only when both conditions hold. Changing either one shifts the
  // battle's later draws.
  if (hero.enterRandomNormalCd > 0 && hero.normalSpell) {
    hero.normalSpell->cd = battle.Random.Next(hero.enterRandomNormalCd);
  }
  SpellBuffEvent::ActiveBuffOnEvent(battle, hero, BuffEffectEvent::EnterMapEnd);

  // Only a dead creator is told; recorded battles depend on it.
  if (!hero.creator || !IsDead(*hero.creator)) return;
  // The dead creator is the trigger's caster and the arriving summon its target. The local holds a
  // count on the trigger while the event runs.
  const auto trigger = MakeShared<EffectTrigger>();
  trigger->triggerCaster = hero.creator;
  trigger->triggerTarget = &hero;
  SpellBuffEvent::ActiveBuffOnEvent(battle, *hero.creator, BuffEffectEvent::SelfSummonEnterMapEnd, hero.DescId,
                                    trigger.get());
}

// Reads `_action`, so it has to run while the old action is still recorded. Actions without a case
// need no ending.
void LeaveAction(BattleHero& hero) {
  switch (hero.aiData._action) {
    case HeroActionType::EnterMap: return OnEnterMapEnd(hero);
    case HeroActionType::Charge: return AIHeroMoveSvc::ChargeEnd(hero);
    case HeroActionType::Jump: return AIHeroMoveSvc::JumpEnd(hero);
    case HeroActionType::Fly: return AIHeroMoveSvc::FlyEnd(hero);
    case HeroActionType::ForceMove: return AIHeroMoveSvc::ForceMoveEnd(hero);
    default: return;
  }
}

}  // namespace

int64_t GetPvpProp(const BattleHero& hero, CSPropIDType id) { return hero.Battle->isPVP() ? GetProp(hero, id) : 0; }

int64_t GetHpMaxCalcLoseHpMax(const BattleHero& hero) {
  return GetHpMax(hero) - GetProp(hero, CSPropIDType::LoseHpMax);
}

// The rates differ in their base. With 400 hit points, a maximum of 800 and an initial maximum of
// 1000, GetHpRate gives 500, GetHpRateByInitMaxHp 400, GetHpLoseRate 500 and GetHpMaxLoseRate 200.
int32_t GetHpRate(const BattleHero& hero) { return static_cast<int32_t>(Rate(GetHp(hero), GetHpMax(hero))); }

int32_t GetHpRateByInitMaxHp(const BattleHero& hero) {
  return static_cast<int32_t>(Rate(GetHp(hero), GetInitHpMax(hero)));
}

int32_t GetHpLoseRate(const BattleHero& hero) {
  return static_cast<int32_t>(Rate(GetHpMax(hero) - GetHp(hero), GetHpMax(hero)));
}

int64_t GetHpMaxLoseRate(const BattleHero& hero) {
  return Rate(GetInitHpMax(hero) - GetHpMax(hero), GetInitHpMax(hero));
}

int64_t GetEergyRate(const BattleHero& hero) {
  return Rate(GetProp(hero, CSPropIDType::Energy), GetProp(hero, CSPropIDType::EnergyMax));
}

int32_t GetDefUpRate(const BattleHero& hero) {
  // The starting defence is the divisor below, so 0 or less is logged and counts as no gain.
  if (hero.startPropDef <= 0) {
    BattleLogExtension::Error(hero.Battle, "BattleHeroExt.GetDefUpRate error startdef {0} {1}", hero.objId,
                              hero.DescId);
    return 0;
  }
  // A start of 200 and a present value of 250 give 250; a defence below the start gives a negative
  // rate.
  return static_cast<int32_t>(Rate(GetProp(hero, CSPropIDType::Def) - hero.startPropDef, hero.startPropDef));
}

int64_t GetMinimumAtk(const BattleHero& hero) { return std::max<int64_t>(1, GetProp(hero, CSPropIDType::Atk)); }

int64_t GetShieldValue(const BattleHero& hero) {
  int64_t total = 0;
  for (const auto& shield : hero.shieldBuff) {
    // A shield marked for removal can still be in the list, but what remains of it no longer
    // counts.
    if (!shield->needRemove) total += shield->shieldRemain;
  }
  return total;
}

int32_t GetExtraNormalAtkRate(const BattleHero& hero) { return ExtraSpeedRate(hero, CSPropIDType::NormalSpellSpeed); }

int32_t GetExtraCastSpeedRate(const BattleHero& hero) { return ExtraSpeedRate(hero, CSPropIDType::CastSpellSpeed); }

int32_t GetMoveSpeed(const BattleHero& hero) { return static_cast<int32_t>(GetProp(hero, CSPropIDType::Speed)); }

Fixed64 GetMoveSpeedFixed(const BattleHero& hero) { return Fixed64::FromThousandths(GetMoveSpeed(hero)); }

// True means that the property is blocked. With `needChange` the refused value is added up in the
// block entry; AddProp and SetProp pass false, so there it is dropped.
bool CheckHeroCannotProp(BattleHero& hero, CSPropIDType id, int64_t value, bool needChange) {
  const auto blocked = hero.HeroCannotHasPropMap.find(id);
  if (blocked == hero.HeroCannotHasPropMap.end()) return false;
  if (needChange) blocked->second += value;
  return true;
}

bool AddProp(BattleHero& hero, CSPropIDType id, int64_t value) {
  if (CheckHeroCannotProp(hero, id, value, false)) return false;

  // Hp and HpMax need their own limits, so they leave the general path. For them the result is
  // true even when the value stays the same; for others, false also means that nothing changed.
  if (id == CSPropIDType::HpMax) {
    AddHpMax(hero, value);
  } else if (id == CSPropIDType::Hp) {
    AddHp(hero, value);
  } else {
    if (value == 0 || !hero.prop.AddValue(id, value, true)) return false;
    OnHeroPropChange(hero, id);
  }
  return true;
}

bool SetProp(BattleHero& hero, CSPropIDType id, int64_t value) {
  if (CheckHeroCannotProp(hero, id, value, false)) return false;

  if (id == CSPropIDType::HpMax) {
    SetHpMax(hero, value);
  } else if (id == CSPropIDType::Hp) {
    SetHp(hero, value);
  } else {
    // An equal value returns early, so setting it again does not repeat the follow-up work.
    if (value == GetProp(hero, id) || !hero.prop.SetValue(id, value, true)) return false;
    OnHeroPropChange(hero, id);
  }
  return true;
}

void OnHeroPropChange(BattleHero& hero, CSPropIDType id) {
  const auto relation = HeroProp::GetPropRelation(id);
  if (!relation) return;

  // The switch is on the final property and not on `id`, so ids that share one have the same
  // follow-up. An id without a relation has none.
  switch (relation->PropFinal) {
    case CSPropIDType::Speed: return hero.MapActor->SetToWalk(GetMoveSpeedFixed(hero));
    case CSPropIDType::Def: return OnHeroDefChange(hero);
    case CSPropIDType::AtkSpeedValue:
    case CSPropIDType::AtkSpeedRate: return BattleLogicUpdate::UpdateAtkSpeedInfo(hero);
    default: return;
  }
}

void OnHeroDefChange(BattleHero& hero) {
  SpellBuffEvent::ActiveBuffOnEvent(*hero.Battle, hero, BuffEffectEvent::PropChg, ToInt(CSPropIDType::Def));
}

void AddHp(BattleHero& hero, int64_t value) {
  const int64_t oldHp = GetHp(hero);

  // Grey hit points are cut only when the sum has to be clamped.
  hero.prop.AddValueNoCheck(CSPropIDType::Hp, value, false);
  // The sum is stored first and then brought back into range: 900 plus 300 with a maximum of 1000
  // becomes 1200, then 1000.
  if (GetHp(hero) < 0) {
    Store(hero, CSPropIDType::Hp, 0);
  } else if (GetHp(hero) > GetHpMax(hero)) {
    Store(hero, CSPropIDType::Hp, GetHpMax(hero));
  }
  // Compared after clamping, so healing a creature with full hit points raises no event.
  if (GetHp(hero) != oldHp) OnHpChange(hero);
}

void SetHp(BattleHero& hero, int64_t newHp) {
  // Clamped before storing, unlike in AddHp, so a value out of range is never written.
  const int64_t hp = std::min(GetHpMax(hero), std::max<int64_t>(0, newHp));
  if (hp == GetHp(hero)) return;
  Store(hero, CSPropIDType::Hp, hp);
  OnHpChange(hero);
}

void AddHpMax(BattleHero& hero, int64_t value) {
  // Counts from the initial maximum, not the present one: 1000 with a value of 200 and no
  // LoseHpMax gives 1200.
  SetHpMax(hero, GetInitHpMax(hero) + value - GetProp(hero, CSPropIDType::LoseHpMax));
}

void SetHpMax(BattleHero& hero, int64_t newHpMax) {
  // The maximum stays at 1 or more, so it can serve as the divisor of the rates.
  const int64_t hpMax = std::max<int64_t>(1, newHpMax);

  // Hit points go first, so grey hit points are checked against the old maximum.
  if (GetHp(hero) > hpMax) Store(hero, CSPropIDType::Hp, hpMax);
  Store(hero, CSPropIDType::HpMax, hpMax);
  // The initial maximum is only ever raised here. Lowering the maximum from 1000 to 800 leaves it
  // at 1000, which is what GetHpMaxLoseRate measures against.
  if (GetInitHpMax(hero) < hpMax) Store(hero, CSPropIDType::InitHpMax, hpMax);
}

void AddGrepHP(BattleHero& hero, int64_t value) {
  int64_t total = GetProp(hero, CSPropIDType::GrepHp) + value;
  if (total < 0) {
    total = 0;
  } else if (total > GetHpMax(hero)) {
    total = GetHpMax(hero) - GetHp(hero);
  }
  SetGrepHP(hero, total);
}

void SetGrepHP(BattleHero& hero, int64_t value) {
  // No range is applied here; a caller that needs one must apply it first.
  if (value == GetProp(hero, CSPropIDType::GrepHp)) return;
  Store(hero, CSPropIDType::GrepHp, value);
  BATTLE_TRACE(hero.Battle, "SetGrepHP:{0}", value);
}

// The creature must have a record.
int32_t GetLinepos(const BattleHero& hero) { return hero.heroInfo->LineupPos; }

void SyncPosFacingFromAIMapActor(BattleHero& hero) {
  const AIMapActor& actor = *hero.MapActor;
  hero.posX = actor.GetPosXInt();
  hero.posZ = actor.GetPosZInt();
  hero.facing = actor.Facing();
}

// Counts living summons of all rows, where SummonSteps::LivingSummons keeps to one.
int32_t GetSelfSummonCount(const BattleHero& hero) {
  const auto lives = [](Ptr<BattleHero> summon) { return !IsDead(*summon); };
  return static_cast<int32_t>(std::count_if(hero.summons.begin(), hero.summons.end(), lives));
}

Ptr<BattleHero> GetCanSelectAiTarget(BattleHero& hero) {
  const auto target = hero.aiData._targetInView;
  return IsSelectableEnemy(hero, target) ? target : nullptr;
}

Ptr<BattleHero> GetForceAttackTarget(BattleHero& hero) {
  // The order is the priority, and a target that cannot be selected gives way to the next. Only
  // the cooperative target has to be an enemy; the forced and the locked one may be friends.
  if (IsSelectable(hero.forceAttackTarget)) return hero.forceAttackTarget;
  if (IsSelectableEnemy(hero, hero.cooperativeAttackTarget)) return hero.cooperativeAttackTarget;
  if (IsSelectable(hero.lockAttackTarget)) return hero.lockAttackTarget;
  return nullptr;
}

int32_t GetViewAction(BattleHero& hero, int32_t& actionParam) {
  actionParam = 0;
  switch (hero.aiData._action) {
    // An entering creature shows as moving only while it is able to move.
    case HeroActionType::EnterMap: return AIHeroMoveSvc::CanMove(hero) ? ViewAction::Moving : ViewAction::Standing;
    case HeroActionType::MoveToTargetPos:
    case HeroActionType::OnlyMove:
    // These actions are decided before the test for casting and control, so they show as moving
    // even during either.
    case HeroActionType::Stealth: return ViewAction::Moving;
    default:
      if (hero.spellCastingInst._castingSpell || HeroStateSvc::IsInControlState(hero)) return ViewAction::Busy;
      return ViewAction::Standing;
  }
}

bool NeedTurnOnMoveAttack(const BattleHero& hero) {
  return !HeroStateSvc::IsInState(hero, HeroStateID::NoChangeFacing) && hero.heroType != HeroType::Base;
}

void SetAIAction(BattleHero& hero, HeroActionType action) {
  BATTLE_TRACE(hero.Battle, "BattleHeroExt.SetAIAction {0}-{1} old {2} new {3}", hero.objId, hero.DescId,
               hero.aiData._action, action);
  // Setting the same action again ends nothing. The new action is stored after LeaveAction, so it
  // also replaces whatever an ending function may have put there.
  if (action != hero.aiData._action) LeaveAction(hero);
  hero.aiData._action = action;
}

}  // namespace Brask::BattleHeroExt
