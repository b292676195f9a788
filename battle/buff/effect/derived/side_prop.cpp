// Buff effects that change a property of whole sides. The undo reaches only those who are alive then.
#include "battle/buff/effect/buff_effect_base.h"
#include "battle/buff/effect/derived/effect_steps.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/rules/prop_changes.h"
#include "battle/host/battle_log.h"
#include "battle/host/rules/sign_svc.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/spell_effect_desc.h"

namespace Brask {

// The owner's enemies or friends get an amount that follows the buff's layers; `arg1` is what each has had.
class BuffEffectDynamicBuffLayerAddProp : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t) const override {
    const auto& [battle, buff, args, desc] = context;
    // The removal gets no cast of its own and asks for the kept one through KeptCast.
    buff.CastParam = Share(castParam);
    const HeroList targets = GetTargetHeroList(context);
    const int32_t amount = desc.param2 + buff.Layer * desc.param3;
    // Stopping before `arg1` is written matters when there are no targets: the amount still counts
    // as not given, and a later activation that finds targets hands it out in full.
    if (targets.empty() || amount == args.arg1 || !HeroProp::IsValidProp(desc.param4)) return;

    // Adds just the difference from the last amount. With a `param2` of 100 and a `param3` of 50,
    // two layers make 200 and three make 250, so the third adds 50. Losing a layer makes the
    // difference negative.
    AddToEach(context, targets, amount - args.arg1, castParam);
    args.arg1 = amount;
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    // An `arg1` of 0 means that there is no amount to take back.
    if (context.args.arg1 == 0 || !HeroProp::IsValidProp(context.desc.param4)) return;
    const auto cast = PropEffectSteps::KeptCast(context.buff);
    AddToEach(context, GetTargetHeroList(context), -context.args.arg1, *cast);
  }

 private:
  enum class Targets : int32_t { Friends = 0, Enemies = 1 };

  static HeroList GetTargetHeroList(const BuffEffectContext& context) {
    switch (Targets{context.desc.param1}) {
      case Targets::Friends: return BattleHeroSvc::GetAliveFriend(context.battle, *context.buff.owner);
      case Targets::Enemies: return BattleHeroSvc::GetAliveEnemy(context.battle, *context.buff.owner);
      // Other numbers give an empty list, on which DoEffectInner stops.
      default: return {};
    }
  }

  static void AddToEach(const BuffEffectContext& context, const HeroList& targets, int64_t change,
                        SpellCastParam& castParam) {
    for (const auto target : targets) {
      // The sides are seen from the owner, but the change is credited to the buff's caster.
      BattleHeroSvc::AddPropByEveryIdFromSpell(CSPropIDType{context.desc.param4}, change, *context.buff.caster, *target,
                                               castParam, /*hpChangeHeal=*/false);
    }
  }
};
BRASK_EFFECT(BuffEffectDynamicBuffLayerAddProp);

// The caster's enemies and friends each get a rate, kept in `arg1`, and a sign by which the undo finds them. However
// often a creature has had the rate, it loses it once.
class BuffEffectAllHeroAddProp : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    const auto& [battle, buff, args, desc] = context;
    const int64_t rate = CalcRate(*buff.caster, desc);
    const auto sides = SidesOf(context, rate);
    BATTLE_TRACE(battle, "BuffEffectAllHeroAddProp.DoEffectInner {0} rate {1}", PropEffectSteps::Describe(buff), rate);
    // Keeps the rate for the removal, because the caster's property behind it may have changed by
    // then.
    args.arg1 = rate;

    const bool onlyOnce = desc.param9 == 1;
    for (const SideChange& side : sides) {
      if (!side.Acts()) continue;
      for (const auto hero : side.heroes) {
        // With a `param9` of 1, a hero that already bears the sign is passed over, so repeated
        // activations reach newcomers only.
        if (onlyOnce && IsMarked(*hero, buff)) continue;
        BattleHeroExt::AddProp(*hero, side.id, side.amount);
        // The sign goes to the same heroes that got the amount; without it the removal would skip
        // them.
        BattleSignSvc::AddSign(*hero, SignCreateType::Caster, buff.caster->objId, buff.DescId, /*time=*/-1,
                               /*count=*/1);
      }
    }
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    const BattleBuff& buff = context.buff;
    // Builds the sides again from those alive now, but with the stored rate, so the amounts match
    // those given.
    for (const SideChange& side : SidesOf(context, context.args.arg1)) {
      if (!side.Acts()) continue;
      for (const auto hero : side.heroes) {
        // A hero that joined after the activation has no sign and must not lose what it never got.
        if (!IsMarked(*hero, buff)) continue;
        BattleHeroExt::AddProp(*hero, side.id, -side.amount);
        BattleSignSvc::ClearCreatorSign(*hero, buff.DescId, buff.caster->objId, /*clearCount=*/1);
      }
    }
  }

 private:
  // Any other number raises both.
  enum class Lowered : int32_t { Both = -1, Friends = 1, Enemies = 2 };

  struct SideChange {
    // Both directions use this test, so a side that was skipped on activation is skipped on
    // removal as well.
    bool Acts() const { return HeroProp::IsValidProp(id) && amount != 0; }

    HeroList heroes;
    CSPropIDType id;
    int64_t amount;
  };

  static int64_t CalcRate(const BattleHero& caster, const NewSpellEffectDesc& desc) {
    const int32_t least = desc.param4;
    const int32_t most = desc.param5;
    const int32_t span = desc.param6;
    const int64_t value =
        BattleHeroExt::GetProp(caster, desc.param7 == 0 ? CSPropIDType::SpellHit : CSPropIDType{desc.param7});
    // From here on the value is positive. A span of 0 or less is then below it and returns `most`,
    // so the division is reached with a positive span.
    if (value <= 0) return least;
    // Rises in a straight line from `least` to `most`. With 100, 500 and a span of 1000, a value
    // of 250 gives 100 + 250 * 400 / 1000 = 200.
    return value > span ? most : least + value * (most - least) / span;
  }

  // Enemies first.
  static std::array<SideChange, 2> SidesOf(const BuffEffectContext& context, int64_t rate) {
    const Lowered lowered{context.desc.param8};
    // With a rate of 200, a `param8` of 2 gives enemies -200 and friends 200, 1 does the reverse,
    // and -1 gives both -200.
    const auto amountFor = [&](Lowered side) { return lowered == side || lowered == Lowered::Both ? -rate : rate; };
    BattleHero& caster = *context.buff.caster;
    return {{{BattleHeroSvc::GetAliveEnemy(context.battle, caster), CSPropIDType{context.desc.param2},
              amountFor(Lowered::Enemies)},
             {BattleHeroSvc::GetAliveFriend(context.battle, caster), CSPropIDType{context.desc.param3},
              amountFor(Lowered::Friends)}}};
  }

  static bool IsMarked(const BattleHero& hero, const BattleBuff& buff) {
    // The sign is known by the caster and the buff's DescId, not by the single buff object, so two
    // buffs of the same kind from one caster see the same mark.
    return static_cast<bool>(BattleSignSvc::GetSign(hero, buff.caster->objId, buff.DescId));
  }
};
BRASK_EFFECT(BuffEffectAllHeroAddProp);

}  // namespace Brask
