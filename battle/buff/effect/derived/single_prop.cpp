/*
 * Keeps one property of a buff's owner at an amount that each activation works out again, from a
 * caster-owner condition or from a random draw. An effect computes its amount, compares it with
 * the one cached in `arg2`, and on a difference lets the base apply it and then update the head
 * icon. Withdrawal works from `arg1` and `arg2` rather than from the row, so the two must keep
 * describing what is applied for as long as it is.
 */
#include "battle/buff/effect/derived/single_prop.h"

#include <algorithm>

#include "battle/buff/effect/buff_effect_base.h"
#include "battle/buff/effect/derived/effect_steps.h"
#include "battle/buff/effect/property/prop_icons.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/host/battle_log.h"
#include "battle/host/frame/battle_outputs.h"
#include "battle/host/state/battle_obj.h"
#include "battle/spell/condition/spell_condition.h"
#include "battle/spell/effect/effect_instance.h"
#include "config/battle/spell_effect_desc.h"

namespace Brask {

using PropEffectSteps::Describe;

void BuffEffectSingleProp::RemoveEffectInner(const BuffEffectContext& context) const {
  BATTLE_TRACE(context.battle, "{0}.RemoveEffectInner {1}", ClassName(), Describe(context.buff));
  Withdraw(context);
}

void BuffEffectSingleProp::RemoveEffectByLayerInner(const BuffEffectContext& context, int32_t) const {
  // The caches hold one total without a share per layer, so a partial loss has nothing that it
  // could subtract.
  PropEffectSteps::RefuseLayerLoss(context, LayerLossLine());
}

// Both caches must match. With `param1` 5 and caches 5 and 30, an amount of 30 is held; 31 is not,
// nor is 30 cached under another property.
bool BuffEffectSingleProp::Holds(const BuffEffectContext& context, int64_t amount) {
  return context.args.arg1 == context.desc.param1 && context.args.arg2 == amount;
}

void BuffEffectSingleProp::Apply(const BuffEffectContext& context, int64_t amount, bool showCli) {
  AddProp(context.battle, context.buff, CSPropIDType{context.desc.param1}, amount, context.args.arg1, context.args.arg2,
          /*doEffect=*/true, showCli);
}

void BuffEffectSingleProp::ShowIcon(const BuffEffectContext& context, int64_t value) {
  BattleHero& owner = *context.buff.owner;
  PropIconSvc::OnAddProp(owner.propIconData, CSPropIDType{context.desc.param1}, value, context.buff, context.args.index,
                         /*slot=*/0);
  BattleObjExt::NotifyHeroHeadIcon(context.battle, owner);
}

void BuffEffectSingleProp::Withdraw(const BuffEffectContext& context) {
  BattleHero& owner = *context.buff.owner;
  ResetProp(context.battle, context.buff, context.args.arg1, context.args.arg2);
  PropIconSvc::DoRemoveBuff(owner.propIconData, context.buff);
  // The notice is given only the owner, so the icon data has to change before it goes out.
  BattleObjExt::NotifyHeroHeadIcon(context.battle, owner);
}

// The amount counts only while a condition between caster and owner held at the latest activation.
class BuffEffectAddPropByCond : public BuffEffectSingleProp {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t) const override {
    const auto& [battle, buff, args, desc] = context;
    BATTLE_TRACE(battle, "BuffEffectAddPropByCond.DoEffectInner {0} cond {1}", Describe(buff), desc.param3);
    const int64_t amount = desc.param2 + CasterShare(*buff.caster, desc);

    if (!SpellConditionSvc::CheckCasterTargetCondition(battle, *buff.caster, buff.owner, desc.param3, desc.param4,
                                                       desc.param5, &castParam)) {
      // A failed condition takes the amount off at once instead of waiting for the buff to end. A
      // cached 0 means that there is nothing to take back.
      if (args.arg2 != 0) Withdraw(context);
      return;
    }
    // A caster property that has moved since the last activation gives a new amount and gets past
    // this line.
    if (amount == args.arg2) return;
    Apply(context, amount, /*showCli=*/true);
    // The icon follows the row's own part: with `param2` -50 and a caster share of 80 the amount
    // is 30, but the icon is given -50.
    ShowIcon(context, desc.param2);
  }

 private:
  std::string_view ClassName() const override { return "BuffEffectAddPropByCond"; }
  std::string_view LayerLossLine() const override {
    return "BuffEffectAddPropByCond.RemoveEffectByLayerInner Can Not Remove By Layer";
  }

  // With `param6` at 1, a caster property of 2000 and `param8` at 50 add 2000 * 50 / 1000 = 100.
  // Multiplying first keeps small rates from being truncated to 0.
  static int64_t CasterShare(const BattleHero& caster, const NewSpellEffectDesc& desc) {
    return desc.param6 == 1 ? BattleHeroExt::GetProp(caster, CSPropIDType{desc.param7}) * desc.param8 / PerMille : 0;
  }
};
BRASK_EFFECT(BuffEffectAddPropByCond);

// The amount is drawn between two bounds; the upper one is never reached.
class BuffEffectAddPropRandom : public BuffEffectSingleProp {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    // The row may give its bounds in either order: 30 and 10 draw from 10 to 29.
    const auto [lower, upper] = std::minmax(context.desc.param2, context.desc.param3);
    BATTLE_TRACE(context.battle, "BuffEffectAddPropRandom.DoEffectInner {0} from {1} to {2}", Describe(context.buff),
                 lower, upper);
    // Drawn before the comparison, so each activation uses up one random number even when the
    // amount stays. Skipping a draw would shift the later ones of the battle.
    const int32_t amount = context.battle.Random.Next(lower, upper);
    if (Holds(context, amount)) return;
    Apply(context, amount, /*showCli=*/true);
    ShowIcon(context, amount);
  }

 private:
  std::string_view ClassName() const override { return "BuffEffectAddPropRandom"; }
  std::string_view LayerLossLine() const override {
    return "BuffEffectAddPropRandom.RemoveEffectByLayerInner Can Not Remove By Layer";
  }
};
BRASK_EFFECT(BuffEffectAddPropRandom);

}  // namespace Brask
