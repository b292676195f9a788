/*
 * Keeps a creature's damage influence nodes in one list per type and evaluates single nodes.
 * Adding, removing and finding a node first resolve the type to its list, then search by buff
 * object id and effect index. The rules below that only read a node's numbers and compare them
 * with time, conditions, lost hit points, distance or attack speed. The cooldown lives in the node
 * itself, so it is shared by whoever holds that node.
 */
#include "battle/damage/damage_influence_svc.h"

#include "battle/buff/state/battle_buff.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/host/battle_log.h"
#include "battle/host/battle_obj_ext.h"
#include "battle/host/rules/battle_map_svc.h"
#include "battle/spell/book/spell_kinds.h"
#include "battle/spell/condition/spell_condition.h"
#include "battle/spell/state/cast_param.h"
#include "core/base/arith.h"
#include "core/base/cap.h"
#include "core/containers/list.h"

namespace Brask {
namespace {

// The `cond` of a shield-gain or distance node that is switched on.
constexpr int32_t kActive = 1;

// What the gain of a shield grows with.
enum class ShieldGainType : int32_t { SubHpRate = 1 };

// The `cond` of an attack-speed node.
enum class SpeedNodeScope { AnyDamage = 0, NormalAttacks = 1 };

// The only `effectSpellType` with which a distance or attack-speed node has a value.
constexpr int32_t kStepRule = 1;

// The position of the last node with that key, or -1.
int32_t FindNode(const DamageInfluenceFactor& factor, uint32_t buffObjId, int32_t effectIdx) {
  for (int32_t i = Count(factor.infList) - 1; i >= 0; --i) {
    if (factor.infList[i]->buffObjId == buffObjId && factor.infList[i]->index == effectIdx) return i;
  }
  return -1;
}

// None, with the error line `invalidType` (its {0} is the type), for an invalid type.
Ptr<DamageInfluenceFactor> FactorFor(std::string_view invalidType, BattleHero& hero, DamageInfluenceType infType) {
  const auto factor = BattleDamageInfluenceSvc::GetDmgInfluenceFactor(hero, infType);
  if (!factor) BattleLogExtension::Error(hero.Battle, invalidType, infType);
  return factor;
}

// Only full steps count. With start 300, start value 50, step 100 and 20 per step, a measure of
// 550 gives 50 + 2 * 20 = 90. Up to the start the value stays at 50, so a caller that wants
// nothing there has to test for it first.
int64_t SteppedValue(const DamageInfluenceNode& node, int64_t measure) {
  const int64_t start = node.param1;
  const int64_t startValue = node.param2;
  const int64_t step = node.param3;
  const int64_t valuePerStep = node.param4;
  if (measure <= start) return startValue;
  return startValue + Div(measure - start, step) * valuePerStep;
}

// A spell that is not a normal one can still count through the tag of the cast or of the trigger
// behind it, but only for a caster of type Hero.
bool CountsAsNormalAttack(const SpellCastParam& castParam, const BattleHero& caster) {
  if (BattleSpellSvc::IsNormalSpell(castParam.spellObj.get())) return true;
  if (caster.heroType != HeroType::Hero) return false;
  if (castParam.SpecialEffectTag() == SpecialEffectTag::NormalAttack) return true;
  return castParam.effectTrigger && castParam.effectTrigger->triggerSpecialEffectTag == SpecialEffectTag::NormalAttack;
}

}  // namespace

namespace BattleDamageInfluenceSvc {

// Both ends are markers and not types themselves, so they are excluded.
bool IsValidDmgInfluenceType(DamageInfluenceType infType) {
  return infType > DamageInfluenceType::min && infType < DamageInfluenceType::max;
}

Ptr<DamageInfluenceFactor> GetDmgInfluenceFactor(BattleHero& hero, DamageInfluenceType infType) {
  // Type 1 lies in slot 0, hence the subtraction. The result points into the creature and is not a
  // copy.
  return IsValidDmgInfluenceType(infType) ? &hero.dmgInfluence.data[ToInt(infType) - 1] : nullptr;
}

bool AddDamageInfluence(BattleHero& hero, DamageInfluenceType infType, const Shared<DamageInfluenceNode>& node) {
  const auto factor = FactorFor("BattleDamageInfluenceSvc.AddDamageInfluence invalid opType {0}", hero, infType);
  if (!factor) return false;
  // The full list is tested before the key, so adding a known key to a full list logs the error
  // too, while a duplicate otherwise fails silently. The log text spells out the limit and has to
  // change along with MaxNodesPerType.
  if (Count(factor->infList) >= MaxNodesPerType) {
    BattleLogExtension::Error(hero.Battle, "BattleDamageInfluenceSvc.AddDamageInfluence opType {0} too many, limit 10",
                              infType);
    return false;
  }
  if (FindNode(*factor, node->buffObjId, node->index) >= 0) return false;

  factor->infList.push_back(node);
  return true;
}

void RemoveDamageInfluence(BattleHero& hero, DamageInfluenceType infType, uint32_t buffObjId, int32_t effectIdx) {
  const auto factor = FactorFor("BattleDamageInfluenceSvc.RemoveDamageInfluence invalid opType {0}", hero, infType);
  if (!factor) return;
  const int32_t position = FindNode(*factor, buffObjId, effectIdx);
  // A key that is not found is no error, so removing twice does no harm.
  if (position >= 0) RemoveAt(factor->infList, position);
}

// The caller shares the node with the list, so changes to it take effect there, and it outlives a
// removal. Only an invalid type is logged; a missing node just gives null.
Shared<DamageInfluenceNode> GetDamageInfluence(BattleHero& hero, DamageInfluenceType infType, uint32_t buffObjId,
                                               int32_t effectIdx) {
  const auto factor = FactorFor("BattleDamageInfluenceSvc.GetDamageInfluence invalid opType {0}", hero, infType);
  if (!factor) return nullptr;
  const int32_t position = FindNode(*factor, buffObjId, effectIdx);
  return position >= 0 ? factor->infList[position] : nullptr;
}

bool CheckNodeCDTime(const BattleObj& battle, const DamageInfluenceNode& node) {
  // The end of the cooldown counts as ready: last used at 5000 with 2000 ms, the node applies
  // again from 7000 on.
  return node.cdMs <= 0 || BattleObjExt::GetLogicTimeMs(battle) >= node.lastTime + node.cdMs;
}

void UpdateNodeCDTime(const BattleObj& battle, DamageInfluenceNode& node) {
  if (node.cdMs > 0) node.lastTime = BattleObjExt::GetLogicTimeMs(battle);
}

bool CheckSpellCondition(BattleObj& battle, BattleHero& caster, BattleHero& target, Ptr<SpellCastParam> castParam,
                         const DamageInfluenceNode& node) {
  // The multiple condition is tried first; if it is unset or fails, the single one still decides.
  if (node.condMulti > 0 &&
      SpellConditionSvc::CheckCasterTargetMultiCondition(battle, caster, &target, node.condMulti, castParam)) {
    return true;
  }
  return node.cond != 0 && SpellConditionSvc::CheckCasterTargetCondition(battle, caster, &target, node.cond,
                                                                         node.condParam1, node.condParam2, castParam);
}

int64_t CalcShieldGain(BattleHero& hero, int64_t preShield) {
  int64_t shield = preShield;
  // The type is a valid constant, so the factor is never null here.
  for (const auto& node : GetDmgInfluenceFactor(hero, DamageInfluenceType::shieldGain)->infList) {
    // Each gain is taken from preShield and not from the running sum: two gains of 100 per mille
    // turn 1000 into 1200, not 1210.
    if (ShieldGainType{node->cond} == ShieldGainType::SubHpRate) shield += CalcShieldSubHpRate(hero, preShield, *node);
  }
  return shield;
}

// Returns the gain alone, without the shield. With a base rate of 100, 400 at no hit points and
// 500 per mille lost, the rate is 100 + 400 * 500 / 1000 = 300, so a shield of 1000 gains 300.
int64_t CalcShieldSubHpRate(const BattleHero& hero, int64_t shield, const DamageInfluenceNode& node) {
  const int64_t baseRate = node.param1;
  const int64_t rateAtNoHp = node.param2;
  const int64_t maxRate = node.param3;
  const int64_t rate = baseRate + rateAtNoHp * BattleHeroExt::GetHpLoseRate(hero) / PerMille;
  return shield * CapIfPositive(rate, maxRate) / PerMille;
}

}  // namespace BattleDamageInfluenceSvc

namespace DmgDebuffsSvc {

bool CheckDmgDebuffsCond(const BattleHero& caster, const BattleHero&, const DamageInfluenceNode& node) {
  return node.cond == kActive && caster.rangeType == HeroRangeType::Remote;
}

int64_t GetDmgDebuffsEffectiveType(const BattleHero& caster, const BattleHero& target,
                                   const DamageInfluenceNode& node) {
  if (node.effectSpellType != kStepRule) return 0;
  const int64_t distance = BattleMapSvc::GetDistance(caster, target);
  // The limit is exclusive: from that distance on the node gives nothing, while a target nearer
  // than the start still gives the start value.
  return distance >= node.limit ? 0 : SteppedValue(node, distance);
}

bool CheckCond(const DamageInfluenceNode& node, const SpellCastParam& castParam, const BattleHero& caster) {
  const SpeedNodeScope scope{node.cond};
  // A scope other than the two known ones matches nothing.
  if (scope != SpeedNodeScope::NormalAttacks) return scope == SpeedNodeScope::AnyDamage;

  const auto buff = castParam.Buff();
  // Damage from a buff with both types is left out before the cast is looked at, even if that cast
  // would count as a normal attack.
  if (buff && buff->HasType2(BuffType2::Dot) && buff->HasType2(BuffType2::IgonoreMulti)) return false;
  return CountsAsNormalAttack(castParam, caster);
}

int64_t GetDmgBuffsEffectiveType(const BattleHero& caster, const BattleHero&, const DamageInfluenceNode& node,
                                 const SpellCastParam& castParam) {
  if (!CheckCond(node, castParam, caster) || node.effectSpellType != kStepRule) return 0;

  const int64_t lowestSpeed = node.param1;
  const int64_t valueAtLimit = node.param5;
  const int64_t speed = BattleHeroExt::GetProp(caster, CSPropIDType::NormalSpellSpeed);
  // At the limit and above, a fixed value replaces the steps, so it need not continue them.
  if (speed >= node.limit) return valueAtLimit;
  // Below the lowest speed the node gives nothing; exactly at it, SteppedValue returns the start
  // value.
  return speed < lowestSpeed ? 0 : SteppedValue(node, speed);
}

}  // namespace DmgDebuffsSvc
}  // namespace Brask
