/*
 * Works out how buffs alter spells, in two parts. The first edits columns of a spell's effect rows
 * and sums the critical rate bonuses that fit a hit. The second evaluates a `DamageInfluenceNode`:
 * `CheckParam` tells whether the node applies to a property and a spell, and `GetExtraValue`
 * computes the amount from the caster, the target and the node's parameters. What those parameters
 * mean depends on the node's `cond`, so each helper reads them in its own way. `CheckSpell` is the
 * filter that both parts share.
 */
#include "battle/spell/book/spell_modifiers.h"

#include <algorithm>

#include "battle/buff/rules/buff_queries.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/host/battle_log.h"
#include "battle/host/rules/battle_map_svc.h"
#include "battle/host/rules/sign_svc.h"
#include "battle/spell/book/spell_kinds.h"
#include "battle/spell/condition/spell_condition.h"
#include "battle/spell/state/cast_param.h"
#include "battle/spell/state/effect_type.h"
#include "config/battle/spell_effect_desc.h"

namespace Brask::BattleSpellModify {
namespace {

// Gives a pointer into the row, so writing through it changes the row itself. `None` and unlisted
// values give null, which `ModifySpellEffect` treats as no change.
Ptr<int32_t> ColumnOf(NewSpellEffectDesc& row, SpellEffectDescModifyType type) {
  switch (type) {
    case SpellEffectDescModifyType::Effect_param1: return &row.param1;
    case SpellEffectDescModifyType::Effect_param2: return &row.param2;
    case SpellEffectDescModifyType::Effect_param3: return &row.param3;
    case SpellEffectDescModifyType::Effect_param4: return &row.param4;
    case SpellEffectDescModifyType::Effect_param5: return &row.param5;
    case SpellEffectDescModifyType::Effect_param6: return &row.param6;
    case SpellEffectDescModifyType::Effect_areaParam1: return &row.areaParam1;
    case SpellEffectDescModifyType::Effect_areaParam2: return &row.areaParam2;
    default: return nullptr;
  }
}

}  // namespace

bool SpellEffectHasModifyEffect(const SpellEffectGroup& group) {
  return std::any_of(group.begin(), group.end(), [](const auto& row) {
    return EffectType{row.second->effectType} == EffectType::ModifySpellEffectDesc;
  });
}

int32_t ModifySpellEffect(BattleObj& battle, int32_t spellId, SpellEffectGroup& group, int32_t effectIndex,
                          SpellEffectDescModifyType type, int32_t value, int32_t maxValue) {
  // The row is looked up among the clones, which is why groups with a modifying effect have to be
  // cloned before they are used.
  const auto row = group.FindClone(effectIndex);
  if (!row) {
    BattleLogExtension::Error(battle,
                              "BattleSpellModify.ModifySpellEffect spell {0} modifyEffectIndex {1} effect is null",
                              spellId, effectIndex);
    return 0;
  }
  const auto column = ColumnOf(*row, type);
  if (!column) return 0;

  // The old value is kept to report the real change and not the requested one. With 90 in the
  // column, `value` 20 and `maxValue` 100, the column becomes 100 and the result is 10, the amount
  // to subtract to undo it.
  const int32_t old = *column;
  *column = maxValue > 0 ? std::min(old + value, maxValue) : old + value;
  return *column - old;
}

// Bonuses that fit add up: two matching ones of 50 and 30 give 80, and none gives 0.
int32_t GetSpellCriModifyRate(BattleObj& battle, BattleHero& caster, SpellCastParam& castParam, BattleHero& target) {
  const auto& bonuses = caster.spellExt.criModifyList;
  int32_t rate = 0;
  for (int32_t i = 0; i < Count(bonuses); ++i) {
    // The bonus is copied and the list is read by index, so the loop holds no reference or
    // iterator into the list while the condition is checked.
    const SpellCriModify bonus = *bonuses[i];
    if (!SpellExtraEffectSvc::CheckSpell(bonus.spellId, *castParam.spellObj)) continue;
    // A condition type below 1 means that the bonus has no condition, so the check is not called.
    if (bonus.condType < 1 ||
        SpellConditionSvc::CheckCasterTargetCondition(battle, caster, &target, bonus.condType, bonus.condParam1,
                                                      bonus.condParam2, &castParam)) {
      rate += bonus.criRateAdd;
    }
  }
  return rate;
}

}  // namespace Brask::BattleSpellModify

namespace Brask::SpellExtraEffectSvc {
namespace {

enum class SpellFilter { Any = 0, Normal = 1, Manual = 2, Auto = 3, ManualOrAuto = 4 };
enum class CasterPropRule : int64_t { PerSpellHit = 1, AgainstShield = 2 };

constexpr int32_t kMapUnit = 1000;

// Node parameters are 64 bits wide but ids are 32, so this suits only parameters that hold an id.
int32_t AsId(int64_t param) { return static_cast<int32_t>(param); }

// `param2` only switches the cap on, and `param3` is the cap. With `param1` 50 and 20000 maximum
// hit points the value is 1000; with `param2` 1 and `param3` 800 it is 800.
int64_t GetValueByHeroMaxHpRate(const BattleHero& hero, const DamageInfluenceNode& node) {
  const int64_t value = node.param1 * BattleHeroExt::GetHpMax(hero) / PerMille;
  const bool capped = node.param2 > 0;
  return capped ? std::min(value, node.param3) : value;
}

// Only the part of the property above the threshold counts. A property of 1500 with threshold 1000
// and rate 200 gives 500 * 200 / 1000 = 100, and a cap of 80 lowers that to 80. A cap of 0 means
// no cap.
int64_t GetCasterPropAboveRate(const BattleHero& caster, const DamageInfluenceNode& node) {
  const int64_t prop = BattleHeroExt::GetProp(caster, CSPropIDType{AsId(node.param1)});
  const int64_t threshold = node.param2;
  const int64_t rate = node.param3;
  const int64_t cap = node.param4;
  if (rate < 1 || threshold < 0 || prop < threshold) return 0;

  const int64_t value = (prop - threshold) * rate / PerMille;
  return cap > 0 ? std::min(value, cap) : value;
}

// The cap is itself a share of one of the caster's properties, and it applies only when both the
// property id and the rate are above 0. With `param1` 100 and `totalHurt` 50000 the value is 5000;
// a cap rate of 2000 on a property of 1200 lowers it to 2400.
int64_t GetValueByCasterTotalDamgRate(const BattleHero& caster, const DamageInfluenceNode& node) {
  const int64_t capProp = node.param2;
  const int64_t capRate = node.param3;
  int64_t value = node.param1 * caster.totalHurt / PerMille;
  if (capProp > 0 && capRate > 0) {
    value = std::min(value, capRate * BattleHeroExt::GetProp(caster, CSPropIDType{AsId(capProp)}) / PerMille);
  }
  return std::max<int64_t>(value, 0);
}

int64_t GetValueByHeroLossHpMaxRate(const BattleHero& hero, const DamageInfluenceNode& node) {
  return node.param1 * BattleHeroExt::GetHpMaxLoseRate(hero) / PerMille;
}

int64_t GetValueByHeroLoseDefRate(const BattleHero& hero, const DamageInfluenceNode& node) {
  // The rate is signed and only a reduction counts. A change of -250 with `param1` 400 gives 100,
  // while an unchanged or raised defence gives 0.
  const int64_t change = BattleHeroExt::GetDefUpRate(hero);
  return change < 0 ? node.param1 * -change / PerMille : 0;
}

int64_t GetValueByHeroLoseHpRate(const BattleHero& hero, const DamageInfluenceNode& node) {
  return node.param1 * BattleHeroExt::GetHpLoseRate(hero) / PerMille;
}

// The count is limited before it is multiplied: 7 signs at 30 each with a maximum of 5 give 150.
// Unlike the caps above, a maximum of 0 gives 0 and does not mean unlimited.
int64_t GetValueByCasterTargetSignCount(const BattleHero& caster, const BattleHero& target,
                                        const DamageInfluenceNode& node) {
  const auto sign = BattleSignSvc::GetSign(caster, target.objId, AsId(node.param1));
  const int64_t perCount = node.param2;
  const int64_t maxCount = node.param3;
  return sign ? perCount * std::min<int64_t>(sign->count, maxCount) : 0;
}

// The base is added whatever the number of layers: base 100 and 20 per layer give 160 at three
// layers.
int64_t GetValueByHeroBuffLayer(const BattleHero& hero, const DamageInfluenceNode& node) {
  const int64_t base = node.param2;
  const int64_t perLayer = node.param3;
  return base + perLayer * SpellBuffSvc::GetBuffLayer(hero, AsId(node.param1));
}

int64_t GetValueByHeroDebuffNum(const BattleHero& hero, const DamageInfluenceNode& node) {
  const int64_t perDebuff = node.param1;
  const int64_t cap = node.param2;
  // This cap has no off switch, so a `param2` of 0 leaves no bonus. Four debuffs at 50 with a cap
  // of 150 give 150.
  return std::min(perDebuff * SpellBuffSvc::GetDeBuffNum(hero), cap);
}

int64_t GetValueByTargetDistance(const BattleHero& caster, const BattleHero& target, const DamageInfluenceNode& node) {
  // The division rounds down and 1 is added, so distances 0 to 999 count as one unit and 2500 as
  // three. An exact 2000 also counts as three.
  const int64_t begunUnits = BattleMapSvc::GetDistance(caster, target) / kMapUnit + 1;
  return node.param1 * begunUnits;
}

// Shields marked for removal can still be in the list, so a list that is not empty does not prove
// that a shield is up.
bool HasLiveShield(const BattleHero& hero) {
  return std::any_of(hero.shieldBuff.begin(), hero.shieldBuff.end(),
                     [](const auto& buff) { return !buff->needRemove; });
}

// `param1` selects the rule, which decides how the other parameters are read. Against a shield,
// `param2` is the bonus itself; per spell hit, it is the size of a step.
int64_t GetValueByCasterProp(const BattleHero& caster, const BattleHero& target, const DamageInfluenceNode& node) {
  const CasterPropRule rule{node.param1};
  if (rule == CasterPropRule::AgainstShield) return HasLiveShield(target) ? node.param2 : 0;
  if (rule != CasterPropRule::PerSpellHit) return 0;

  const int64_t spellHit = BattleHeroExt::GetProp(caster, CSPropIDType::SpellHit);
  const int64_t step = node.param2;
  const int64_t perStep = node.param3;
  // Only full steps count: a spell hit of 250 with step 100 and 15 per step gives 2 * 15 = 30. The
  // test of `step` also prevents a division by zero.
  return spellHit > 0 && step > 0 ? spellHit / step * perStep : 0;
}

// Several helpers take just one hero, and the case decides whether that is the caster or the
// target. An unknown `cond` adds 0.
int64_t UnlimitedValue(const BattleHero& caster, const BattleHero& target, const DamageInfluenceNode& node) {
  switch (SpellExtraEffectType{node.cond}) {
    case SpellExtraEffectType::TargetMaxHpRate: return GetValueByHeroMaxHpRate(target, node);
    case SpellExtraEffectType::CasterPropAboveRate: return GetCasterPropAboveRate(caster, node);
    case SpellExtraEffectType::CasterTotalDamgRate: return GetValueByCasterTotalDamgRate(caster, node);
    case SpellExtraEffectType::TargetLoseHpMaxRate: return GetValueByHeroLossHpMaxRate(target, node);
    case SpellExtraEffectType::TargetLoseDefRate: return GetValueByHeroLoseDefRate(target, node);
    case SpellExtraEffectType::TargetLoseHpRate: return GetValueByHeroLoseHpRate(target, node);
    case SpellExtraEffectType::RecordValue: return node.param1;
    case SpellExtraEffectType::CasterTargetSignCount: return GetValueByCasterTargetSignCount(caster, target, node);
    case SpellExtraEffectType::CasterBuffLayer: return GetValueByHeroBuffLayer(caster, node);
    case SpellExtraEffectType::TargetBuffLayer: return GetValueByHeroBuffLayer(target, node);
    case SpellExtraEffectType::TargetDebuffNum: return GetValueByHeroDebuffNum(target, node);
    case SpellExtraEffectType::TargetDistance: return GetValueByTargetDistance(caster, target, node);
    case SpellExtraEffectType::CasterProp: return GetValueByCasterProp(caster, target, node);
    default: return 0;
  }
}

}  // namespace

bool CheckSpell(int32_t filter, const ISpellObj& spellObj) {
  // The id is compared before the number is read as a kind, so an exact id always matches. A
  // filter that is neither this id nor one of the kinds matches nothing.
  if (filter == spellObj.DescId) return true;
  switch (SpellFilter{filter}) {
    case SpellFilter::Any: return true;
    case SpellFilter::Normal: return BattleSpellSvc::IsNormalSpell(spellObj);
    case SpellFilter::Manual: return BattleSpellSvc::IsManualSpell(spellObj);
    case SpellFilter::Auto: return BattleSpellSvc::IsAutoSpell(spellObj);
    case SpellFilter::ManualOrAuto:
      return BattleSpellSvc::IsManualSpell(spellObj) || BattleSpellSvc::IsAutoSpell(spellObj);
    default: return false;
  }
}

bool CheckParam(const DamageInfluenceNode& node, const ISpellObj& spellObj, CSPropIDType propId) {
  return CSPropIDType{node.condParam1} == propId && CheckSpell(node.effectSpellType, spellObj);
}

int64_t GetExtraValue(BattleObj&, BattleHero& caster, BattleHero& target, const DamageInfluenceNode& node) {
  const int64_t value = UnlimitedValue(caster, target, node);
  // This limit comes on top of the caps within the helpers and applies to every kind of node. A
  // value of 1000 with limit 600 gives 600; a limit of 0 or below leaves the value alone.
  return node.limit > 0 ? std::min(value, node.limit) : value;
}

}  // namespace Brask::SpellExtraEffectSvc
