// Buff effects that change the intervals and durations of other buffs, and the cooldowns of the owner's spells.
#include <algorithm>
#include <map>

#include "battle/buff/effect/buff_effect_base.h"
#include "battle/buff/effect/effect_trace.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/host/battle_log.h"
#include "battle/host/state/battle_obj.h"
#include "battle/spell/book/spell_cooldown.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/battle_spell.h"
#include "config/battle/spell_effect_desc.h"

namespace Brask {

// Shortens the interval of another buff of the owner, by an amount for each layer of this one.
class BuffEffectReduceBuffCD : public BuffEffectBase {
 public:
  // Nothing is taken off until the layers before the latest reach the limit; recorded battles depend on it.
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    const int32_t perLayer = context.desc.param2;
    const int32_t limit = context.desc.param3;
    const int32_t layers = context.buff.Layer;
    // With 100 for each layer and a limit of 250, three layers give 100 * 2 = 200 and nothing is
    // set. Four layers give 100 * 3 = 300, which passes, and the lower of 250 and 400 is stored.
    if (perLayer * (layers - 1) >= limit) SetReduction(context, std::min(limit, perLayer * layers));
    TraceBuffEffect(context, "BuffEffectReduceBuffCD.DoEffectInner", "layers", layers);
  }

  // `Layer` is already the number that remains, as UndoBuffEffects runs after the layers are taken
  // off. The reduction is computed anew from it, which is why the number of removed layers is not
  // used.
  void RemoveEffectByLayerInner(const BuffEffectContext& context, int32_t) const override {
    const int32_t reduction = context.desc.param2 * context.buff.Layer;
    // At or above the limit the stored value stays as it is. With 100 for each layer and a limit
    // of 250, going from four layers to three changes nothing, while going to two stores 200.
    if (reduction < context.desc.param3) SetReduction(context, reduction);
    TraceBuffEffect(context, "BuffEffectReduceBuffCD.RemoveEffectByLayerInner", "layers", context.buff.Layer);
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    // Zero is stored without regard to other sources, because SetReduction replaces the value and
    // does not add to it.
    SetReduction(context, 0);
    TraceBuffEffect(context, "BuffEffectReduceBuffCD.RemoveEffectInner");
  }

 private:
  // The first of that id in the list, even one that has ended and waits for the purge.
  static void SetReduction(const BuffEffectContext& context, int32_t reductionMs) {
    for (const auto& other : context.buff.owner->buffList) {
      // Having no buff of that id is not an error: the loop ends and nothing is changed.
      if (other->DescId != context.desc.param1) continue;
      other->reduceCD = reductionMs;
      return;
    }
  }
};
BRASK_EFFECT(BuffEffectReduceBuffCD);

// Lengthens or shortens the positive or negative buffs that the owner adds or receives.
class BuffEffectChgBuffTime : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    const auto& [battle, buff, args, desc] = context;
    BattleHero& owner = *buff.owner;
    // A second run would add `param3` again, while the state remembers a single amount to take
    // back. The modifier would then stay changed after the buff has ended.
    if (args.execCount > 0) {
      BATTLE_TRACE(battle, "BuffEffectChgBuffTime.DoEffectInner hero {0}-{1} buff {2} can only exec 1 time",
                   owner.objId, owner.DescId, buff.DescId);
      return;
    }

    // The three parameters are stored before ModifierOf is called, because it picks the field from
    // `arg1` and `arg2` and not from the row.
    args.arg1 = desc.param1;
    args.arg2 = desc.param2;
    args.arg3 = desc.param3;
    int32_t& modifier = ModifierOf(owner.spellExt, args);
    modifier += desc.param3;
    BATTLE_TRACE(battle, "BuffEffectChgBuffTime.DoEffectInner hero {0}-{1} buff {2} modifier is {3}", owner.objId,
                 owner.DescId, buff.DescId, modifier);
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    const auto& [battle, buff, args, desc] = context;
    // Zero means that there is nothing to take back: the effect has not run, it added 0, or it was
    // already undone.
    if (args.arg3 == 0) return;
    BattleHero& owner = *buff.owner;
    int32_t& modifier = ModifierOf(owner.spellExt, args);
    // The amount and the field come from the stored state, so the same number leaves the same
    // modifier that it entered. With 200 added to a modifier of 300, removal brings 500 back to
    // 300, whatever other buffs added in between.
    modifier -= static_cast<int32_t>(args.arg3);
    // Clearing the state makes a second removal stop at the test above instead of subtracting
    // twice.
    args.arg1 = args.arg2 = args.arg3 = 0;
    BATTLE_TRACE(battle, "BuffEffectChgBuffTime.RemoveEffectInner hero {0}-{1} buff {2} modifier is {3}", owner.objId,
                 owner.DescId, buff.DescId, modifier);
  }

 private:
  // The four modifiers are told apart by two flags: `arg1` of 1 means buffs that the owner adds,
  // other values those it receives; `arg2` of 1 means positive buffs, other values negative ones.
  static int32_t& ModifierOf(HeroSpellExt& ext, const EffectArgs& args) {
    const bool asCaster = args.arg1 == 1;
    const bool positive = args.arg2 == 1;
    if (asCaster) return positive ? ext.addPositiveBuffTime : ext.addNegativeBuffTime;
    return positive ? ext.beAddPositiveBuffTime : ext.beAddNegativeBuffTime;
  }
};
BRASK_EFFECT(BuffEffectChgBuffTime);

// Ends the cooldown of one auto spell. The first two spells so chosen also get a lasting cut, whose keys are kept in
// `arg1` and `arg2` and whose spell ids in `arg4` and `arg5`.
class BuffEffectFlushCdXYEZ : public BuffEffectBase {
 public:
  // One spell is drawn from the group with the highest weight, its cooldown is ended, and then
  // AddLastingCut decides whether it also gets a lasting cut.
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    BattleHero& owner = *context.buff.owner;
    const SpellList candidates = HeaviestSpells(owner, context.args);
    if (candidates.empty()) {
      BATTLE_DEBUG(context.battle, "BuffEffectFlushCdXYEZ.DoEffectInner hero:{0}-{1} spellList zero", owner.objId,
                   owner.DescId);
      return;
    }

    // The draw uses the battle's own random source, and is made after the empty case has returned,
    // so a run without candidates uses up no random number.
    const int32_t choice = context.battle.Random.Next(Count(candidates));
    BattleSpell& spell = *candidates[choice];
    // Adding the negative of what is left brings the cooldown to 0; for a spell that is ready the
    // change is 0.
    BattleSpellCDSvc::AddSpellCD(owner, spell, -spell.cd);
    AddLastingCut(context, spell);
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    // A key of 0 marks a slot that was not filled. The lasting cuts end with the buff, but a
    // cooldown that was already ended is not restored.
    for (const int64_t key : {context.args.arg1, context.args.arg2}) {
      if (key > 0) context.buff.owner->cutSpellCdTimeMap.erase(key);
    }
  }

 private:
  // The numbers set the order of preference: a higher one displaces the lower ones, and `Never`
  // lies below the starting mark in HeaviestSpells.
  enum class Weight { Never = -1, AlreadyCut = 1, Ready = 2, CoolingDown = 3 };

  static bool IsCut(const BattleSpell& spell, const EffectArgs& args) {
    return spell.DescId == args.arg4 || spell.DescId == args.arg5;
  }

  static Weight GetSpellWeight(const BattleSpell& spell, const EffectArgs& args) {
    // This comes first so that such a spell is left out even when no other remains.
    if (!BattleSpellCDSvc::IsNeedDealCdSpell(spell) || spell.cd >= BattleSpellCDSvc::OnceSpellCd) return Weight::Never;
    // The test stands before the one for the cooldown, so a spell that was cut before ranks below
    // one that is ready, even while it is cooling down.
    if (IsCut(spell, args)) return Weight::AlreadyCut;
    return spell.cd > 0 ? Weight::CoolingDown : Weight::Ready;
  }

  static SpellList HeaviestSpells(const BattleHero& owner, const EffectArgs& args) {
    SpellList heaviest;
    // Starting at the lowest weight that may be chosen keeps `Never` out. For weights 2, 3, 1, 3
    // the list holds the first spell, is cleared for the second, passes over the third and ends
    // with the second and fourth.
    Weight best = Weight::AlreadyCut;
    for (const Ptr<BattleSpell> spell : owner.spellList) {
      const Weight weight = GetSpellWeight(*spell, args);
      if (weight < best) continue;
      if (weight > best) heaviest.clear();
      best = weight;
      heaviest.push_back(spell);
    }
    return heaviest;
  }

  static void AddLastingCut(const BuffEffectContext& context, const BattleSpell& spell) {
    const auto& [battle, buff, args, desc] = context;
    BattleHero& owner = *buff.owner;
    // Both slots are taken, so a third spell has its cooldown ended but gets no lasting cut.
    if (args.arg1 > 0 && args.arg2 > 0) {
      BATTLE_DEBUG(battle, "BuffEffectFlushCdXYEZ.DoEffectInner hero:{0}-{1} had sub two", owner.objId, owner.DescId);
      return;
    }
    // Without this test a spell drawn twice would take both slots and have two cuts.
    if (IsCut(spell, args)) {
      BATTLE_DEBUG(battle, "BuffEffectFlushCdXYEZ.DoEffectInner hero:{0}-{1} spell:{2} had sub", owner.objId,
                   owner.DescId, spell.DescId);
      return;
    }

    // The battle's sequence supplies the key, so the entry can share the map with cuts from other
    // effects and be erased alone.
    const int32_t key = battle.GenCastSpellSeq();
    // The answer is kept in a variable because the next line fills `arg1`; asking again for the
    // spell id would then pick the second slot.
    const bool isFirst = args.arg1 == 0;
    (isFirst ? args.arg1 : args.arg2) = key;
    (isFirst ? args.arg4 : args.arg5) = spell.DescId;
    owner.cutSpellCdTimeMap[key] = {.effectSeq = key,
                                    .cutValue = desc.param1,
                                    .funcType = CutSpellFuncType::PointSpellCutTime,
                                    .checkParam = spell.DescId};
  }
};
BRASK_EFFECT(BuffEffectFlushCdXYEZ);

// Keeps one conditional cooldown cut on the owner; `BattleSpellCDSvc::CutApplies` tests it at each cast.
class BuffEffectConditionCutSpellCd : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    const auto& [battle, buff, args, desc] = context;
    const auto cuts = CutsOf(context);
    if (!cuts) {
      BattleLogExtension::Error(battle, "BuffEffectConditionCutSpellCd.DoEffectInner buff:{0}-{1} func:{2} error",
                                buff.objId, buff.DescId, desc.param1);
      return;
    }

    // The entry of the previous run goes first, so a repeated run replaces the cut instead of
    // stacking a second one.
    RemoveEffectInner(context);
    const int32_t key = battle.GenCastSpellSeq();
    // With `param7` at 1 the cut grows with the layers: 200 for each at three layers makes 600.
    // The product is fixed at this run, so a later change of layers counts once the effect runs
    // again.
    const bool perLayer = desc.param7 == 1;
    const CutSpellParam cut{.effectSeq = key,
                            .cutValue = perLayer ? desc.param2 * buff.Layer : desc.param2,
                            .funcType = CutSpellFuncType{desc.param1},
                            .checkParam = desc.param3,
                            .conditionType = desc.param4,
                            .conParam1 = desc.param5,
                            .conParam2 = desc.param6};
    if (!cuts->try_emplace(key, cut).second) {
      BattleLogExtension::Error(battle, "BuffEffectConditionCutSpellCd.DoEffectInner error key:{0} buff:{1}", key,
                                buff.DescId);
      return;
    }
    // The key is stored after the insertion has succeeded, and it is what RemoveEffectInner erases
    // by.
    args.arg1 = key;
    BATTLE_TRACE(battle, "BuffEffectConditionCutSpellCd.DoEffectInner hero {0}-{1} buff {2} key {3} cuts {4}",
                 buff.owner->objId, buff.owner->DescId, buff.DescId, key, cut.cutValue);
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    const auto cuts = CutsOf(context);
    if (cuts && context.args.arg1 > 0) cuts->erase(context.args.arg1);
  }

 private:
  // Adding and removing both choose the map through this method from the same parameter, so a key
  // is looked up where it was put. Other kinds of cut have no map here and give null, which both
  // callers test.
  static Ptr<std::map<int64_t, CutSpellParam>> CutsOf(const BuffEffectContext& context) {
    switch (CutSpellFuncType{context.desc.param1}) {
      case CutSpellFuncType::PointSpellCutRate: return &context.buff.owner->cutSpellCdRateMap;
      case CutSpellFuncType::PointSpellCutTime: return &context.buff.owner->cutSpellCdTimeMap;
      default: return nullptr;
    }
  }
};
BRASK_EFFECT(BuffEffectConditionCutSpellCd);

}  // namespace Brask
