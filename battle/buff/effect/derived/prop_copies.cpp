// Buff effects that copy properties to their owner, or forbid it to have some.
#include "battle/buff/effect/buff_effect_base.h"
#include "battle/buff/effect/derived/effect_steps.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/prop_changes.h"
#include "battle/host/array_utils.h"
#include "battle/host/battle_log.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/effect/row_params.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/spell_effect_desc.h"
#include "core/base/arith.h"

namespace Brask {

// Sets two properties of a summon to shares of its creator's, for good.
class BuffEffectSummonLerpPropFromCreator : public BuffEffectBase {
 public:
  // Activation and refresh run the same code. Follow reads the creator's values anew each time, so
  // a refresh brings the summon back in line with what the creator has now.
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override { Follow(context); }
  void RefreshBuffByInner(const BuffEffectContext& context) const override { Follow(context); }
  void RemoveEffectInner(const BuffEffectContext&) const override {}

 private:
  static void Follow(const BuffEffectContext& context) {
    BattleHero& summon = *context.buff.owner;
    // A summon without a creator has nothing to follow and keeps the properties it has.
    if (!summon.creator) return;
    const NewSpellEffectDesc& desc = context.desc;
    // The row holds two triples of property, per mille rate and copy mode. A mode of 1 hands the
    // work to CopyFrom; other numbers set the plain value.
    LerpProp(summon, *summon.creator, CSPropIDType{desc.param1}, desc.param2, desc.param3 == 1);
    LerpProp(summon, *summon.creator, CSPropIDType{desc.param4}, desc.param5, desc.param6 == 1);
  }

  static void LerpProp(BattleHero& hero, const BattleHero& creator, CSPropIDType id, int32_t rate,
                       bool inheritsComponents) {
    if (!HeroProp::IsValidProp(id)) {
      BattleLogExtension::Error(
          hero.Battle,
          "BuffEffectSummonLerpPropFromCreator.LerpProp:【ERROR】-> hero:{0}-{1}, creator:{2}-{3}, PropID:{4}",
          hero.objId, hero.DescId, creator.objId, creator.DescId, ToInt(id));
      return;
    }
    if (!inheritsComponents) {
      // The value is replaced, not added to, so a refresh does not stack. A creator's 2000 at a
      // rate of 300 gives the summon 600, whatever it had before. Multiplying before dividing
      // keeps the fraction from being cut off too early.
      BattleHeroExt::SetProp(hero, id, BattleHeroExt::GetProp(creator, id) * rate / PerMille);
      return;
    }
    std::string problem;
    // CopyFrom reports through `problem`; a string that is still empty afterwards counts as
    // success.
    hero.prop.CopyFrom(creator.prop, rate, id, problem, /*synHp=*/false);
    if (problem.empty()) return;
    BattleLogExtension::Error(
        hero.Battle,
        "BuffEffectSummonLerpPropFromCreator.LerpProp.CopyFrom:【ERROR】 ->hero:{0}-{1}, creator:{2}-{3},{4}",
        hero.objId, hero.DescId, creator.objId, creator.DescId, problem);
  }
};
BRASK_EFFECT(BuffEffectSummonLerpPropFromCreator);

// Holds the properties that the row lists at 0. The first such buff to end gives a property back, whichever took it.
class BuffEffectBuffOwnerCannotOwnProp : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    for (const int32_t id : ParamsOf(context.desc)) {
      // A 0 in the row is an unused place, not a property to hold down.
      if (id != 0) AddCannotProp(*context.buff.owner, CSPropIDType{id});
    }
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    for (const int32_t id : ParamsOf(context.desc)) RemoveCannotProp(*context.buff.owner, CSPropIDType{id});
  }

 private:
  static void AddCannotProp(BattleHero& owner, CSPropIDType id) {
    // The first buff to reach a property saves its value. A second one would read the 0 set by the
    // first and save that, so it leaves the entry alone. With 500 saved by the first, the first
    // removal puts back 500 and the second finds no entry.
    if (owner.HeroCannotHasPropMap.contains(id)) return;
    // The value has to be read before the next line overwrites it with 0.
    const int64_t saved = BattleHeroExt::GetProp(owner, id);
    BattleHeroExt::SetProp(owner, id, 0);
    owner.HeroCannotHasPropMap.emplace(id, saved);
  }

  static void RemoveCannotProp(BattleHero& owner, CSPropIDType id) {
    const auto entry = owner.HeroCannotHasPropMap.extract(id);
    // Extracting the entry also frees the property to be held again later. An id without an entry
    // yields an empty node, and nothing is written. The saved value replaces the current one; it
    // is not added to it.
    if (entry) BattleHeroExt::SetProp(owner, id, entry.mapped());
  }
};
BRASK_EFFECT(BuffEffectBuffOwnerCannotOwnProp);

// Each activation gives the owner shares of up to five properties of the caster, or of the owner's own snapshot.
// `argList` holds each change as a property and an amount.
class BuffEffectBuffOwnerExtendsCasterProp : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t) const override {
    BattleBuff& buff = context.buff;
    // The source is copied before anything changes. If the owner is also the caster, a property
    // raised by one pair therefore does not enlarge the share of a later pair.
    const std::vector<int64_t> source = SourceValues(context);
    // RemoveEffectInner receives no cast, so the buff keeps this one beyond the call.
    buff.CastParam = Share(castParam);

    std::vector<int64_t> changes;
    const auto params = ParamsOf(context.desc);
    // The parameters are read in pairs, a property and its per mille rate, so their number has to
    // be even.
    for (int32_t i = 0; i < Count(params); i += Entry)
      ExtendsValue(params[i], params[i + 1], source, castParam, buff, changes);
    WriteChangeCache(context.args, changes);
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    std::vector<int64_t>& changes = context.args.argList;
    // Goes through the pairs of all activations so far. The `i + 1` test stops before a last entry
    // that has no partner.
    for (int32_t i = 0; i + 1 < Count(changes); i += Entry) {
      const int64_t id = changes[i];
      const int64_t amount = changes[i + 1];
      // A pair that changed nothing, or that names no valid property, has nothing to take back.
      if (HeroProp::IsValidProp(static_cast<int32_t>(id)) && amount != 0)
        PropEffectSteps::TakeBack(context.buff, id, amount);
    }
    // Empties the list so that a second removal finds nothing to undo and a later activation
    // starts a new record.
    changes.clear();
  }

 private:
  static constexpr int32_t Entry = 2;
  static constexpr int32_t kFromSnapshot = -1;  // As `param1`.

  static std::vector<int64_t> SourceValues(const BuffEffectContext& context) {
    const auto& snapshot = context.buff.owner->GetPropCache();
    // The snapshot is the one that BuffEffectCopyBuffOwnerPropNow stores on the owner. When none
    // is stored, the caster's present values serve instead, even if the row asks for the snapshot.
    if (context.desc.param1 == kFromSnapshot && !snapshot.empty()) return snapshot;
    const auto& values = context.buff.caster->prop.m_Prop;
    return {values.begin(), values.end()};
  }

  static void ExtendsValue(int32_t id, int32_t rate, const std::vector<int64_t>& source, SpellCastParam& castParam,
                           BattleBuff& buff, std::vector<int64_t>& changes) {
    // Ids below 1 count as 0 and are skipped, which covers the -1 of kFromSnapshot should it
    // arrive here as an id.
    const int64_t value = id >= 1 ? ArrayUtils::GetValueOrDefault(source, id) : 0;
    if (value == 0) return;

    // In floating point, so 290 per mille of 100 is 28; recorded battles depend on it.
    const auto amount = SaturateCast<int64_t>(rate / 1000.0 * static_cast<double>(value));
    const auto change =
        BattleHeroSvc::AddPropByEveryIdFromBuff(CSPropIDType{id}, amount, buff, castParam, /*hpChangeHeal=*/true);
    // Records the property and change that the call reports, not those asked for, so that the
    // removal takes back what was really applied.
    changes.insert(changes.end(), {change.propId, change.realChange});
  }

  // Appends the pairs of this run to those of the earlier ones.
  static void WriteChangeCache(EffectArgs& args, const std::vector<int64_t>& changes) {
    args.argList.insert(args.argList.end(), changes.begin(), changes.end());
  }
};
BRASK_EFFECT(BuffEffectBuffOwnerExtendsCasterProp);

// Keeps a snapshot of the owner's properties for other effects to read.
class BuffEffectCopyBuffOwnerPropNow : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    BattleHero& owner = *context.buff.owner;
    // An existing snapshot is reported but does not stop the new one from replacing it.
    if (!owner.GetPropCache().empty()) {
      BATTLE_TRACE(
          context.battle,
          "BuffEffectCopyBuffOwnerPropNow.DoEffectInner:【WRING】Prop Cache Overwrite, buffId:{0},Hero:{1}-{2}",
          context.buff.DescId, owner.objId, owner.DescId);
    }
    owner.SetPropCache(owner.prop.m_Prop);
  }

  // The owner has a single snapshot for all buffs of this kind, so the end of one clears it for
  // the others too.
  void RemoveEffectInner(const BuffEffectContext& context) const override { context.buff.owner->ClearPropCache(); }
};
BRASK_EFFECT(BuffEffectCopyBuffOwnerPropNow);

}  // namespace Brask
