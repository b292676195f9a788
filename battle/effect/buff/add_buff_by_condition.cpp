// Effects that choose, by the state of the battle, which buff to add, to whom or at which level.
#include <algorithm>
#include <array>

#include "battle/buff/rules/buff_queries.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/effect/spell_steps.h"
#include "battle/effect/summon/summon_steps.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/host/battle_log.h"
#include "battle/host/record/prop_id.h"
#include "battle/spell/book/spell_queries.h"
#include "battle/spell/cast/effect_dispatch.h"
#include "battle/spell/condition/spell_condition.h"
#include "battle/spell/effect/effect.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/spell_buff_group_desc.h"
#include "config/battle/spell_effect_desc.h"
#include "core/containers/list.h"

namespace Brask {

using namespace SpellSteps;

// Tests one condition and then gives the target one of two buffs, `param4` when it holds and
// `param5` when it does not. An id below 1 means that this outcome adds nothing, so a row can act
// on one side of the condition alone.
class SpellEffectAddBuffByCond : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    const int32_t condition = desc.param1;
    BATTLE_TRACE(context.battle, "SpellEffectAddBuffByCond.DoEffectInner caster {0}-{1} target {2}-{3} cond {4}",
                 context.caster.objId, context.caster.DescId, target.objId, target.DescId, condition);
    const bool holds = SpellConditionSvc::CheckConditionInner(context.battle, context.caster, &target, condition,
                                                              desc.param2, desc.param3, &context.castParam, 0);
    const int32_t buffId = holds ? desc.param4 : desc.param5;
    if (buffId < 1) return;

    // A row that leaves the layers at 0 still adds one.
    const int32_t layers = std::max(desc.param6, 1);
    // Only -1 in `addBuff` brings in the row's `addBuffLv` and `addBuffTime`. With any other value
    // those two columns are ignored and the buff goes on at level 1.
    if (desc.addBuff == -1) {
      GiveBuff(context, target, buffId, desc.addBuffLv, layers, desc.addBuffTime);
    } else {
      GiveBuff(context, target, buffId, 1, layers);
    }
  }
};
BRASK_EFFECT(SpellEffectAddBuffByCond);

// Adds the first buff of a group that the receiver lacks.
class SpellEffectAddBuffByGroup : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    SpellCastParam& cast = context.castParam;
    const auto group = SpellBuffGroupDescMgr::Instance().GetConfig(desc.param1);
    if (!group) {
      BattleLogExtension::Error(context.battle, "SpellEffectAddBuffByGroup.DoEffectInner invalid groupId {0}",
                                desc.param1);
      return;
    }
    // The target stands in both when `param5` names nobody, as 0 does, and when the lookup of the
    // named creature finds none.
    const auto named = NamedReceiver(Receiver{desc.param5}, context);
    BattleHero& receiver = named ? *named : target;
    // The choice looks at the buffs of the receiver, who need not be the target. Any other value
    // of `param2` leaves the id at 0, which adds nothing.
    const int32_t buffId = desc.param2 == kFirstMissing ? FirstMissingBuff(receiver, *group) : 0;

    const bool passOnAttacker = desc.param3 == 1;
    // This has to be set before GiveBuff, which gets the same cast through the context. It is also
    // set before the checks below, so it stays on the cast even when no buff is added.
    if (passOnAttacker && cast.Buff()) cast.newBuffAttacker = cast.Buff()->attacker;
    // Adding a buff does not refuse a dead creature by itself, so the rule is kept here, and for
    // the receiver rather than the target.
    if (BattleHeroExt::IsDead(receiver) || buffId < 1) return;

    BATTLE_TRACE(context.battle, "SpellEffectAddBuffByGroup.DoEffectInner caster {0}-{1} target {2}-{3} buff {4}",
                 context.caster.objId, context.caster.DescId, receiver.objId, receiver.DescId, buffId);
    GiveBuff(context, receiver, buffId, std::max(desc.param4, 1));
  }

 private:
  // The order gives `param5` its meaning, from 0 for the target to 4 for the buff's owner, so new
  // entries belong at the end.
  enum class Receiver { Target, Caster, TriggerCaster, TriggerTarget, BuffOwner };
  static constexpr int32_t kFirstMissing = 1;  // The only way of choosing.

  static Ptr<BattleHero> NamedReceiver(Receiver receiver, const EffectContext& context) {
    switch (receiver) {
      case Receiver::Caster: return &context.caster;
      case Receiver::TriggerCaster: return TriggerCaster(context.castParam);
      case Receiver::TriggerTarget: return TriggerTarget(context.castParam);
      case Receiver::BuffOwner: return BuffOwner(context.castParam);
      // Target and unknown values both end here, and the caller turns none into the target.
      default: return nullptr;
    }
  }

  // The order of the group decides. With a group of 11, 12 and 13 and a hero who has 11 and 13,
  // the result is 12. A hero who has them all gives 0.
  static int32_t FirstMissingBuff(const BattleHero& hero, const SpellBuffGroupDesc& group) {
    for (const int32_t buffId : group.UsedSpellIds()) {
      if (!SpellBuffSvc::GetBuff(hero, buffId)) return buffId;
    }
    return 0;
  }
};
BRASK_EFFECT(SpellEffectAddBuffByGroup);

// One buff up to a first count of creatures reached by the cast, another up to a second.
class SpellEffectAddBuffByTargetNum : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    // The count belongs to the whole spell object and not to this target. With `param1` at 3 and
    // `param3` at 5, a count up to 3 gives the first buff, 4 or 5 gives the second, and 6 gives
    // none.
    const int32_t reached = context.castParam.spellObj->GetTotalEffectTargetNum();
    if (reached <= desc.param1) {
      GiveBuff(context, target, desc.param2);
    } else if (reached <= desc.param3) {
      GiveBuff(context, target, desc.param4);
    }
  }
};
BRASK_EFFECT(SpellEffectAddBuffByTargetNum);

// Adds as many layers as another buff has, or last lost.
class SpellEffectAddBuffByALayer : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    // `param3` chooses whose buff is measured and `param4` who receives the new one, so the two
    // may be different creatures.
    const auto source = SpellBuffSvc::GetBuff(desc.param3 >= 1 ? context.caster : target, desc.param1);
    if (!source) return;

    BattleHero& receiver = desc.param4 >= 1 ? context.caster : target;
    const int32_t buffId = desc.param2;
    // Without a level of its own in the row, the new buff copies the level of the measured one.
    const int32_t level = desc.param6 >= 1 ? desc.param6 : source->Level;
    const bool countsLostLayers = desc.param8 == 1;
    const int32_t factor = desc.param5 >= 1 ? context.castParam.spellObj->Layer : 1;
    // `param8` switches from the present layers to `OldLayer`. With `param5` set, the count is
    // multiplied by the layers of the spell object, so 3 layers and a spell object of 2 give 6.
    const int32_t layers = (countsLostLayers ? source->OldLayer : source->Layer) * factor;
    BATTLE_TRACE(context.battle,
                 "SpellEffectAddBuffByALayer.DoEffectInner caster {0}-{1} target {2}-{3} buff {4} layer {5}",
                 context.caster.objId, context.caster.DescId, receiver.objId, receiver.DescId, buffId, layers);

    // One call with 6 layers is a single addition, while six calls with one layer are six, each
    // going through the whole process of adding a buff. With no layers the loop adds nothing.
    const bool oneByOne = desc.param7 == 1;
    if (!oneByOne) {
      GiveBuff(context, receiver, buffId, level, layers);
      return;
    }
    for (int32_t i = 0; i < layers; ++i) GiveBuff(context, receiver, buffId, level);
  }
};
BRASK_EFFECT(SpellEffectAddBuffByALayer);

// Rolls for three layers, then for two, then for one.
class SpellEffectRandomAddBuffManyLayer : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    // The position is the layer count less one, so `param2` is the chance of one layer and
    // `param4` that of three.
    const std::array chances{desc.param2, desc.param3, desc.param4};
    // The rolls go from the most layers down and the first success ends them. If the roll for
    // three fails and the one for two succeeds, two layers are added and the roll for one is not
    // made.
    for (int32_t layers = Count(chances); layers >= 1; --layers) {
      const int32_t chance = chances[layers - 1];
      // A chance below 1 skips its step without making a roll.
      if (chance < 1 || !BattleSpellSvc::CheckSpellHit(context.battle, context.caster, &target, chance, false))
        continue;
      GiveBuff(context, target, desc.param1, 1, layers);
      return;
    }
  }
};
BRASK_EFFECT(SpellEffectRandomAddBuffManyLayer);

// The duration has three tiers, by the caster's spell hit.
class SpellEffectAiMaProAddBuff : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    constexpr int64_t kMiddleTier = 20;
    constexpr int64_t kTopTier = 60;
    const NewSpellEffectDesc& desc = context.desc;
    const int64_t spellHit = BattleHeroExt::GetProp(context.caster, CSPropIDType::SpellHit);
    // Each bound belongs to the tier above it: 19 takes `param2`, 20 to 59 take `param3`, and 60
    // or more takes `param4`.
    const int32_t duration = spellHit < kMiddleTier ? desc.param2 : spellHit < kTopTier ? desc.param3 : desc.param4;
    GiveBuff(context, target, desc.param1, 1, 1, duration);
  }
};
BRASK_EFFECT(SpellEffectAiMaProAddBuff);

namespace {

// Rows store these as numbers, 0 to 2 in this order, and they are cast straight to the enum.
enum class Party { Caster, Target, CastersCreator };

// Only CastersCreator can give none, when the caster has no creator. A number outside the enum
// counts as the caster.
Ptr<BattleHero> PickParty(Party party, BattleHero& caster, BattleHero& target) {
  if (party == Party::CastersCreator) return caster.creator;
  return party == Party::Target ? &target : &caster;
}

namespace AddBuffLevelBySpell {

// Default and Spell are handled alike, so a row with 0 reads the level of a spell.
enum class Source { Default, Spell, Buff };

// 0 when the spell or buff is missing.
int32_t GetBuffLevel(BattleObj& battle, BattleHero& caster, BattleHero& target, Party srcType, Source spellType,
                     int32_t spellId) {
  auto holder = PickParty(srcType, caster, target);
  if (!holder) {
    BattleLogExtension::Error(battle, "AddBuffLevelBySpell.GetBuffLevel caster:{0}-{1} no creator", caster.objId,
                              caster.DescId);
    // A missing creator does not stop the lookup: after the error the caster's own level is read
    // instead.
    holder = &caster;
  }
  if (spellType == Source::Default || spellType == Source::Spell)
    return BattleSpellSvc::GetSpellLevel(*holder, spellId);
  if (spellType != Source::Buff) return 0;
  const auto buff = SpellBuffSvc::GetBuff(*holder, spellId);
  return buff ? buff->Level : 0;
}

}  // namespace AddBuffLevelBySpell
}  // namespace

// The buff takes the level of a spell or of another buff.
class SpellEffectAddBuffLevelBySpell : public SpellEffectOnTarget {
 public:
  // Two creatures are chosen apart from each other: `param4` says whose spell or buff gives the
  // level, and `param7` says who counts as the caster of the new buff.
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    if (BattleHeroExt::IsDead(target)) return;

    const NewSpellEffectDesc& desc = context.desc;
    const int32_t level = LevelOf(context, target);
    // Level 0 means that the spell or buff was not found, and then no buff is added.
    if (level >= 1) {
      // There is no fallback to the caster here, unlike in GetBuffLevel: without a creator the
      // error is logged and no buff is added.
      const auto buffCaster = PickParty(Party{desc.param7}, context.caster, target);
      if (buffCaster) {
        Create(context, *buffCaster, target, level);
      } else {
        BattleLogExtension::Error(context.battle,
                                  "SpellEffectAddBuffLevelBySpell.DoEffectInner caster {0}-{1} no creator",
                                  context.caster.objId, context.caster.DescId);
      }
    }
    BATTLE_TRACE(context.battle,
                 "SpellEffectAddBuffLevelBySpell.DoEffectInner caster {0}-{1} target {2}-{3} buff {4} level {5} layer "
                 "{6} duration {7}",
                 context.caster.objId, context.caster.DescId, target.objId, target.DescId, desc.param1, level,
                 desc.param2, desc.param3);
  }

 protected:
  // Shared with the derived effect, so both read `param4` to `param6` in the same way.
  static int32_t LevelOf(const EffectContext& context, BattleHero& target) {
    const NewSpellEffectDesc& desc = context.desc;
    return AddBuffLevelBySpell::GetBuffLevel(context.battle, context.caster, target, Party{desc.param4},
                                             AddBuffLevelBySpell::Source{desc.param5}, desc.param6);
  }

  static void Create(const EffectContext& context, BattleHero& buffCaster, BattleHero& receiver, int32_t level) {
    const NewSpellEffectDesc& desc = context.desc;
    CreateBuff(context, buffCaster, receiver, desc.param1, level, /*layers=*/desc.param2, /*duration=*/desc.param3);
  }
};
BRASK_EFFECT(SpellEffectAddBuffLevelBySpell);

// Finds the level as its base does, but the caster both gives and receives the buff. So `param7`
// plays no part, and a dead target does not stop it.
class SpellEffectAddBuffToSelfBySpell : public SpellEffectAddBuffLevelBySpell {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    const int32_t level = LevelOf(context, target);
    if (level >= 1) Create(context, context.caster, context.caster, level);
    BATTLE_TRACE(
        context.battle,
        "SpellEffectAddBuffToSelfBySpell.DoEffectInner caster {0}-{1} buff {2} level {3} layer {4} duration {5}",
        context.caster.objId, context.caster.DescId, desc.param1, level, desc.param2, desc.param3);
  }
};
BRASK_EFFECT(SpellEffectAddBuffToSelfBySpell);

// Adds again the stage buff that one of the caster's summons has, or else the first stage.
class SpellEffectDDYZAddBuff : public SpellEffectOnTarget {
 public:
  // The target is ignored, since the receiver is found among the caster's living summons of the
  // kind in `param1`.
  void DoEffectInner(const EffectContext& context, BattleHero&) const override {
    const NewSpellEffectDesc& desc = context.desc;
    const HeroList summons = SummonSteps::LivingSummons(context.caster, desc.param1);
    if (summons.empty()) {
      BattleLogExtension::Error(context.battle, "SpellEffectDDYZ.DoEffectInner caster {0}-{1} can not get target:{2}",
                                context.caster.objId, context.caster.DescId, desc.param1);
      return;
    }
    // Only the first summon in the list is served, even when several are alive.
    BattleHero& summon = *summons.front();
    const int32_t buffId = StageBuffOf(summon, desc);
    BATTLE_TRACE(context.battle, "SpellEffectDDYZ.DoEffectInner caster {0}-{1} target {2}-{3} buff {4}",
                 context.caster.objId, context.caster.DescId, summon.objId, summon.DescId, buffId);
    // The level is at least 1, and one layer is added at a time.
    CreateBuff(context, context.caster, summon, buffId, std::max(desc.param2, 1), 1, desc.param3);
  }

 private:
  // The order of the summon's buff list decides, not the order of the stages. With stages 101, 102
  // and 103 and a list that holds 103 before 101, the result is 103.
  static int32_t StageBuffOf(const BattleHero& summon, const NewSpellEffectDesc& desc) {
    const std::array stages{desc.param4, desc.param5, desc.param6};
    for (const auto& buff : summon.buffList) {
      // A buff marked `needRemove` can still be in the list and must not count. The test for 1 or
      // more keeps an unused stage column of 0 from matching.
      if (!buff->needRemove && buff->DescId >= 1 && Contains(stages, buff->DescId)) return buff->DescId;
    }
    return stages.front();
  }
};
BRASK_EFFECT(SpellEffectDDYZAddBuff);

}  // namespace Brask
