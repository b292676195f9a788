// Buff effects that change a property of their owner by an amount derived from something else.
#include <algorithm>
#include <cmath>

#include "battle/buff/effect/buff_effect_base.h"
#include "battle/buff/effect/derived/effect_steps.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/prop_changes.h"
#include "battle/host/battle_log.h"
#include "battle/host/record/battle_info.h"
#include "battle/host/state/battle_obj.h"
#include "battle/spell/condition/spell_condition.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/spell_effect_desc.h"
#include "core/base/arith.h"
#include "core/base/cap.h"

namespace Brask {

using BattleHeroSvc::AddPropByEveryIdFromBuff;
using PropEffectSteps::Describe;

// The amount grows with a property of the caster. Activations add up, but only the latest, in `arg1`, is undone.
class BuffEffectAddPropByOtherPropWithAddProp : public BuffEffectBase {
 public:
  // Re-derives the amount from the caster's current property at each activation, and keeps both
  // the cast and the reported change for the undo.
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t) const override {
    const auto& [battle, buff, args, desc] = context;
    if (!HeroProp::IsValidProp(desc.param1)) {
      BattleLogExtension::Error(battle,
                                "BuffEffectAddPropByOtherPropWithAddProp.DoEffectInner param1  not is CsPropID");
      return;
    }
    // Kept before the amount is known, so that TakeBack can undo the change under this cast rather
    // than under a bare one.
    buff.CastParam = Share(castParam);
    const int32_t amount = Interpolate(*buff.caster, desc);
    // An amount of 0 leaves `arg1` as it was, so what an earlier activation recorded there can
    // still be undone.
    if (amount == 0) return;
    // Records the change that was reported, not the amount asked for, because the undo has to
    // match it.
    args.arg1 =
        AddPropByEveryIdFromBuff(CSPropIDType{desc.param1}, amount, buff, castParam, /*hpChangeHeal=*/false).realChange;
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    if (context.args.arg1 != 0) PropEffectSteps::TakeBack(context.buff, context.desc.param1, context.args.arg1);
  }

  void RefreshBuffByInner(const BuffEffectContext& context) const override {
    RemoveEffectInner(context);
    // RemoveEffectInner does not clear `arg1`. Without this line, a removal after the refresh
    // would take the same amount back again, unless a new activation had overwritten it.
    context.args.arg1 = 0;
  }

 private:
  // A straight line from `param2` at a source value of 0 to `param3` at a value of `param5`, flat
  // beyond both ends. With 100, 300 and a span of 100, a value of 50 gives 100 + 50 * (200 / 100)
  // = 200.
  static int32_t Interpolate(const BattleHero& caster, const NewSpellEffectDesc& desc) {
    const int32_t least = desc.param2;
    const int32_t most = desc.param3;
    const int32_t span = desc.param5;
    // A row without a valid source property reads the caster's spell hit.
    const auto source = HeroProp::IsValidProp(desc.param4) ? CSPropIDType{desc.param4} : CSPropIDType::SpellHit;
    const int64_t value = BattleHeroExt::GetPropNoCheck(caster, source);
    if (value <= 0) return least;
    // Also catches a span of 0 or less for a positive value, so the division below has a span of
    // at least 2.
    if (value >= span) return most;
    return least + (Fixed64::FromLong(value) * (Fixed64(most - least) / span)).AsInt();
  }
};
BRASK_EFFECT(BuffEffectAddPropByOtherPropWithAddProp);

// The amount grows in steps with what a condition has counted. Activations add up and outlast the buff; only a
// refresh undoes the latest, whose property and amount the arguments hold.
class BuffEffectConditionModifyProp : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t) const override {
    const CSPropIDType id{context.desc.param8};
    const int64_t amount = CalcResultValue(context, castParam);
    if (amount == 0 || !HeroProp::IsValidProp(id)) return;

    context.buff.CastParam = Share(castParam);
    const auto change = AddPropByEveryIdFromBuff(id, amount, context.buff, castParam, /*hpChangeHeal=*/false);
    context.args.arg1 = change.propId;
    context.args.arg2 = change.realChange;
  }

  // Drops only the kept cast and leaves the property changed. While no cast is kept,
  // RefreshBuffByInner returns early and gives nothing back either.
  void RemoveEffectInner(const BuffEffectContext& context) const override { context.buff.CastParam = nullptr; }

  void RefreshBuffByInner(const BuffEffectContext& context) const override {
    EffectArgs& args = context.args;
    if (!HeroProp::IsValidProp(static_cast<int32_t>(args.arg1)) || !context.buff.CastParam) return;
    PropEffectSteps::TakeBack(context.buff, args.arg1, args.arg2);
    // Cleared so that a second refresh before the next activation has no amount left to give back.
    args.arg1 = args.arg2 = 0;
  }

 private:
  static constexpr int32_t kStepMode = 0;

  static int64_t CalcResultValue(const BuffEffectContext& context, SpellCastParam& castParam) {
    const auto& [battle, buff, args, desc] = context;
    if (!SpellConditionSvc::CheckCasterTargetCondition(battle, *buff.caster, buff.owner, desc.param1, desc.param2,
                                                       desc.param3, &castParam))
      return 0;
    // The check above was handed `castParam`, and the count is read from it afterwards, so the two
    // have to stay in this order.
    const int32_t counted = castParam.ConditionParam();
    if (desc.param4 != kStepMode) return 0;

    const int32_t threshold = desc.param3;
    const int32_t step = desc.param5;
    if (step == 0) {
      BATTLE_TRACE(battle, "BuffEffectConditionModifyProp.CalcResultValue {0} divides by zero", Describe(buff));
      return 0;
    }
    // Only whole steps above the threshold count, and a count below it gives none. A count of 8
    // with threshold 3 and step 2 is 5 / 2 = 2.5, so 2 steps, and a `param6` of 50 makes 100
    // before the cap. A negative quotient is rounded down too: 5 / -2 becomes -3, where integer
    // division would give -2.
    const auto steps = SaturateCast<int64_t>(std::floor(static_cast<double>(std::max(counted - threshold, 0)) / step));
    return CapIfPositive(desc.param6 * steps, desc.param7);
  }
};
BRASK_EFFECT(BuffEffectConditionModifyProp);

// Gives a hero or summon the special gem bonuses of its side, for good.
class BuffEffectOnceAddPropBySide : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t) const override {
    BattleBuff& buff = context.buff;
    const auto treasure = TreasureOf(*context.battle.initBattleData, buff.owner->initSide);
    if (!treasure) return;

    // A summon whose buff carries no `TransParam` has a rate of 0, which scales its bonuses down
    // to 0.
    const int32_t summonRate = buff.TransParam ? buff.TransParam->gemInfluencedRate : 0;
    for (const TreasureGemPropAtEndOne& gem : treasure->GemPropAtEnd.SpecialBuff) {
      const auto bonus = BonusFor(*buff.owner, gem, summonRate);
      if (!bonus || !HeroProp::IsValidProp(bonus->Id)) continue;
      AddPropByEveryIdFromBuff(CSPropIDType{bonus->Id}, bonus->Value, buff, castParam, /*hpChangeHeal=*/false);
    }
  }

  // DoEffectInner records no amounts, so there is nothing to undo here and the bonuses outlast the
  // buff.
  void RemoveEffectInner(const BuffEffectContext&) const override {}

 private:
  static Ptr<const TreasureInfo> TreasureOf(const BattleInfoAll& record, int32_t side) {
    if (side == BattleSide::SideA) return &record.TreasureInfoA;
    return side == BattleSide::SideB ? &record.TreasureInfoB : nullptr;
  }

  static std::optional<IDValue32> BonusFor(const BattleHero& hero, const TreasureGemPropAtEndOne& gem,
                                           int32_t summonRate) {
    // A hero takes its own bonus unscaled. With a value of 0 it falls through to the next line and
    // gets nothing, never the summon's bonus.
    if (hero.heroType == HeroType::Hero && gem.AddForSelf.Value != 0) return gem.AddForSelf;
    if (hero.heroType != HeroType::Summon || gem.AddForSelfSummon.Value == 0) return std::nullopt;
    // Scaled per mille: a value of 250 at a rate of 500 gives 500 * 250 / 1000 = 125.
    return IDValue32{gem.AddForSelfSummon.Id, summonRate * gem.AddForSelfSummon.Value / PerMille};
  }
};
BRASK_EFFECT(BuffEffectOnceAddPropBySide);

// Installs a rule by which the owner's gains of one property also raise another. What it has produced runs its time.
class BuffEffectAddExtraPropOnPropChg : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    const auto& [battle, buff, args, desc] = context;
    BattleHero& owner = *buff.owner;
    BATTLE_TRACE(battle, "BuffEffectAddExtraPropOnPropChg.DoEffectInner {0} prop {1} to {2}", Describe(buff),
                 desc.param1, desc.param4);
    // The key holds the buff's `DescId`, not its `objId`, so a second buff of the same `DescId` on
    // this owner finds the rule already there. That rule stays as it is. One rule for each key is
    // what lets RemoveEffectInner erase a single entry.
    if (FindRule(context) != owner.heroPropChgList.end()) {
      BattleLogExtension::Error(battle,
                                "BuffEffectAddExtraPropOnPropChg.DoEffectInner hero {0}-{1} buff {2} srcPropId {3} "
                                "targetPropId {4} already exist",
                                owner.objId, owner.DescId, buff.DescId, desc.param1, desc.param4);
      return;
    }
    owner.heroPropChgList.push_back(MakeShared<HeroPropChgData>(HeroPropChgData{.createSpellId = buff.DescId,
                                                                                .srcPropId = desc.param1,
                                                                                .cond = desc.param2,
                                                                                .condParam1 = desc.param3,
                                                                                .rule = desc.param5,
                                                                                .ruleParam1 = desc.param6,
                                                                                .targetPropId = desc.param4,
                                                                                .chgPropList = {}}));
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    BATTLE_TRACE(context.battle, "BuffEffectAddExtraPropOnPropChg.RemoveEffectInner {0}", Describe(context.buff));
    auto& rules = context.buff.owner->heroPropChgList;
    if (const auto rule = FindRule(context); rule != rules.end()) rules.erase(rule);
  }

  // The rule is installed whole, whatever the layers, so losing some of them logs an error and
  // leaves it in place.
  void RemoveEffectByLayerInner(const BuffEffectContext& context, int32_t) const override {
    PropEffectSteps::RefuseLayerLoss(
        context, "BuffEffectAddExtraPropOnPropChg.RemoveEffectByLayerInner Can Not Remove By Layer");
  }

 private:
  // Yields `end()` when no rule matches. The iterator points into the owner's vector, so it has to
  // be used before that vector changes.
  static std::vector<Shared<HeroPropChgData>>::iterator FindRule(const BuffEffectContext& context) {
    auto& rules = context.buff.owner->heroPropChgList;
    return std::find_if(rules.begin(), rules.end(), [&](const Shared<HeroPropChgData>& rule) {
      return rule->createSpellId == context.buff.DescId && rule->srcPropId == context.desc.param1 &&
             rule->targetPropId == context.desc.param4;
    });
  }
};
BRASK_EFFECT(BuffEffectAddExtraPropOnPropChg);

// A rate that multiplies with those of other buffs. Layers play no part.
class BuffEffectMultiOverlayProp : public BuffEffectBase {
 public:
  // The rate is filed under the pair of property and `DescId`, and RemoveEffectInner names the
  // same pair, so both must derive the property from `param1` in the same way.
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    context.buff.owner->prop.SetMulitiNodeValue(PropEffectSteps::GetPropIDType(context.desc.param1),
                                                context.buff.DescId, context.desc.param2);
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    context.buff.owner->prop.RemoveMultiNode(PropEffectSteps::GetPropIDType(context.desc.param1), context.buff.DescId);
  }
};
BRASK_EFFECT(BuffEffectMultiOverlayProp);

}  // namespace Brask
