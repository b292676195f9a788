// Heals by a share of some value, by distance, by damage dealt, and over time.
#include <algorithm>

#include "battle/buff/rules/buff_queries.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/damage/damage_calc.h"
#include "battle/damage/effect/effect_geometry.h"
#include "battle/damage/effect/effect_log.h"
#include "battle/damage/effect/hurt_steps.h"
#include "battle/damage/state/bullet.h"
#include "battle/effect/buff/add_buff.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/host/record/hurt_data.h"
#include "battle/spell/cast/effect_dispatch.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/cast_param.h"
#include "battle/spell/state/effect_type.h"
#include "battle/spell/target/target_list.h"
#include "config/battle/spell_effect_desc.h"
#include "core/base/arith.h"

namespace Brask {

using BattleHeroExt::GetHp;
using BattleHeroExt::GetHpMax;
using BattleHeroExt::GetProp;
using namespace EffectLog;
using namespace HurtSteps;

namespace {

// The caster and the target fill places 0 to 3, so the extra arguments start at 4. That is why the
// effect's name, printed first, is number 4.
void TraceHeal(std::string_view effect, const EffectContext& context, const BattleHero& target, int64_t amount) {
  TracePair("{4}.DoEffectInner caster {0}-{1} target {2}-{3} heal {5}", context.caster, target, effect, amount);
}

// Goes through the heal formula with the caster's attack as the source. The spell object is
// dereferenced, so the cast must carry one.
Shared<HurtDataOne> HealByAtk(const EffectContext& context, BattleHero& target, int32_t rate) {
  return BattleDamageCalc::CalcHeal(context.battle, context.caster, target, context.castParam,
                                    *context.castParam.spellObj, rate, DamageCalSrcProp::Atk);
}

}  // namespace

// Heals by `param1` per mille of a base value that `param2` selects. `param4` can turn the heal to
// the caster, but the base is still measured with the original target. With a base of 20000 and a
// `param1` of 150 the heal is 3000 before any bonus.
class SpellEffectHpRateHeal : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    const bool withBonus = desc.param3 == 1;
    const bool marked = desc.param5 == 1;
    BattleHero& healed = desc.param4 == 1 ? context.caster : target;
    // Tests the creature that gets the heal. A dead target therefore still serves as the base when
    // the caster is the one healed.
    if (BattleHeroExt::IsDead(healed)) return;

    const Maybe<int64_t> base = BaseValue(context, target);
    if (!base) {
      BattleLogExtension::Error(context.battle, "SpellEffectHpRateHeal.DoEffectInner error param {0}", desc.param2);
      return;
    }
    // Multiplies before dividing, so small shares survive: 999 at 150 per mille gives 149. A base
    // of 6 gives 0 and ends the effect below.
    int64_t amount = *base * desc.param1 / PerMille;
    TraceHeal("SpellEffectHpRateHeal", context, healed, amount);
    // Stops before the bonus is read, because that read can restart cooldowns and should not
    // happen for a heal of nothing.
    if (amount < 1) return;

    if (withBonus) amount = WithHealBonus(context, healed, amount);
    const auto heal = FixedHeal(context, healed, amount);
    // Has to be set before delivery, which passes the record to the heal rules and the output.
    if (marked) heal->specialState = 1;
    ApplyHeal(context, healed, *heal);
  }

 private:
  // The numbers come from the config column `param2`, counting from 0 to 12. A new entry belongs
  // at the end, since one in the middle would shift the meaning of existing rows.
  enum class Base : int32_t {
    TargetHpMax,
    TargetLostHp,
    TargetDef,
    CasterDef,
    CasterHpMax,
    EventValue,
    BulletValue,
    TriggerTargetHpMax,
    TargetAtk,
    RecordedRate,
    ShieldLeft,
    BuffEventValue,
    LostSinceSnapshot,
  };

  // Keeps two failures apart. A source that is absent, such as a cast without a bullet, gives 0
  // and the heal ends quietly, while an unknown `param2` gives no value and is logged as an error.
  static Maybe<int64_t> BaseValue(const EffectContext& context, const BattleHero& target) {
    const SpellCastParam& cast = context.castParam;
    const auto& trigger = cast.effectTrigger;
    switch (Base{context.desc.param2}) {
      case Base::TargetHpMax: return GetHpMax(target);
      case Base::TargetLostHp: return GetHpMax(target) - GetHp(target);
      case Base::TargetDef: return GetProp(target, CSPropIDType::Def);
      case Base::CasterDef: return GetProp(context.caster, CSPropIDType::Def);
      case Base::CasterHpMax: return GetHpMax(context.caster);
      case Base::EventValue: return trigger ? trigger->eventValue : 0;
      case Base::BulletValue: return cast.bullet ? cast.bullet->_createValue : 0;
      case Base::TriggerTargetHpMax: return trigger && trigger->triggerTarget ? GetHpMax(*trigger->triggerTarget) : 0;
      case Base::TargetAtk: return GetProp(target, CSPropIDType::Atk);
      // SpellEffectRobotHeal stores this rate, so its row must run earlier on the same parameters.
      // A recorded rate of 700 with a `param1` of 2000 heals 1400.
      case Base::RecordedRate: return cast.transParam ? cast.transParam->recordRate : 0;
      case Base::ShieldLeft: return ShieldLeft(cast);
      case Base::BuffEventValue: return cast.Buff() ? cast.Buff()->createEventParam : 0;
      case Base::LostSinceSnapshot: return LostSinceSnapshot(target);
      default: return std::nullopt;
    }
  }

  // In the running buff if that is a shield, or else in the buff of its owner that raised the event.
  static int64_t ShieldLeft(const SpellCastParam& cast) {
    // A running buff is needed in both cases, because the second lookup starts from that buff's
    // owner.
    const auto buff = cast.Buff();
    if (!buff) return 0;
    if (buff->buffType == BuffType::Shield) return buff->shieldRemain;
    if (!cast.effectTrigger) return 0;
    // The id of the spell that triggered the effect serves as the buff id here.
    const auto shield = SpellBuffSvc::GetBuff(*buff->owner, cast.TriggerSpellId());
    return shield ? shield->shieldRemain : 0;
  }

  static int64_t LostSinceSnapshot(const BattleHero& target) {
    const std::vector<int64_t>& snapshot = target.GetPropCache();
    if (snapshot.empty()) return 0;
    // The snapshot is indexed by property id. With 8000 stored and 6500 left the loss is 1500; a
    // creature that has gained hit points since then counts as 0, not as a negative loss.
    return std::max<int64_t>(At(snapshot, ToInt(CSPropIDType::Hp)) - GetHp(target), 0);
  }
};
BRASK_EFFECT(SpellEffectHpRateHeal);

// A share of the target's maximum that shrinks with each layer of a buff on the caster.
class SpellEffectHpRateHealLTBY : public SpellEffectOnTarget {
 public:
  // With a `param1` of 300 and a `param3` of 50, four layers leave a rate of 100 per mille. Six
  // layers leave 0, which is logged and heals nothing. Without the buff the rate stays at
  // `param1`.
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const int32_t buffId = context.desc.param2;
    const int32_t lossPerLayer = context.desc.param3;
    int32_t rate = context.desc.param1;
    if (const auto buff = SpellBuffSvc::GetBuff(context.caster, buffId)) {
      rate -= lossPerLayer * buff->Layer;
      if (rate < 1) {
        BattleLogExtension::Error(context.battle, "SpellEffectHpRateHealLTBY.DoEffectInner rate error {0}_{1}", buffId,
                                  buff->Layer);
        return;
      }
    }

    int64_t amount = GetHpMax(target) * rate / PerMille;
    // The same column switches the bonus on; recorded battles depend on it.
    if (lossPerLayer == 1) amount = WithHealBonus(context, target, amount);
    // Traced after the bonus, and also when the amount is too small to be applied.
    TraceHeal("SpellEffectHpRateHealLTBY", context, target, amount);
    if (amount >= 1) ApplyHeal(context, target, *FixedHeal(context, target, amount));
  }
};
BRASK_EFFECT(SpellEffectHpRateHealLTBY);

// A formula heal whose rate falls with each whole map unit beyond a range. Later rows can read the rate.
class SpellEffectRobotHeal : public SpellEffectOnTarget {
 public:
  // Distances are in thousandths of a map unit. With a `param1` of 1500, a range of 3000 and 5900
  // between the two, 2900 lies beyond the range. That is two whole units, so the rate drops by 600
  // to 900, unless `param2` sets a higher floor.
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    constexpr int32_t kLossPerUnit = 300;
    if (BattleHeroExt::IsDead(target)) return;
    const NewSpellEffectDesc& desc = context.desc;
    SpellCastParam& cast = context.castParam;
    const int32_t beyondRange = std::max(EffectGeometry::Apart(context.caster, target) - desc.param4, 0);
    const int32_t rate = std::max(desc.param2, desc.param1 - beyondRange / 1000 * kLossPerUnit);
    // Stored before the heal is computed, so a later row can read the rate even if this heal comes
    // to nothing. A dead target leaves the old value in place.
    if (cast.transParam) cast.transParam->recordRate = rate;

    const auto heal = HealByAtk(context, target, rate);
    TraceHeal("SpellEffectRobotHeal", context, target, heal->damage);
    if (heal->damage < 1) return;
    // Must come before delivery, which hands the amount on. The trace above shows the amount for
    // one layer.
    MultiplyByLayers(context, *heal);
    ApplyHeal(context, target, *heal);
  }
};
BRASK_EFFECT(SpellEffectRobotHeal);

// Heals the strongest friend if it fights in melee, and otherwise the one who is worst off.
class SpellEffectPandaShenShou : public SpellEffectOnTarget {
 public:
  // The target passed in is ignored; the choice is made among the caster's living friends. The
  // friend with the highest attack decides the branch: if it is a melee fighter it is healed at
  // `param1`, and if not, the friend with the lowest hit point rate is healed at `param2`.
  void DoEffectInner(const EffectContext& context, BattleHero&) const override {
    const HeroList friends = BattleHeroSvc::GetAliveFriend(context.battle, context.caster);
    // The searches below dereference their result, which an empty list would not have.
    if (friends.empty()) return;
    const auto weaker = [](auto a, auto b) { return GetProp(*a, CSPropIDType::Atk) < GetProp(*b, CSPropIDType::Atk); };
    const auto worseOff = [](auto a, auto b) { return BattleHeroExt::GetHpRate(*a) < BattleHeroExt::GetHpRate(*b); };

    // On equal attack the first in the list wins, and the same holds for equal hit point rates
    // below. The order of the list therefore affects the result.
    BattleHero& strongest = **std::max_element(friends.begin(), friends.end(), weaker);
    const bool melee = strongest.rangeType == HeroRangeType::Melee;
    BattleHero& healed = melee ? strongest : **std::min_element(friends.begin(), friends.end(), worseOff);

    const auto heal = HealByAtk(context, healed, melee ? context.desc.param1 : context.desc.param2);
    TraceHeal("SpellEffectPandaShenShou", context, healed, heal->damage);
    if (heal->damage > 0) ApplyHeal(context, healed, *heal);
  }
};
BRASK_EFFECT(SpellEffectPandaShenShou);

// Turns a share of the damage that the spell or buff has dealt since the last run into healing.
class SpellEffectDmgConvHeal : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    // Returns before the damage is claimed, so what has built up stays available for a later run.
    // This holds even when the receivers would be the friendly heroes.
    if (BattleHeroExt::IsDead(target)) return;
    TracePair("SpellEffectDmgConvHeal.DoEffectInner caster {0}-{1} target {2}-{3}", context.caster, target);
    // Claims the damage at once. If the share then proves too small to heal anyone, that damage is
    // still used up.
    const int64_t damage = TakeNewDamage(context);
    if (damage < 1) return;

    const bool withBonus = context.desc.param3 == 1;
    const HeroList healed = Healed(context, target);
    // The converted total is split evenly: 2000 damage at 300 per mille is 600, which gives four
    // heroes 150 each. Fractions are dropped.
    const int64_t each = Div(damage * context.desc.param1 / PerMille, Count(healed));
    BATTLE_TRACE(context.battle, "SpellEffectDmgConvHeal.DoEffectInner damage {0} heal {1} count {2}", damage, each,
                 Count(healed));
    if (each < 1) return;

    for (const Ptr<BattleHero> hero : healed) {
      // The bonus is worked out for each hero separately, since it depends on that hero's own rate
      // for received healing.
      const int64_t amount = withBonus ? WithHealBonus(context, *hero, each) : each;
      ApplyHeal(context, *hero, *FixedHeal(context, *hero, amount));
    }
  }

 private:
  // The values of `param2`: 0 for the target, 1 for the friendly heroes. Another number yields an
  // empty list.
  enum class Receiver : int32_t { Target, FriendlyHeroes };

  // `arg1` is the total that has been converted.
  static int64_t TakeNewDamage(const EffectContext& context) {
    ISpellObj& spell = *context.castParam.spellObj;
    const int64_t total = spell.TotalValidDamage;
    if (total < 1) return 0;
    const auto args =
        BattleSpellSvc::CreateEffectArgsIfNull(context.battle, spell, context.desc.effectNo, context.desc.effectType);
    // The exchange stores the new total and hands back the old one. With a total of 5000 and 3000
    // already converted this returns 2000 and leaves 5000 in `arg1`, so a second run without new
    // damage gets 0.
    return args->arg1 >= total ? 0 : total - std::exchange(args->arg1, total);
  }

  static HeroList Healed(const EffectContext& context, BattleHero& target) {
    const Receiver receiver{context.desc.param2};
    if (receiver == Receiver::Target) return {&target};
    if (receiver != Receiver::FriendlyHeroes) return {};
    HeroList friends = BattleHeroSvc::GetAliveFriend(context.battle, context.caster);
    // Living friends of other types are removed, so they neither receive a heal nor reduce the
    // share of the heroes.
    KeepIf(friends, [](const BattleHero& hero) { return hero.heroType == HeroType::Hero; });
    return friends;
  }
};
BRASK_EFFECT(SpellEffectDmgConvHeal);

// Spreads a share of the event's value over the pending heals of a heal-over-time buff.
class SpellEffectAddSecondaryHealEffect : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    BattleObj& battle = context.battle;
    const int32_t share = context.desc.param1;
    const int32_t healCount = context.desc.param2;
    const int32_t buffId = context.desc.param3;
    const auto trigger = context.castParam.effectTrigger;
    if (!trigger) return;
    // Both are tested before the buff is added, so a bad row leaves no buff behind. The count is
    // also a divisor further down.
    if (share < 1 || healCount < 1) {
      BattleLogExtension::Error(battle, "SpellEffectAddSecondaryHealEffect.DoEffectInner param error {0} {1}", share,
                                healCount);
      return;
    }

    // The buff comes first because the pending amounts are kept in its effect arguments.
    const auto buff = SpellEffectAddBuff::AddBuff(battle, context.caster, target, buffId, /*buffLevel=*/1,
                                                  /*addLayer=*/1, /*duration=*/0, &context.castParam, /*hitIdx=*/1);
    if (!buff) {
      BattleLogExtension::Error(battle, "SpellEffectAddSecondaryHealEffect.DoEffectInner addBuff error {0}", buffId);
      return;
    }
    const auto args = HealOverTimeArgs(battle, *buff);
    if (!args) {
      BattleLogExtension::Error(
          battle, "SpellEffectAddSecondaryHealEffect.DoEffectInner healBuff {0} can not find effectType {1}", buffId,
          ToInt(EffectType::SecondaryHeal));
      return;
    }

    // An event value of 10000 at 300 per mille over three heals gives 1000 each. The remainder of
    // a division is lost: 100 over three heals gives 33 each.
    const int64_t each = trigger->eventValue * share / PerMille / healCount;
    std::vector<int64_t>& pending = args->argList;
    // The list grows but does not shrink, and new places start at 0. If it holds 500 and 500 and
    // three heals of 1000 arrive, it becomes 1500, 1500 and 1000. Repeated events therefore add
    // up.
    if (Count(pending) < healCount) pending.resize(healCount);
    for (int32_t i = 0; i < healCount; ++i) pending[i] += each;
    BATTLE_TRACE(battle, "SpellEffectAddSecondaryHealEffect.DoEffectInner buff {0} heal {1} count {2}", buffId, each,
                 healCount);
  }

 private:
  // Takes the first row of the buff with the secondary heal type and ignores later ones. A null
  // result means that the buff has no such row or no rows at all.
  static Shared<EffectArgs> HealOverTimeArgs(BattleObj& battle, BattleBuff& buff) {
    if (!buff.newSpellEffectDescGroup) return nullptr;
    for (const auto& [number, row] : *buff.newSpellEffectDescGroup) {
      if (EffectType{row->effectType} != EffectType::SecondaryHeal) continue;
      return BattleSpellSvc::CreateEffectArgsIfNull(battle, buff, row->effectNo, row->effectType);
    }
    return nullptr;
  }
};
BRASK_EFFECT(SpellEffectAddSecondaryHealEffect);

}  // namespace Brask
