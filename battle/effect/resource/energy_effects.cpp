// Effects on energy, anger, rage and the energy of a commander.
#include <algorithm>
#include <cmath>

#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/resource/energy.h"
#include "battle/hero/rules/resource/rage_svc.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/hero/state/hero_enums.h"
#include "battle/host/battle_log.h"
#include "battle/host/frame/battle_control.h"
#include "battle/host/record/prop_id.h"
#include "battle/host/state/battle_const.h"
#include "battle/spell/effect/effect.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/spell_effect_desc.h"
#include "core/base/arith.h"

namespace Brask {

using BattleHeroExt::GetProp;
using EnergyManager::EnergyEnum;
using EnergyManager::GetClassByEnumType;

// Adds to or sets the target's bar, or steals its energy.
class SpellEffectChangeEnergy : public SpellEffectOnTarget {
 public:
  // The checks run from the ones without side effects to the one that starts a cooldown. After
  // them the module for the target's kind of bar works out the change, which is applied unless
  // param9 turns the effect into a steal.
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    BATTLE_TRACE(context.battle, "SpellEffectChangeEnergy.DoEffectInner caster {0}-{1} target {2}-{3} energy {4}",
                 context.caster.objId, context.caster.DescId, target.objId, target.DescId, desc.param1);
    const EnergyEnum bar = EnergyManager::GetEnum(target.EnergyType);
    // A param8 of 1 leaves out heroes with an anger bar, and 2 those with an energy bar. With
    // other values neither check applies.
    if (desc.param8 == Pram8OnlyEnergy && bar == EnergyEnum::Anger) return;
    if (desc.param8 == Param8OnlyAnger && bar == EnergyEnum::Energy) return;
    // Has to stay behind the bar checks: passing it starts the cooldown, which an effect that is
    // dropped for the wrong bar must not use up.
    if (!PassRetriggerLimit(context, target)) return;

    const EnergyBaseClass& module = GetClassByEnumType(target);
    const int64_t change = module.DoEffectStrategy(desc, context.caster, target, context.castParam);
    const ChgEnergyReason reason = desc.param2 == 1 ? ChgEnergyReason::Unknow : ChgEnergyReason::SkillEffect;
    // Stealing works on an energy bar alone. A target with another bar gets the ordinary change
    // even if param9 is set.
    const bool steals = desc.param9 >= 1 && bar == EnergyEnum::Energy;
    if (!steals) {
      module.AddEnergy(target, change, reason);
      return;
    }
    // In a steal param9 sets the amount and the change from the strategy is not applied. The steal
    // takes no more than the target has: with param9 = 30 and 20 energy left, the target loses 20
    // and the caster gains 20.
    const int64_t stolen = std::min<int64_t>(desc.param9, GetProp(target, CSPropIDType::Energy));
    module.AddEnergy(target, -stolen, reason);
    if (stolen > 0) module.AddEnergy(context.caster, stolen, reason);
  }

 private:
  static constexpr int32_t Pram8OnlyEnergy = 1;
  static constexpr int32_t Param8OnlyAnger = 2;

  // One hero gains from one spell at most once in three seconds.
  static bool PassRetriggerLimit(const EffectContext& context, BattleHero& target) {
    constexpr int32_t kLimitedHero = 177;
    constexpr int32_t kLimitedSpell = 12401701;
    constexpr int64_t kInterval = 3000;
    // Other heroes and other spells pass without touching the stored time.
    if (target.DescId != kLimitedHero || context.castParam.SpellId() != kLimitedSpell) return true;

    const int64_t now = BattleControl::GetBattleShowTimeMs(context.battle);
    // The field holds the time at which the limit ends, not when it began. A gain at 10000 stores
    // 13000, so a try at 12999 is refused and one at 13000 passes.
    if (target.specialEnergyCd > now) return false;
    target.specialEnergyCd = now + kInterval;
    return true;
  }
};
BRASK_EFFECT(SpellEffectChangeEnergy);

// A change that grows by steps of spell hit.
class SpellEffectChangeEnergyByProp : public SpellEffectOnTarget {
 public:
  // The hero whose bar changes (param1) and the hero whose spell hit is read (param2) are chosen
  // separately, so the caster's spell hit can feed the target's bar or the other way round.
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    BattleHero& hero = GetTargetHero(desc.param1, context.caster, target);
    const EnergyBaseClass& module = GetClassByEnumType(hero);
    // param4 says which bar the effect is meant for; a hero with a different one is skipped with a
    // trace line.
    if (!CheckHero(hero, module, desc.param4)) return;

    const int64_t change =
        GetTotalEnergy(desc, GetProp(GetTargetHero(desc.param2, context.caster, target), CSPropIDType::SpellHit));
    module.AddEnergy(hero, change, desc.param1 == kCaster ? ChgEnergyReason::Unknow : ChgEnergyReason::SkillEffect);
    BATTLE_TRACE(context.battle,
                 "SpellEffectChangeEnergyByProp.DoEffectInner:【INFO】-> hero change energy suc! "
                 "heroId:{0}-{1},heroType:{2},totalChange{3}",
                 hero.objId, hero.DescId, hero.heroType, change);
  }

 private:
  // The numbers of param4. Any other value matches no bar, so the effect then does nothing.
  enum class Bar { Energy = 1, Anger };
  static constexpr int32_t kCaster = 1;

  // Any number but 1 means the target.
  static BattleHero& GetTargetHero(int32_t whom, BattleHero& caster, BattleHero& target) {
    return whom == kCaster ? caster : target;
  }

  // Compares param4 with the property in which the hero's module keeps its bar, so it must get the
  // module of that same hero.
  static bool CheckHero(const BattleHero& hero, const EnergyBaseClass& module, int32_t bar) {
    const CSPropIDType prop = module.GetCsPropIDTypeByModule();
    if (Bar{bar} == Bar::Energy && prop == CSPropIDType::Energy) return true;
    if (Bar{bar} == Bar::Anger && prop == CSPropIDType::Anger) return true;
    BATTLE_TRACE(hero.Battle,
                 "SpellEffectChangeEnergyByProp.CheckHero:【ERROR】-> hero change energy fail! "
                 "heroId:{0}-{1},heroType:{2},descParam4{3}",
                 hero.objId, hero.DescId, hero.heroType, bar);
    return false;
  }

  // param3 plus param9 for each full step of param8, at most param6. With a base of 10, steps of
  // 50, 3 per step and a cap of 20, a spell hit of 120 makes two steps and gives 16, while 500
  // makes ten and stops at 20.
  static int64_t GetTotalEnergy(const NewSpellEffectDesc& desc, int64_t value) {
    const int64_t base = desc.param3;
    const int32_t step = desc.param8;
    // Without spell hit or a step size the base is returned as it is, without the cap; this also
    // keeps the division below from a step of 0.
    if (value <= 0 || step == 0) return base;
    // In double precision and rounded down; recorded battles depend on it.
    const auto steps = SaturateCast<int64_t>(std::floor(static_cast<double>(value) / step));
    return std::min<int64_t>(desc.param9 * steps + base, desc.param6);
  }
};
BRASK_EFFECT(SpellEffectChangeEnergyByProp);

// The caster gets the amount that was asked for, whatever the target had to lose.
class SpellEffectStealEnergy : public SpellEffectBase {
 public:
  void DoEffect(const EffectContext& context, BattleHero& target) const override {
    constexpr int32_t kAnyBar = -1;
    constexpr int32_t kEverything = -1;
    const NewSpellEffectDesc& desc = context.desc;
    // param2 names the one energy type that can be robbed, with -1 for any.
    if (desc.param2 != kAnyBar && desc.param2 != target.EnergyType) return;

    const EnergyBaseClass& module = GetClassByEnumType(target);
    // With param1 at -1 the amount is what the target holds now, so it has to be read before the
    // loss is applied.
    const int64_t amount = desc.param1 == kEverything ? module.GetEnergyByDefaultType(target) : desc.param1;
    // Here a 1 selects SkillEffect, whereas the 1 in param2 of SpellEffectChangeEnergy selects
    // Unknow.
    const ChgEnergyReason reason = desc.param4 == 1 ? ChgEnergyReason::SkillEffect : ChgEnergyReason::Unknow;
    module.AddEnergy(target, -amount, reason);
    // The gain goes through the module for the caster's own bar, which can be another kind than
    // the target's. Asked for 50 from a target that has 20, the caster is still credited with 50.
    if (desc.param3 == 1) GetClassByEnumType(context.caster).AddEnergy(context.caster, amount, reason);
  }
};
BRASK_EFFECT(SpellEffectStealEnergy);

// Fills the target's energy. The caster pays, as far as it can, what the spell's own cost has not covered.
class SpellEffectBtzbFullEnergy : public SpellEffectOnTarget {
 public:
  // Both the missing energy and the payment are worked out before either bar changes, so that they
  // still hold if caster and target are the same hero.
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    BattleHero& caster = context.caster;
    const auto spell = context.castParam.Spell();
    // The spell's own cost is part of the price, so without a spell the payment cannot be worked
    // out.
    if (!spell) {
      BattleLogExtension::Error(context.battle, "SpellEffectBtzbFullEnergy.DoEffectInner error spell hero:{0}",
                                caster.DescId);
      return;
    }
    const int64_t missing = GetProp(target, CSPropIDType::EnergyMax) - GetProp(target, CSPropIDType::Energy);
    const int64_t gainRate = PerMille + GetProp(target, CSPropIDType::GetEnergyRate);
    int64_t payment = GetProp(caster, CSPropIDType::Energy);
    // The price is the missing energy divided by the target's gain rate, less the spell's cost.
    // With 600 missing, a rate bonus of 200 and a cost of 100 it is 600 * 1000 / 1200 - 100 = 400;
    // a caster with 300 pays 300. A rate of 0 or less cannot divide, and the caster then pays all
    // it has.
    if (gainRate > 0) payment = std::min(payment, Div(missing * PerMille, gainRate) - spell->CostEnergy);

    const EnergyBaseClass& module = GetClassByEnumType(caster);
    // A cost above the price makes the payment negative; the caster is not refunded the
    // difference.
    if (payment > 0) module.AddEnergy(caster, -payment, ChgEnergyReason::CastSpell);
    // The full missing amount is asked for here, however little the caster could pay.
    module.AddEnergy(target, missing, ChgEnergyReason::SkillEffect);
    BATTLE_TRACE(context.battle,
                 "SpellEffectBtzbFullEnergy.DoEffectInner caster {0}-{1} target {2}-{3} cost {4} add {5}", caster.objId,
                 caster.DescId, target.objId, target.DescId, payment, missing);
  }
};
BRASK_EFFECT(SpellEffectBtzbFullEnergy);

// Credits commander energy of param1 on behalf of the caster and the running spell; the target
// plays no part.
class SpellEffectAddCommanderEnergy : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero&) const override {
    EnergyBaseClass::AddCommanderEnergy(context.battle, context.castParam.SpellId(), context.caster,
                                        context.desc.param1, CommanderEnergyChangeReason::EffectChange);
  }
};
BRASK_EFFECT(SpellEffectAddCommanderEnergy);

// Changes the target's rage by a share of the event's value, or of the rage that it has.
class SpellEffectAddZhenQi : public SpellEffectOnTarget {
 public:
  // param2 is in thousandths: 200 of a rage of 500 adds 100, and a negative param2 takes rage
  // away. The division drops the fraction, so a small source can end in 0, which changes nothing.
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const int64_t change = SourceValue(context, target) * context.desc.param2 / PerMille;
    if (change != 0) BattleRageSvc::ChangeRage(target, change, RageType::ZhenQi);
    // Clears the stored value even when the change was 0.
    if (context.desc.param4 > 0) BattleHeroExt::SetProp(target, CSPropIDType::ZhenQiEffectValue, 0);
    BATTLE_TRACE(context.battle, "SpellEffectAddZhenQi.DoEffectInner caster {0}-{1} target {2}-{3} change {4}",
                 context.caster.objId, context.caster.DescId, target.objId, target.DescId, change);
  }

 private:
  enum class Source { EventValue = 1, CurrentRage };

  // A source number outside the enum counts as 0 without a word, while an event value that is
  // asked for without a trigger also logs an error.
  static int64_t SourceValue(const EffectContext& context, const BattleHero& target) {
    const Source source{context.desc.param1};
    if (source == Source::CurrentRage) return GetProp(target, CSPropIDType::ZhenQi);
    if (source != Source::EventValue) return 0;
    if (const auto& trigger = context.castParam.effectTrigger) return trigger->eventValue;
    BattleLogExtension::Error(context.battle, "SpellEffectAddZhenQi.DoEffectInner caster {0}-{1} no eventValue",
                              context.caster.objId, context.caster.DescId);
    return 0;
  }
};
BRASK_EFFECT(SpellEffectAddZhenQi);

// A base, plus a share of one of the target's properties.
class SpellEffectSetRageMax : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    // Multiplied before dividing, so small shares survive: a base of 100 and 50 thousandths of a
    // property of 2000 give 100 + 100 = 200.
    const int64_t max = desc.param2 + GetProp(target, CSPropIDType{desc.param3}) * desc.param4 / PerMille;
    BATTLE_TRACE(context.battle, "SpellEffectSetRageMax.DoEffectInner target {0}-{1} rageType {2} max {3}",
                 target.objId, target.DescId, desc.param1, max);
    BattleRageSvc::SetRageMax(target, RageType{desc.param1}, max);
  }
};
BRASK_EFFECT(SpellEffectSetRageMax);

}  // namespace Brask
