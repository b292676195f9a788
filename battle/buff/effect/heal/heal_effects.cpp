// Buff effects that change how their owner is healed.
#include "battle/buff/effect/buff_effect_base.h"
#include "battle/buff/effect/effect_trace.h"
#include "battle/buff/rules/buff_queries.h"
#include "battle/buff/rules/buff_removal.h"
#include "battle/damage/hurt_records.h"
#include "battle/effect/buff/add_buff.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/rules/hurt/heal.h"
#include "battle/host/frame/battle_outputs.h"
#include "battle/host/record/hurt_data.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/spell_effect_desc.h"
#include "core/containers/list.h"

namespace Brask {

// A pool, made once for each buff, that swallows the owner's heals.
class BuffEffectDissolveHeal : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    const auto& [battle, buff, args, desc] = context;
    // A maximum other than zero marks the pool as made. RemoveEffectInner does not reset it, so a
    // second run is refused even when the pool has run dry.
    if (buff.buffType != BuffType::DissolveHeal || buff.dissolveHealMax != 0) {
      BattleLogExtension::Error(battle, "BuffEffectDissolveHeal.DoEffectInner error buff {0} {1} {2}", buff.DescId,
                                buff.buffType, buff.dissolveHealMax);
      return;
    }
    // The rate is in thousandths, and multiplying first keeps the fraction: 20000 hit points at a
    // rate of 150 give 3000. A result that rounds down to 0, such as 500 at a rate of 1, is
    // refused below.
    const int64_t pool = BaseValue(buff, Source{desc.param1}) * desc.param2 / PerMille;
    if (pool < 1) {
      BattleLogExtension::Error(battle, "BuffEffectDissolveHeal.DoEffectInner error param {0} {1} {2}", buff.DescId,
                                desc.param1, desc.param2);
      return;
    }
    buff.dissolveHealRemain = pool;
    buff.dissolveHealMax = pool;
    TraceBuffEffect(context, "BuffEffectDissolveHeal.DoEffectInner", "pool", pool);
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override { context.buff.dissolveHealRemain = 0; }

 private:
  enum class Source : int32_t { OwnerHpMax = 1, CasterAtk = 2 };

  static int64_t BaseValue(const BattleBuff& buff, Source source) {
    switch (source) {
      case Source::OwnerHpMax: return BattleHeroExt::GetHpMax(*buff.owner);
      case Source::CasterAtk: return BattleHeroExt::GetProp(*buff.caster, CSPropIDType::Atk);
      // An unknown source yields 0, which fails the pool check in DoEffectInner and is logged
      // there.
      default: return 0;
    }
  }
};
BRASK_EFFECT(BuffEffectDissolveHeal);

// Gives the owner one of the slices that a spread heal has queued in `argList` at each run.
class BuffEffectSecondaryHeal : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t hitIdx) const override {
    const auto& [battle, buff, args, desc] = context;
    if (args.argList.empty()) return;
    const int64_t slice = args.argList.front();
    // Removed before its value is checked, so an empty slice costs a run: 300, 0 and 200 heal for
    // 300, then not at all, then for 200.
    RemoveAt(args.argList, 0);
    if (slice < 1) return;

    const auto heal =
        BattleDamageCalc::CreateHealData(*buff.caster, *buff.owner, *buff.attacker, buff.DescId, buff.Level);
    heal->damage = slice;
    BattleHeroSvc::DealHeal(battle, *buff.caster, *buff.owner, castParam, hitIdx, *heal);
    BattleObjExt::NotifyHurtOutput(battle, *heal);
    BATTLE_TRACE(battle, "BuffEffectSecondaryHeal.DoEffectInner buff {0} healVal {1}", buff.DescId, slice);
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    TraceBuffEffect(context, "BuffEffectSecondaryHeal.RemoveEffectInner");
  }
};
BRASK_EFFECT(BuffEffectSecondaryHeal);

// Chains the owner to the caster's weakest enemy, whose losses then heal it. A creature is in one chain at most.
class BuffEffectPandaHealChain : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t hitIdx) const override {
    const auto& [battle, buff, args, desc] = context;
    TraceBuffEffect(context, "BuffEffectPandaHealChain.DoEffectInner", "hitIdx", hitIdx);
    BattleHero& owner = *buff.owner;
    const auto enemy = Weakest(BattleHeroSvc::GetAliveEnemy(battle, *buff.caster));
    // Returning before BreakChain leaves an existing chain as it is when there is nobody new to
    // chain to.
    if (!enemy) return;

    BreakChain(battle, owner, castParam);
    // The enemy may be chained to another friend, whose chain then gives way. If both were in the
    // same chain, the first call has already ended it and this one finds nothing.
    BreakChain(battle, *enemy, castParam);
    if (owner.pandaHealChain || enemy->pandaHealChain) {
      return LogRefusal(
          "BuffEffectPandaHealChain.DoEffectInner target {0}-{1} or chainTarget {2}-{3} already be chained", owner,
          *enemy);
    }
    // BreakChain removes by buff id, so it may have taken this very buff off the owner. A chain
    // made now would have no buff left whose end could undo it.
    if (!SpellBuffSvc::GetBuff(owner, buff.DescId)) {
      return LogRefusal(
          "BuffEffectPandaHealChain.DoEffectInner target {0}-{1} or chainTarget {2}-{3} checkBuff is null", owner,
          *enemy);
    }

    const int32_t showBuffId = desc.param4;
    // Set before AddBuff, which gets it through the cast param.
    castParam.newBuffAttacker = enemy;
    // The show buff gets the time that this buff has left. If it cannot be added, the method stops
    // before either creature holds the new chain.
    if (!SpellEffectAddBuff::AddBuff(battle, *buff.caster, owner, showBuffId, /*buffLevel=*/1, /*addLayer=*/1,
                                     buff.remainTime, &castParam, /*hitIdx=*/1)) {
      BattleLogExtension::Error(battle, "BuffEffectPandaHealChain.DoEffectInner add show Buff {0} failed", showBuffId);
      return;
    }

    // Any other param5 stores a limit of 0. With a rate of 20 and a maximum of 50000 hit points,
    // secHealLimit is 1000.
    const int32_t limitRate = desc.param5 == 1 ? desc.param6 : 0;
    owner.pandaHealChain = MakeShared<PandaHealChain>(
        PandaHealChain{.friendHero = &owner,
                       .enemy = enemy,
                       .caster = buff.caster,
                       .dmgToHealRate = desc.param1,
                       .enemyDieHealFriendRate = desc.param2,
                       .friendDeadlyHitHealRate = desc.param3,
                       .effectBuffId = buff.DescId,
                       .effectBuffLevel = buff.Level,
                       .showBuffId = showBuffId,
                       .secHealLimit = BattleHeroExt::GetHpMax(owner) * limitRate / PerMille});
    // Both ends hold the same object, so the chain can be found from either, and RemoveEffectInner
    // has to clear both.
    enemy->pandaHealChain = owner.pandaHealChain;
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    BattleHero& owner = *context.buff.owner;
    const auto chain = owner.pandaHealChain;
    // Also reached when DoEffectInner made no chain, for instance because no enemy was alive.
    if (!chain) {
      BattleLogExtension::Error(context.battle,
                                "BuffEffectPandaHealChain.RemoveEffectInner owner {0}-{1} no chain data", owner.objId,
                                owner.DescId);
      return;
    }
    SpellBuffSvc::RemoveBuff(context.battle, owner, chain->showBuffId, SpellBuffSvc::AllLayers,
                             BuffRemoveEvent::SpellRemove, context.buff.DescId, 0);
    chain->enemy->pandaHealChain = nullptr;
    owner.pandaHealChain = nullptr;
  }

 private:
  // Heroes and monsters before everything else, then the lowest share of hit points, then the earliest.
  static Ptr<BattleHero> Weakest(const HeroList& enemies) {
    const auto rank = [](const BattleHero& hero) {
      return std::pair(hero.heroType >= HeroType::Summon, BattleHeroExt::GetHpRate(hero));
    };
    Ptr<BattleHero> weakest;
    for (const auto enemy : enemies) {
      // The pair compares the type first, so a monster with a rate of 900 wins over a summon with
      // 100. Strictly less keeps the earlier one on a tie, and an empty list gives null.
      if (!weakest || rank(*enemy) < rank(*weakest)) weakest = enemy;
    }
    return weakest;
  }

  static void BreakChain(BattleObj& battle, const BattleHero& hero, const SpellCastParam& castParam) {
    const auto chain = hero.pandaHealChain;
    if (!chain) return;
    // The buff sits on the friend, so it is removed there even when `hero` is the enemy end. Its
    // RemoveEffectInner is what clears both pointers; the local `chain` keeps the object alive
    // meanwhile.
    SpellBuffSvc::RemoveBuff(battle, *chain->friendHero, chain->effectBuffId, SpellBuffSvc::AllLayers,
                             BuffRemoveEvent::SpellRemove, castParam.SpellId(), 0);
  }

  // The line's placeholders are the owner's id and row, then the enemy's.
  static void LogRefusal(std::string_view line, const BattleHero& owner, const BattleHero& enemy) {
    BattleLogExtension::Error(owner.Battle, line, owner.objId, owner.DescId, enemy.objId, enemy.DescId);
  }
};
BRASK_EFFECT(BuffEffectPandaHealChain);

}  // namespace Brask
