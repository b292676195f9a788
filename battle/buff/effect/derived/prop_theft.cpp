// Buff effects that move properties from their owner to their caster.
#include <algorithm>

#include "battle/buff/effect/buff_effect_base.h"
#include "battle/buff/effect/derived/effect_steps.h"
#include "battle/buff/effect/property/hp_max.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/host/battle_log.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/effect_type.h"
#include "config/battle/spell_effect_desc.h"
#include "core/base/arith.h"

namespace Brask {

using BattleHeroExt::AddProp;
using BattleHeroExt::GetProp;
using PropEffectSteps::Describe;

// Takes up to `param2` of property `param1`, once, until the buff ends. The arguments hold the property, the amount
// taken and the amount given.
class BuffEffectStealProp : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    const auto& [battle, buff, args, desc] = context;
    BattleHero& owner = *buff.owner;
    BattleHero& caster = *buff.caster;
    // The arguments have room for one theft. A second would overwrite the amounts that the removal
    // needs, so it is refused before anything changes.
    if (args.execCount != 0) {
      BattleLogExtension::Error(battle, "BuffEffectStealProp.DoEffectInner hero {0} buff {1} already exec", owner.objId,
                                buff.DescId);
      return;
    }
    const CSPropIDType id{desc.param1};
    // The owner gives up no more than it has: with 80 left and a `param2` of 100, 80 is taken.
    const int64_t taken = std::min<int64_t>(GetProp(owner, id), desc.param2);
    const int64_t missingHp = BattleHeroExt::GetHpMax(caster) - BattleHeroExt::GetHp(caster);
    // Hit points given are limited to what the caster is missing. If 300 are taken and the caster
    // stands at 900 of 1000, it gets 100. That is why the two amounts are stored apart.
    const int64_t given = id == CSPropIDType::Hp ? std::min(taken, missingHp) : taken;

    AddProp(owner, id, -taken);
    AddProp(caster, id, given);
    args.arg1 = desc.param1;
    args.arg2 = taken;
    args.arg3 = given;
    Trace("DoEffectInner", buff, id);
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    EffectArgs& args = context.args;
    const auto id = static_cast<CSPropIDType>(args.arg1);
    // Works from the stored amounts, not from the row. In the case of 300 taken and 100 given, the
    // owner gets back 300 and the caster loses 100.
    AddProp(*context.buff.owner, id, args.arg2);
    AddProp(*context.buff.caster, id, -args.arg3);
    Trace("RemoveEffectInner", context.buff, id);
    // With the amounts at 0, another removal would change nothing.
    args.arg1 = args.arg2 = args.arg3 = 0;
  }

 private:
  // Reads both properties when called, so the line shows the values after the change; call it
  // last.
  static void Trace(std::string_view step, const BattleBuff& buff, CSPropIDType id) {
    BATTLE_TRACE(buff.owner->Battle, "BuffEffectStealProp.{0} {1} prop {2} owner {3} caster {4}", step, Describe(buff),
                 id, GetProp(*buff.owner, id), GetProp(*buff.caster, id));
  }
};
BRASK_EFFECT(BuffEffectStealProp);

// Each activation takes a share of the owner's maximum hit points, for good.
class BuffEffectStealPropNew : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t) const override {
    BattleHero& owner = *context.buff.owner;
    BattleHero& caster = *context.buff.caster;
    const int32_t rate = context.desc.param2;
    const bool healsCaster = context.desc.param5 == 1;
    // The amount is fixed before either maximum changes, so both sides move by the same number. An
    // owner with 20000 at a rate of 100 yields 2000, before any cap.
    const int64_t amount = CalcStealMax(caster, context.desc, BattleHeroExt::GetHpMax(owner) * rate / PerMille);

    BuffEffectAddHpMax::ChangeLoseHpMax(owner, -amount, &castParam);
    BuffEffectAddHpMax::ChangeHpMax(caster, amount, &castParam);
    // Raising the maximum and filling it are separate steps; the caster gets the current hit
    // points as well when `param5` is 1.
    if (healsCaster) BattleHeroExt::AddHp(caster, amount);
  }

  void RemoveEffectInner(const BuffEffectContext&) const override {}

 private:
  static int64_t CalcStealMax(const BattleHero& caster, const NewSpellEffectDesc& desc, int64_t value) {
    const bool cappedByAttack = desc.param3 == 1;
    // The cap is a per mille share of the caster's attack. With 900 attack and a `param4` of 2000
    // it is 1800, so a value of 2000 becomes 1800.
    return cappedByAttack ? std::min(value, GetProp(caster, CSPropIDType::Atk) * desc.param4 / PerMille) : value;
  }
};
BRASK_EFFECT(BuffEffectStealPropNew);

// Each activation lowers a rate of the owner by `param2`, and gives the caster the points that the owner has lost.
// The arguments hold the caster's property, its gain, and whether the loss and the gain outlast the buff.
class BuffEffectSuckProp : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    const auto& [battle, buff, args, desc] = context;
    const CSPropIDType rateId = PropEffectSteps::GetPropIDType(desc.param1);
    const auto relation = HeroProp::GetPropRelation(rateId);
    // The relation supplies the final value that is measured and the extra property that the
    // caster receives. These checks come before any change, so a bad row leaves both heroes as
    // they were.
    if (!relation || !HeroProp::CheckMultiNodeProp(rateId)) {
      BattleLogExtension::Error(battle, "BuffEffectSuckProp.DoEffectInner buff:{0}  error prop param:{1}", buff.DescId,
                                desc.param1);
      return;
    }
    // A negative number would turn the subtraction below into a raise, and 0 would do nothing, so
    // both are reported as errors.
    if (desc.param2 <= 0) {
      BattleLogExtension::Error(battle, "BuffEffectSuckProp.DoEffectInner buff:{0}  error value param:{1}", buff.DescId,
                                desc.param2);
      return;
    }
    if (BattleHeroExt::IsDead(*buff.owner) || BattleHeroExt::IsDead(*buff.caster)) return;

    HeroProp& victim = buff.owner->prop;
    // The gain is measured, not calculated from the rate: the final value is read before and after
    // the loss. If it falls from 1000 to 900, the caster gains 100.
    const int64_t before = victim.GetValue(relation->PropFinal);
    // The node belongs to this buff's DescId, so further activations deepen the same node. Two
    // activations with a `param2` of 50 lower it by 100 in all.
    victim.GetOrCreateMulitiNode(rateId, buff.DescId)->Value -= desc.param2;
    // The node was written directly, so its total must be worked out again before the final value
    // is read for the gain.
    victim.CalMultiNodeValue(rateId);
    GiveToCaster(context, relation->PropExtra, before - victim.GetValue(relation->PropFinal));
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    const auto& [battle, buff, args, desc] = context;
    // BuffEffectSuckPropForever sets these two marks on the row's arguments.
    const bool lossStays = args.arg3 >= 1;
    const bool gainStays = args.arg4 >= 1;
    // Removing the node undoes the losses of all activations together, so no total of the loss is
    // stored.
    if (!lossStays) buff.owner->prop.RemoveMultiNode(PropEffectSteps::GetPropIDType(desc.param1), buff.DescId);
    if (!gainStays && args.arg2 != 0)
      buff.caster->prop.AddValue(static_cast<CSPropIDType>(args.arg1), -args.arg2, true);
    BATTLE_TRACE(battle, "BuffEffectSuckProp.RemoveEffectInner {0} total {1} keep {2} {3}", Describe(buff), args.arg2,
                 args.arg3, args.arg4);
  }

 private:
  static void GiveToCaster(const BuffEffectContext& context, CSPropIDType id, int64_t gain) {
    const auto& [battle, buff, args, desc] = context;
    // One total can stand for one property only. 0 means that nothing has been gained yet; after
    // that the property has to stay the same.
    if (args.arg1 != 0 && args.arg1 != ToInt(id)) {
      BattleLogExtension::Error(battle, "BuffEffectSuckProp.DoEffectInner buff:{0}  error arg1", buff.DescId);
      return;
    }
    // When the final value did not fall, there is nothing to hand over and the total stays as it
    // is.
    if (gain > 0) {
      args.arg1 = ToInt(id);
      args.arg2 += gain;
      buff.caster->prop.AddValue(id, gain, true);
    }
    BATTLE_TRACE(battle, "BuffEffectSuckProp.DoEffectInner {0} prop {1} gain {2} total {3}", Describe(buff), id, gain,
                 args.arg2);
  }
};
BRASK_EFFECT(BuffEffectSuckProp);

// Makes the owner's loss (`param1`) or the caster's gain (`param2`) from this buff's sucking rows outlast the buff.
class BuffEffectSuckPropForever : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    // Marks the arguments of the buff's other rows, where BuffEffectSuckProp looks when it is
    // removed. This row must therefore activate before that removal. A later activation replaces
    // the marks, so 0 can switch them off again.
    for (const auto& row : context.buff.EffectArgs) {
      if (row->effectType != ToInt(EffectType::SuckProp)) continue;
      row->arg3 = context.desc.param1;
      row->arg4 = context.desc.param2;
    }
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    // The marks stay in place. If they were cleared here and a sucking row were removed
    // afterwards, that row would undo its changes after all.
    BATTLE_TRACE(context.battle, "BuffEffectSuckPropForever.RemoveEffectInner {0}", Describe(context.buff));
  }
};
BRASK_EFFECT(BuffEffectSuckPropForever);

// Takes a share of the owner's property `param1` when the rate `param2` is negative, and turns it into the caster's
// property `param3` when it is positive. The arguments hold each side's property and change.
class BuffEffectConvProp : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    const auto& [battle, buff, args, desc] = context;
    // The first activation fixes the two properties. Undo relies on these ids, so a later
    // activation with others is refused below.
    if (args.arg1 == 0 && args.arg3 == 0) {
      args.arg1 = desc.param1;
      args.arg3 = desc.param3;
    }
    if (args.arg1 != desc.param1 || args.arg3 != desc.param3) {
      BattleLogExtension::Error(
          battle, "BuffEffectConvProp.DoEffectInner hero {0} buff {1} add prop {2} {3} conv prop {4} {5} not match",
          buff.owner->objId, buff.DescId, args.arg1, desc.param1, args.arg3, desc.param3);
      return;
    }
    // Takes back the previous change first, so that activations do not stack and the share is
    // measured on the unreduced value. With 1000 and a rate of -200, the owner drops to 800; the
    // next activation restores 1000 and takes 200 again.
    Undo(context);

    const int64_t source = GetProp(*buff.owner, CSPropIDType{desc.param1});
    // The earlier change has been undone by now, so an owner without any of the property ends with
    // no conversion in force.
    if (source <= 0) {
      BATTLE_TRACE(battle, "BuffEffectConvProp.DoEffectInner hero {0} buff {1} src prop {2} is 0", buff.owner->objId,
                   buff.DescId, desc.param1);
      return;
    }
    // The amount carries the sign of the rate: 1000 at -200 gives -200.
    Convert(context, source * desc.param2 / PerMille);
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    Undo(context);
    BATTLE_TRACE(context.battle, "BuffEffectConvProp.RemoveEffectInner {0}", Describe(context.buff));
  }

 private:
  static void Convert(const BuffEffectContext& context, int64_t amount) {
    const auto& [battle, buff, args, desc] = context;
    // A positive rate leaves the owner's property untouched and uses it just as the measure for
    // the caster's gain.
    if (desc.param2 < 0) {
      AddProp(*buff.owner, CSPropIDType{desc.param1}, amount);
      args.arg2 = static_cast<int32_t>(amount);
    }

    // The id of the caster's property is also its rate; recorded battles depend on it.
    const int64_t gain = amount * desc.param3 / PerMille;
    // Gains below 1 are dropped. With a `param3` of 4, an amount of 500 gives 2, while 200 gives
    // 0. A negative amount with a positive `param3` gives the caster nothing.
    if (gain >= 1) {
      AddProp(*buff.caster, CSPropIDType{desc.param3}, gain);
      args.arg4 = static_cast<int32_t>(gain);
    }
    BATTLE_TRACE(battle, "BuffEffectConvProp.DoEffectInner {0} prop {1} change {2} caster prop {3} gain {4}",
                 Describe(buff), args.arg1, args.arg2, args.arg3, args.arg4);
  }

  static void Undo(const BuffEffectContext& context) {
    EffectArgs& args = context.args;
    // The owner's change was stored with its sign, so adding its negative restores the property.
    if (args.arg2 != 0) AddProp(*context.buff.owner, static_cast<CSPropIDType>(args.arg1), -args.arg2);
    if (args.arg4 >= 1) AddProp(*context.buff.caster, static_cast<CSPropIDType>(args.arg3), -args.arg4);
    // Clears the amounts so that a repeated undo does nothing, but keeps `arg1` and `arg3`, which
    // later activations are compared with.
    args.arg2 = args.arg4 = 0;
  }
};
BRASK_EFFECT(BuffEffectConvProp);

}  // namespace Brask
