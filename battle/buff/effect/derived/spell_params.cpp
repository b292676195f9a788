// Buff effects that change how their owner's spells work.
#include <algorithm>
#include <utility>

#include "battle/buff/effect/buff_effect_base.h"
#include "battle/buff/effect/derived/effect_steps.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/damage/damage_influence_svc.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/hero_body_manager.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/host/battle_log.h"
#include "battle/io/view_outputs.h"
#include "battle/spell/book/spell_cooldown.h"
#include "battle/spell/book/spell_init.h"
#include "battle/spell/book/spell_kinds.h"
#include "battle/spell/book/spell_modifiers.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/battle_spell.h"
#include "config/battle/spell_desc.h"
#include "config/battle/spell_effect_desc.h"

namespace Brask {

using PropEffectSteps::Describe;

// A critical rate for chosen spells, by the layers at the latest activation. The rows of one buff replace each other.
class BuffEffectModifySpellCriRate : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    const auto& [battle, buff, args, desc] = context;
    BATTLE_TRACE(battle, "BuffEffectModifySpellCriRate.DoEffectInner {0}", Describe(buff));
    // Dropping the old entry first makes a repeated activation replace the rate instead of adding
    // a second one to the list.
    RemoveModify(buff);
    // The layers are multiplied in here: `param2` 50 at 3 layers stores 150, and a fourth layer
    // counts only once the effect runs again.
    const SpellCriModify modify{.buffObjId = buff.objId,
                                .spellId = desc.param1,
                                .criRateAdd = desc.param2 * buff.Layer,
                                .condType = desc.param3,
                                .condParam1 = desc.param4,
                                .condParam2 = desc.param5};
    buff.owner->spellExt.criModifyList.push_back(MakeShared<SpellCriModify>(modify));
    BATTLE_TRACE(battle, "BuffEffectModifySpellCriRate.DoEffectInner add {0}", modify.ToString());
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    BATTLE_TRACE(context.battle, "BuffEffectModifySpellCriRate.RemoveEffectInner {0}", Describe(context.buff));
    RemoveModify(context.buff);
  }

 private:
  // Matches on the buff's `objId`, so entries that other buffs have put into the owner's list
  // stay. The row is not part of the match, which is why a buff can keep only the entry of the row
  // that ran last.
  static void RemoveModify(const BattleBuff& buff) {
    std::erase_if(buff.owner->spellExt.criModifyList,
                  [&](const Shared<SpellCriModify>& modify) { return modify->buffObjId == buff.objId; });
  }
};
BRASK_EFFECT(BuffEffectModifySpellCriRate);

// Lengthens the range of all spells, once. The arguments hold the kind and the amount.
class BuffEffectAddSpellDist : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    const auto& [battle, buff, args, desc] = context;
    // A second run would add to the range again while the arguments remember a single amount, and
    // removal would then leave the surplus behind.
    if (args.execCount != 0) {
      BATTLE_TRACE(battle, "BuffEffectAddSpellDist.DoEffectInner {0} already exec", Describe(buff));
      return;
    }
    args.arg1 = desc.param1;
    args.arg2 = desc.param2;
    Add(buff, Kind{desc.param1}, desc.param2, "DoEffectInner");
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    // Taking the arguments out and leaving 0 makes removal harmless to repeat: kind 0 matches
    // neither branch of `Add`, so a second call changes no range.
    const auto kind = static_cast<Kind>(std::exchange(context.args.arg1, 0));
    const auto amount = static_cast<int32_t>(std::exchange(context.args.arg2, 0));
    Add(context.buff, kind, -amount, "RemoveEffectInner");
  }

 private:
  enum class Kind : int32_t { Length = 1, Rate = 2 };

  // Both ranges are running totals on the owner, so a buff adds a signed amount and later its
  // negative instead of saving and restoring a value. A kind other than 1 or 2 changes neither
  // total but is still traced.
  static void Add(const BattleBuff& buff, Kind kind, int32_t amount, std::string_view step) {
    HeroSpellExt& ranges = buff.owner->spellExt;
    if (kind == Kind::Length) ranges.addRemoteSpellMaxDist += amount;
    if (kind == Kind::Rate) ranges.addRemoteSpellMaxDistRate += amount;
    BATTLE_TRACE(buff.owner->Battle, "BuffEffectAddSpellDist.{0} {1} dist {2} rate {3}", step, Describe(buff),
                 ranges.addRemoteSpellMaxDist, ranges.addRemoteSpellMaxDistRate);
  }
};
BRASK_EFFECT(BuffEffectAddSpellDist);

// Scales the range of normal attacks, once; `arg1` tells that it has.
class BuffEffectAddNorSpellDist : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    // Later activations stop here, which keeps the rate in the property equal to the single
    // `param1` that removal subtracts.
    if (context.args.arg1 >= 1) return;
    context.args.arg1 = 1;
    AddRate(*context.buff.owner, context.desc.param1);
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    // `arg1` is a mark and not an amount, so the rate is read from the row again. Without the
    // check, a buff that never ran would subtract a rate that it had not added.
    if (context.args.arg1 > 0) AddRate(*context.buff.owner, -context.desc.param1);
  }

 private:
  static constexpr int32_t kMinRange = 1500;

  // The property has to change first, because the recalculation reads the total rate back from it.
  // That total covers every source of the property, not just this buff.
  static void AddRate(BattleHero& hero, int32_t rate) {
    BattleHeroExt::AddProp(hero, CSPropIDType::NorSpellDistRate, rate);
    ReCalNorSpellDistance(hero);
  }

  // Starts from the configured range each time and not from the current one, so repeated changes
  // neither compound nor gather rounding errors.
  static void ReCalNorSpellDistance(BattleHero& hero) {
    const auto rate = static_cast<int32_t>(BattleHeroExt::GetProp(hero, CSPropIDType::NorSpellDistRate));
    for (const auto spell : hero.spellList) {
      if (!BattleSpellSvc::IsNormalSpell(*spell)) continue;
      const auto row = SpellDescMgr::Instance().GetConfig(spell->DescId, spell->Level);
      // A row range of 6000 at rate 200 becomes 1200 * 6000 / 1000 = 7200. At rate -900 it would
      // be 600 and is raised to 1500; the floor applies at rate 0 too. A spell without a row for
      // its level keeps the range that it has.
      if (row) spell->maxDist = std::max((rate + PerMille) * row->maxDist / PerMille, kMinRange);
    }
  }
};
BRASK_EFFECT(BuffEffectAddNorSpellDist);

// Changes the spell `param3` while at least `param2` enemies were alive at the latest activation, whose count is kept
// in `arg1`.
class BuffEffectByEnemyCount : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    const HeroList enemies = BattleHeroSvc::GetAliveEnemy(context.battle, *context.buff.owner);
    // The number compared with the threshold is the size of the list plus what the body count adds
    // for this row, so it can exceed the number of enemies.
    See(context, Count(enemies) + HeroBodyManager::FilterHeroListBodyCount(enemies, context.desc));
  }

  // A count of 0 lies below any positive threshold, so a change in force is undone through the
  // same path that a real drop in enemies takes. One that is not in force gives no crossing and
  // nothing happens.
  void RemoveEffectInner(const BuffEffectContext& context) const override { See(context, 0); }

 protected:
  enum class Crossing { None, Up, Down };

  // Which way the count has crossed the threshold since the count seen last, which it replaces.
  static Crossing Cross(EffectArgs& args, int32_t threshold, int32_t enemyCount) {
    // The exchange hands back the old count and stores the new one in a single step, so a call
    // uses up the crossing and must be made once per count. With threshold 3, going from 1 to 4 is
    // Up, 4 to 5 is None and 5 to 2 is Down.
    const bool wasOn = std::exchange(args.arg1, enemyCount) >= threshold;
    const bool on = enemyCount >= threshold;
    if (on == wasOn) return Crossing::None;
    return on ? Crossing::Up : Crossing::Down;
  }

 private:
  static constexpr int32_t kByEnemyCount = 1;  // The only mode.

  virtual void OnEnemyCount(BattleHero& owner, BattleSpell& spell, const NewSpellEffectDesc& desc, EffectArgs& args,
                            int32_t enemyCount) const = 0;

  // The first spell with this id wins, whatever its level; null when the owner has none.
  static Ptr<BattleSpell> GetBattleSpell(const BattleHero& hero, int32_t spellId) {
    for (const auto spell : hero.spellList) {
      if (spell->DescId == spellId) return spell;
    }
    return nullptr;
  }

  void See(const BuffEffectContext& context, int32_t enemyCount) const {
    const NewSpellEffectDesc& desc = context.desc;
    const auto spell = GetBattleSpell(*context.buff.owner, desc.param3);
    // Leaving here does not touch `arg1`, so the count is not recorded while the spell is missing.
    // The next activation that finds the spell compares with the older count and can still report
    // the crossing.
    if (!spell || desc.param1 != kByEnemyCount) return;
    OnEnemyCount(*context.buff.owner, *spell, desc, context.args, enemyCount);
  }
};

class BuffEffectChangeSpellMaxDist : public BuffEffectByEnemyCount {
 public:
  // True when the range has changed.
  static bool ChangeSpellMaxDistByEnemyCount(BattleSpell& spell, const NewSpellEffectDesc& desc, EffectArgs& args,
                                             int32_t enemyCount) {
    // The offset is changed by a difference, so other contributions to it survive. That works
    // because `Cross` alternates between Up and Down for one set of arguments: a length of 2000 is
    // added once, however far the count rises, and subtracted once when it falls below the
    // threshold.
    const int32_t length = desc.param4;
    switch (Cross(args, /*threshold=*/desc.param2, enemyCount)) {
      case Crossing::Up: spell.maxDistOffset += length; return true;
      case Crossing::Down: spell.maxDistOffset -= length; return true;
      default: return false;
    }
  }

 private:
  void OnEnemyCount(BattleHero& owner, BattleSpell& spell, const NewSpellEffectDesc& desc, EffectArgs& args,
                    int32_t enemyCount) const override {
    // The owner's view is told only on a crossing, not at each activation that merely updates the
    // count.
    if (ChangeSpellMaxDistByEnemyCount(spell, desc, args, enemyCount))
      BattleIOSvc::NotifyReplaceManualSpell(owner, spell);
  }
};
BRASK_EFFECT(BuffEffectChangeSpellMaxDist);

class BuffEffectChangeSpellShowType : public BuffEffectByEnemyCount {
 public:
  static void ChangeSpellShowTypeByEnemyCount(BattleSpell& spell, const NewSpellEffectDesc& desc, EffectArgs& args,
                                              int32_t enemyCount) {
    // The type is overwritten rather than adjusted, so falling below the threshold gives `Normal`
    // whatever the spell showed before the rise.
    switch (Cross(args, /*threshold=*/desc.param2, enemyCount)) {
      case Crossing::Up: spell.spellShowType = SpellShowType{desc.param4}; return;
      case Crossing::Down: spell.spellShowType = SpellShowType::Normal; return;
      default: return;
    }
  }

 private:
  void OnEnemyCount(BattleHero&, BattleSpell& spell, const NewSpellEffectDesc& desc, EffectArgs& args,
                    int32_t enemyCount) const override {
    ChangeSpellShowTypeByEnemyCount(spell, desc, args, enemyCount);
  }
};
BRASK_EFFECT(BuffEffectChangeSpellShowType);

// Each activation changes the level of the last spell that passes the filter, for good.
class BuffEffectReduceSpellLv : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    const auto& [battle, buff, args, desc] = context;
    BATTLE_TRACE(battle, "BuffEffectReduceSpellLv.DoEffectInner {0} spell {1} level {2}", Describe(buff), desc.param1,
                 desc.param2);
    BattleHero& owner = *buff.owner;
    // Searches from the end and stops at the first match, so a filter that fits several spells
    // changes just the one listed last.
    for (int32_t i = Count(owner.spellList) - 1; i >= 0; --i) {
      BattleSpell& spell = *owner.spellList[i];
      if (!SpellExtraEffectSvc::CheckSpell(desc.param1, spell)) continue;
      // The change is relative to the current level and grows with the layers: level 5 with 2
      // layers and `param2` -1 becomes 3. Another activation at the same layers goes on from 3 to
      // 1.
      const auto changed = SetLevel(owner, spell, spell.Level + buff.Layer * desc.param2);
      BattleSpellCDSvc::NotifySpellCDInfo(owner, changed);
      // `SetLevel` may have taken a spell out of the list and put another in, so the loop must not
      // go on with its old index.
      return;
    }
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    BATTLE_TRACE(context.battle, "BuffEffectReduceSpellLv.RemoveEffectInner {0}", Describe(context.buff));
  }

 private:
  // None when the level has no row: the spell is then lost. Whatever points at the old spell goes on using it.
  static Ptr<BattleSpell> SetLevel(BattleHero& owner, BattleSpell& spell, int32_t level) {
    // A level below 1 has no replacement: the same spell object stays in the owner's list at level
    // 0. From 1 up, the spell is taken out and built anew from its id and level, so the result is
    // a different object.
    if (level < 1) {
      spell.Level = 0;
      return &spell;
    }
    BattleSpellInitSvc::RemoveSpell(owner, &spell);
    return BattleSpellInitSvc::AddSpell(owner, spell.DescId, level, /*needSort=*/true);
  }
};
BRASK_EFFECT(BuffEffectReduceSpellLv);

// A damage rate that grows in steps: with the distance for hits taken, with the attack speed for hits dealt.
class BuffEffectChangeDmgByDistance : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const override {
    const auto& [battle, buff, args, desc] = context;
    const DamageInfluenceNode node = NewBuildDDamageInfluenceNode(buff, desc, args.index);
    // A limit below `param1` registers nothing: with `param1` 100, a `param5` of 50 ends here,
    // before the list is even chosen.
    if (node.limit < node.param1) return;
    if (const auto list = ListOf(desc))
      BattleDamageInfluenceSvc::AddDamageInfluence(*buff.owner, *list, MakeShared<DamageInfluenceNode>(node));
    BATTLE_TRACE(battle, "BuffEffectChangeDmgByDistance.DoEffectInner {0} list {1}", Describe(buff), desc.param7);
  }

  // A bonus for hits dealt stays until a hit uses it, even beyond the buff; recorded battles depend on it.
  void RemoveEffectInner(const BuffEffectContext& context) const override {
    const auto& [battle, buff, args, desc] = context;
    // An empty result of `ListOf` equals no list, so an unknown `param7` is skipped here as it was
    // on adding. The object id together with the row index picks out this row's node and leaves
    // those of the buff's other rows.
    if (ListOf(desc) == DamageInfluenceType::dmgDebuffs)
      BattleDamageInfluenceSvc::RemoveDamageInfluence(*buff.owner, DamageInfluenceType::dmgDebuffs, buff.objId,
                                                      args.index);
    BATTLE_TRACE(battle, "BuffEffectChangeDmgByDistance.RemoveEffectInner {0}", Describe(buff));
  }

 private:
  // The row's `param7` alone decides where the node goes. Adding and removing both ask here, so
  // they cannot disagree about the list.
  static std::optional<DamageInfluenceType> ListOf(const NewSpellEffectDesc& desc) {
    switch (desc.param7) {
      case 0: return DamageInfluenceType::dmgDebuffs;
      case 1: return DamageInfluenceType::dmgBuffs;
      case 2: return DamageInfluenceType::realDmgBuffs;
      default: return std::nullopt;
    }
  }

  // The numbering of the row and of the node part ways after `param4`: the row's `param5` becomes
  // the limit, its `param6` the condition, and its `param8` the node's `param5`.
  static DamageInfluenceNode NewBuildDDamageInfluenceNode(const BattleBuff& buff, const NewSpellEffectDesc& desc,
                                                          int32_t index) {
    return {.buffId = buff.DescId,
            .buffObjId = buff.objId,
            .index = index,
            .cond = desc.param6,
            .effectSpellType = 1,
            .limit = desc.param5,
            .param1 = desc.param1,
            .param2 = desc.param2,
            .param3 = desc.param3,
            .param4 = desc.param4,
            .param5 = desc.param8};
  }
};
BRASK_EFFECT(BuffEffectChangeDmgByDistance);

}  // namespace Brask
