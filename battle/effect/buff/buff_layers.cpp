// Effects that work a buff's layers out from the state of the battle.
#include <algorithm>

#include "battle/buff/rules/buff_queries.h"
#include "battle/buff/rules/buff_removal.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/effect/spell_steps.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/hero_body_manager.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/rules/living.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/hero/state/hero_enums.h"
#include "battle/hero/state/hero_prop.h"
#include "battle/host/battle_log.h"
#include "battle/host/record/prop_id.h"
#include "battle/host/record/vocabulary.h"
#include "battle/host/state/battle_const.h"
#include "battle/spell/effect/effect.h"
#include "battle/spell/effect/effect_instance.h"
#include "config/battle/spell_effect_desc.h"
#include "core/base/arith.h"

namespace Brask {

using namespace SpellSteps;

// Brings the layers to a count of creatures, or adds layers from a property.
class SpellEffectAddBuffDynamicLayer : public SpellEffectOnTarget {
 public:
  // Works with a signed difference: below zero that many layers are taken from the target, above
  // zero they are added, and at zero the buff is left alone.
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    const int32_t buffId = desc.param1;
    const Mode mode{desc.param3};
    const int32_t change = LayerChange(mode, context, target);
    if (change < 0) TakeLayers(context, target, buffId, -change, 0);
    // The bonus buff below is therefore considered only after a gain, not each time the effect
    // finds the buff full.
    if (change <= 0) return;

    const auto buff = GiveBuff(context, target, buffId, /*level=*/desc.param2, change);
    const int32_t bonusBuffId = mode == Mode::UpToEnemies ? desc.param4 : 0;
    // The returned buff is none when it was refused, so it is tested before its layers are read.
    // The bonus is given only if this gain leaves the buff at its maximum.
    if (bonusBuffId >= 1 && buff && buff->Layer == buff->MaxLayer) GiveBuff(context, target, bonusBuffId);
  }

 private:
  // The numbers are the values of `param3`, 1 to 6 in this order.
  enum class Mode { UpToEnemies = 1, Enemies, EnemiesWithGuardsTripled, AddFromProp, LargeSummons, HeroesAndSummons };
  using Living = BattleHeroSvc::Living;

  // Most modes compute the wanted total and subtract the layers already there, so running them
  // again without a change in the battle does nothing. AddFromProp subtracts nothing and adds its
  // layers on every run.
  static int32_t LayerChange(Mode mode, const EffectContext& context, BattleHero& target) {
    int32_t enemies = 0;
    int32_t layers = 0;
    // Enemies are those of the target, who carries the buff, and not those of the caster.
    SumHeroCountByBuffLayerAndAliveEnemy(context.battle, target, context.desc.param1, enemies, layers, context.desc);
    switch (mode) {
      // This mode only grows. With 3 enemies and 5 layers it gives 0, where Enemies gives -2.
      case Mode::UpToEnemies: return std::max(enemies - layers, 0);
      // One layer is kept even when no enemy is left: with 0 enemies and 4 layers the change is
      // -3.
      case Mode::Enemies: return std::max(enemies, 1) - layers;
      case Mode::EnemiesWithGuardsTripled:
        // A guard is already counted once among the enemies, so adding two more makes three. A
        // count of 5 with 2 guards in it becomes 9.
        return std::max(enemies + 2 * CountLiving(Living::Enemies, target, IsGuard), 1) - layers;
      case Mode::AddFromProp: return LayersFromProp(context, target);
      // There is no lower limit here, so losing the last large summon takes away all the layers.
      case Mode::LargeSummons: return CountLiving(Living::Friends, target, IsLargeSummon) - layers;
      case Mode::HeroesAndSummons:
        return CountLiving(Living::Friends, target, IsHeroOrSummon) +
               CountLiving(Living::Enemies, target, IsHeroOrSummon) - layers;
      default: return 0;
    }
  }

  static void SumHeroCountByBuffLayerAndAliveEnemy(BattleObj& battle, BattleHero& target, int32_t buffId,
                                                   int32_t& needLayer, int32_t& oldLayer,
                                                   const NewSpellEffectDesc& desc) {
    const HeroList enemies = BattleHeroSvc::GetAliveEnemy(battle, target);
    // The body count of the list is added to the number of enemies, so the total can differ from
    // the number of creatures.
    needLayer = Count(enemies) + HeroBodyManager::FilterHeroListBodyCount(enemies, desc);
    oldLayer = SpellBuffSvc::GetBuffLayer(target, buffId);
  }

  // Gives one layer for each `param5` of the property, up to the smaller of 999 and `param7`. A
  // value of 1200 with 100 for each layer makes 12, which a `param7` of 10 cuts to 10.
  static int32_t LayersFromProp(const EffectContext& context, const BattleHero& target) {
    constexpr int64_t kMostLayers = 999;
    const NewSpellEffectDesc& desc = context.desc;
    const int32_t perLayer = desc.param5;
    const int64_t cap = desc.param7;
    // The property number has to be checked before it is cast to the enum below, and a `param5`
    // below 1 could not serve as a divisor.
    if (!HeroProp::IsValidProp(desc.param4) || perLayer < 1 || desc.param6 < 0 || cap < 0) {
      BattleLogExtension::Error(
          context.battle,
          "SpellEffectAddBuffDynamicLayer.DoEffectInner caster {0}-{1} target {2}-{3} param5 {4} param6 {5} param7 {6}",
          context.caster.objId, context.caster.DescId, target.objId, target.DescId, desc.param5, desc.param6,
          desc.param7);
      return 0;
    }
    const int64_t value = BattleHeroExt::GetProp(context.caster, CSPropIDType{desc.param4});
    // The minimum is taken in 64 bits, so a large property value is cut to 999 or less before it
    // is narrowed.
    return static_cast<int32_t>(std::min({Div(value, perLayer), kMostLayers, cap}));
  }

  static bool IsGuard(const BattleHero& hero) { return hero.profType == ProfType::Guard; }

  static bool IsLargeSummon(const BattleHero& hero) {
    return hero.heroType == HeroType::Summon && hero.specialType == HeroSpecialType::BigBodySummon;
  }

  static bool IsHeroOrSummon(const BattleHero& hero) {
    return hero.heroType == HeroType::Hero || hero.heroType == HeroType::Summon;
  }
};
BRASK_EFFECT(SpellEffectAddBuffDynamicLayer);

// One layer for each full step of the caster's zhen qi.
class SpellEffectAddBuffByZhenQiRate : public SpellEffectOnTarget {
 public:
  // Brings the target's layers to the number that the caster's zhen qi calls for, adding or taking
  // only the difference.
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    const int32_t stepRate = desc.param1;
    const int64_t max = BattleHeroExt::GetProp(context.caster, CSPropIDType::ZhenQiMax);
    if (max <= 0 || stepRate <= 0) {
      BattleLogExtension::Error(
          context.battle,
          "SpellEffectAddBuffByZhenQiRate.DoEffectInner castet {0}-{1} target {2}-{3} max :{4} or desc1:{5} is erroe",
          context.caster.objId, context.caster.DescId, target.objId, target.DescId, max, stepRate);
      return;
    }

    const int32_t buffId = desc.param2;
    const int32_t level = desc.param3;
    const int32_t duration = desc.param4;
    // The rate is in thousandths of the maximum. A maximum of 1000 and a rate of 100 make a step
    // of 100, so a zhen qi of 300 calls for 3 layers.
    const int64_t step = max * stepRate / PerMille;
    const auto wanted = static_cast<int32_t>(Div(BattleHeroExt::GetProp(context.caster, CSPropIDType::ZhenQi), step));
    const int32_t change = wanted - SpellBuffSvc::GetBuffLayer(target, buffId);
    // The level and duration of the row matter only on a gain. A loss takes layers and passes
    // neither on.
    if (change > 0) CreateBuff(context, context.caster, target, buffId, level, change, duration);
    if (change < 0) TakeLayers(context, target, buffId, -change);
    BATTLE_TRACE(context.battle,
                 "SpellEffectAddBuffByZhenQiRate.DoEffectInner caster {0}-{1} target {2}-{3} buff {4} level {5} layer "
                 "{6} duration {7}",
                 context.caster.objId, context.caster.DescId, target.objId, target.DescId, buffId, level, wanted,
                 duration);
  }
};
BRASK_EFFECT(SpellEffectAddBuffByZhenQiRate);

// Keeps a display buff on the caster in step with the buffs of the target.
class SpellEffectJNCalShowBuff : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    BattleHero& caster = context.caster;
    const int32_t displayBuffId = context.desc.param1;
    const int32_t shown = ShownValue(target, context.desc);
    // When the value already matches, the display buff is not touched, so it is not removed and
    // made again on each run.
    if (shown != SpellBuffSvc::GetBuffLayer(caster, displayBuffId)) {
      // GiveBuff adds to the layers already there, so the old ones must go first: from 2 to 3 it
      // would otherwise reach 5. A value of 0 leaves the buff removed.
      TakeLayers(context, caster, displayBuffId, SpellBuffSvc::AllLayers);
      if (shown > 0) GiveBuff(context, caster, displayBuffId, 1, shown);
    }
    BATTLE_TRACE(context.battle, "SpellEffectJNCalShowBuff.DoEffectInner caster {0}-{1} buff {2} layer {3}",
                 context.caster.objId, context.caster.DescId, displayBuffId, shown);
  }

 private:
  // The checks run by rank: the buff in `param5` shows 3 whatever else is there, then the one in
  // `param4` shows 2. Only without both do the layers of the other two buffs count.
  static int32_t ShownValue(const BattleHero& target, const NewSpellEffectDesc& desc) {
    if (SpellBuffSvc::GetBuff(target, desc.param5)) return 3;
    if (SpellBuffSvc::GetBuff(target, desc.param4)) return 2;
    int32_t mostLayers = 0;
    for (const auto& buff : target.buffList) {
      const bool counted = buff->DescId == desc.param2 || buff->DescId == desc.param3;
      // The larger count is taken, not the sum, so 1 and 2 layers show 2. This value has no upper
      // limit of its own.
      if (counted && !buff->needRemove) mostLayers = std::max(mostLayers, buff->Layer);
    }
    return mostLayers;
  }
};
BRASK_EFFECT(SpellEffectJNCalShowBuff);

}  // namespace Brask
