// Effects that take buffs, or layers of them, away.
#include <algorithm>
#include <vector>

#include "battle/buff/rules/buff_queries.h"
#include "battle/buff/rules/buff_removal.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/buff/state/buff_enums.h"
#include "battle/effect/spell_steps.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/host/battle_log.h"
#include "battle/host/record/vocabulary.h"
#include "battle/host/state/battle_obj.h"
#include "battle/spell/condition/spell_condition.h"
#include "battle/spell/effect/effect.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/spell_buff_desc.h"
#include "config/battle/spell_buff_group_desc.h"
#include "config/battle/spell_effect_desc.h"
#include "core/containers/list.h"

namespace Brask {

using namespace SpellSteps;

namespace {

// The first level decides whether a buff can be dispelled.
Ptr<const SpellBuffDesc> FirstLevel(int32_t buffId) { return SpellBuffDescMgr::Instance().GetConfig(buffId, 1); }

}  // namespace

// Takes buffs off the target, or off the caster when param5 is 1. param1 picks the mode, and
// param2 is read by that mode as a buff id, a group id, a category or a tag. param3 says how much
// to take, which means whole buffs in the category mode and layers in the others. A param4 of 1
// also takes buffs that are marked as not dispellable.
class SpellEffectRemoveBuff : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    BattleHero& hero = context.desc.param5 == 1 ? context.caster : target;
    TraceTarget(context, "SpellEffectRemoveBuff.DoEffectInner caster {0}-{1} target {2}-{3}", hero);
    // A param1 outside the four modes is still a valid value of the enum and ends in the default
    // branch, so such a row removes nothing.
    switch (Mode{context.desc.param1}) {
      case Mode::ById: return RemoveById(context, hero);
      case Mode::ByGroup: return RemoveByGroup(context, hero);
      case Mode::ByCategory: return RemoveByCategory(context, hero);
      case Mode::ByTag: return RemoveByTag(context, hero);
      default: return;
    }
  }

 private:
  enum class Mode { ById = 1, ByGroup, ByCategory, ByTag };
  enum class Category { Positive = 1, Negative, Shield, Control };

  // Counts with a meaning of their own.
  static constexpr int32_t kAll = 0;
  // RemoveById is the one mode that gives this value a meaning. HowMany clamps it to 0, so the
  // category mode removes nothing for it.
  static constexpr int32_t kTriggerBodyUnits = -1;
  // RemoveById halves the layers of one buff, while HowMany halves the number of buffs.
  // SpellEffectConditionRemoveBuff has a kHalf of its own with a different value, so the two must
  // not be mixed up.
  static constexpr int32_t kHalf = -2;

  static bool IsForced(const NewSpellEffectDesc& desc) { return desc.param4 == 1; }

  // Decides by configuration alone, without looking at what the hero carries. An id with no first
  // level row is refused even when the removal is forced.
  static bool MayRemoveId(const EffectContext& context, int32_t buffId) {
    const auto row = FirstLevel(buffId);
    if (!row) return false;
    if (row->notDispelling == 0 || IsForced(context.desc)) return true;
    BATTLE_TRACE(context.battle, "SpellEffectRemoveBuff.DoEffectInner buff {0} can not dispell", buffId);
    return false;
  }

  // Decides for a buff that the hero carries. One already marked for removal is skipped even when
  // forced, so it is not removed twice. Unlike in MayRemoveId, a missing row does not protect the
  // buff.
  static bool MayRemove(const NewSpellEffectDesc& desc, const BattleBuff& buff) {
    if (buff.needRemove) return false;
    const auto row = FirstLevel(buff.DescId);
    return IsForced(desc) || !row || row->notDispelling == 0;
  }

  static void RemoveById(const EffectContext& context, BattleHero& hero) {
    const int32_t buffId = context.desc.param2;
    if (!MayRemoveId(context, buffId)) return;

    int32_t layers = context.desc.param3;
    if (layers == kHalf) {
      // Halving rounds down, so 5 layers lose 2, and a buff with 1 layer or none gives 0.
      layers = LayersOfFirstListed(hero, buffId) / 2;
      if (layers < 1) {
        BATTLE_TRACE(context.battle,
                     "SpellEffectRemoveBuff.DoEffectInner buff is null or buff.Layer < 2 caster {0}-{1} target {2}-{3}",
                     context.caster.objId, context.caster.DescId, hero.objId, hero.DescId);
        // Going on with 0 would be wrong, since 0 stands for kAll in this class and not for
        // nothing.
        return;
      }
    } else if (layers == kTriggerBodyUnits) {
      const auto struck = TriggerTarget(context.castParam);
      // The size of the struck target sets the number of layers, so one with a BigBodySummonUnit
      // of 3 costs the hero 3 layers of the buff.
      if (struck && struck->BigBodySummonUnit >= 1) layers = struck->BigBodySummonUnit;
    }
    TakeLayers(context, hero, buffId, layers);
  }

  static void RemoveByGroup(const EffectContext& context, BattleHero& hero) {
    const int32_t groupId = context.desc.param2;
    const auto group = SpellBuffGroupDescMgr::Instance().GetConfig(groupId);
    if (!group) {
      BattleLogExtension::Error(context.battle, "SpellEffectRemoveBuff.DoEffectInner invalid groupId {0}", groupId);
      return;
    }
    // Each id of the group is checked by itself, so one that cannot be dispelled does not keep the
    // others on the hero. param3 applies to each id anew and is not shared out over the group.
    for (const int32_t buffId : group->UsedSpellIds()) {
      if (MayRemoveId(context, buffId)) TakeLayers(context, hero, buffId, context.desc.param3);
    }
  }

  // Negative asks IsNegativeBuff, while the other categories compare with a single type. An
  // unknown category matches nothing, which leaves RemoveByCategory with no candidates.
  static bool IsOf(Category category, BuffType type) {
    switch (category) {
      case Category::Positive: return type == BuffType::Positive;
      case Category::Negative: return SpellBuffSvc::IsNegativeBuff(type);
      case Category::Shield: return type == BuffType::Shield;
      case Category::Control: return type == BuffType::Control;
      default: return false;
    }
  }

  // The result stays between 0 and the number of candidates. With 5 candidates, 0 gives 5, -2
  // gives 2, 3 gives 3, 9 gives 5 and -1 gives 0.
  static int32_t HowMany(int32_t wanted, int32_t candidates) {
    if (wanted == kAll) return candidates;
    if (wanted == kHalf) return candidates / 2;
    return std::clamp(wanted, 0, candidates);
  }

  static void RemoveByCategory(const EffectContext& context, BattleHero& hero) {
    const NewSpellEffectDesc& desc = context.desc;
    BuffList candidates;
    // The candidates go into a list of their own, so the removals below do not disturb a walk over
    // hero.buffList.
    for (const auto& buff : hero.buffList) {
      if (IsOf(Category{desc.param2}, buff->buffType) && MayRemove(desc, *buff)) candidates.push_back(buff);
    }

    const int32_t count = HowMany(desc.param3, Count(candidates));
    // This is settled before the loop because candidates shrinks while count stays. When 3 of 5
    // are to go, a check inside the loop would turn true at the third pass and skip a random draw.
    const bool takesAll = count == Count(candidates);
    for (int32_t i = 0; i < count; ++i) {
      // Taking everything uses no random number, so the battle's random sequence does not move on.
      // Otherwise the draw is made among those left, for example from 5 and then from 4.
      const int32_t index = takesAll ? 0 : context.battle.Random.Next(Count(candidates));
      SpellBuffSvc::RemoveBuffObj(context.battle, hero, *candidates[index], SpellBuffSvc::AllLayers,
                                  BuffRemoveEvent::SpellRemove, context.castParam.SpellId(), 1);
      // Dropping the entry keeps the same buff from being drawn again.
      RemoveAt(candidates, index);
    }
  }

  // This mode names no removing spell.
  static void RemoveByTag(const EffectContext& context, BattleHero& hero) {
    const NewSpellEffectDesc& desc = context.desc;
    // The walk goes backwards, so that taking out entry i does not shift the entries still to be
    // visited.
    for (int32_t i = Count(hero.buffList) - 1; i >= 0; --i) {
      const auto buff = At(hero.buffList, i);
      if (!SpellBuffSvc::CheckIsPointBuffType2(*buff, BuffType2{desc.param2}) || !MayRemove(desc, *buff)) continue;
      // param3 counts layers for each matching buff here, not the number of buffs.
      SpellBuffSvc::RemoveBuffObj(context.battle, hero, *buff, desc.param3, BuffRemoveEvent::SpellRemove, 0, 1);
    }
  }
};
BRASK_EFFECT(SpellEffectRemoveBuff);

// Removes by the same parameters as its base class and adds a trace line. A param5 of 1 still
// turns the removal on the caster, although the trace here is given the target.
class SpellEffectDispelBuff : public SpellEffectRemoveBuff {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    TraceTarget(context, "SpellEffectDispelBuff.DoEffectInner caster {0}-{1} target {2}-{3}", target);
    SpellEffectRemoveBuff::DoEffectInner(context, target);
  }
};
BRASK_EFFECT(SpellEffectDispelBuff);

// Takes back buffs that the target has put on others.
class SpellEffectRemoveAddToOtherBuff : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    BATTLE_TRACE(context.battle, "SpellEffectRemoveAddToOtherBuff.DoEffectInner param {0} {1} {2} {3}", desc.param1,
                 desc.param2, desc.param3, desc.param4);

    std::vector<int32_t> buffIds = NamedIds(Mode{desc.param1}, desc.param2);
    const bool forced = desc.param4 != 0;
    // Ids without a first level row are dropped even when forced. Filtering here once spares the
    // loop below from checking the configuration for each buff.
    std::erase_if(buffIds, [forced](int32_t buffId) {
      const auto row = FirstLevel(buffId);
      return !row || (!forced && row->notDispelling == 1);
    });

    // The count is fixed before the loop, so entries appended to the list during the removals are
    // not visited.
    const int32_t givenBefore = Count(target.addOthersBuff);
    for (int32_t i = 0; i < givenBefore; ++i) {
      // The layers are taken from the buff's owner, not from the target, which is merely the one
      // who gave the buff.
      const auto buff = At(target.addOthersBuff, i);
      if (!buff->needRemove && Contains(buffIds, buff->DescId))
        TakeLayers(context, *buff->owner, buff->DescId, desc.param3);
    }
  }

 private:
  enum class Mode { ById = 1, ByGroup };

  // Gives a list of one id, the ids of a group, or an empty list when the mode is unknown or the
  // group is not configured. An empty list makes the effect do nothing, without an error in the
  // log.
  static std::vector<int32_t> NamedIds(Mode mode, int32_t id) {
    if (mode == Mode::ById) return {id};
    const auto group = mode == Mode::ByGroup ? SpellBuffGroupDescMgr::Instance().GetConfig(id) : nullptr;
    if (!group) return {};
    const auto ids = group->UsedSpellIds();
    return {ids.begin(), ids.end()};
  }
};
BRASK_EFFECT(SpellEffectRemoveAddToOtherBuff);

// Each layer of a second buff saves one layer of the first.
class SpellEffectRemoveBuff1ByBuff2Layer : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    const int32_t buffId = desc.param1;
    const int32_t saved = SpellBuffSvc::GetBuffLayer(target, desc.param3);
    // With param2 at 5 and 2 layers of the second buff, 3 layers go. With 7 layers the result is
    // -2, which the check below treats like 0. A param2 below 1 removes nothing here and does not
    // stand for all layers.
    const int32_t layers = desc.param2 < 1 ? 0 : desc.param2 - saved;
    BATTLE_TRACE(context.battle,
                 "SpellEffectRemoveBuff1ByBuff2Layer.DoEffectInner buff {0} layer {1} remove buff {2} layer {3}",
                 desc.param3, saved, buffId, layers);
    const auto row = FirstLevel(buffId);
    if (layers < 1 || !row) return;

    const bool forced = desc.param4 >= 1;
    if (row->notDispelling != 0 && !forced) {
      BATTLE_TRACE(context.battle, "SpellEffectRemoveBuff1ByBuff2Layer.DoEffectInner buff {0} can not dispell", buffId);
      return;
    }
    TakeLayers(context, target, buffId, layers);
  }
};
BRASK_EFFECT(SpellEffectRemoveBuff1ByBuff2Layer);

class SpellEffectConditionRemoveBuff : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    // Half is written as -1 in the rows of this effect.
    constexpr int32_t kHalf = -1;
    const NewSpellEffectDesc& desc = context.desc;
    if (!SpellConditionSvc::CheckCasterTargetCondition(context.battle, context.caster, &target, desc.param1,
                                                       desc.param2, desc.param3, &context.castParam)) {
      return;
    }
    const auto buff = SpellBuffSvc::GetBuff(target, desc.param4);
    // Half of a single layer would be 0, so such a buff is left alone before any count is worked
    // out.
    if (!buff || (desc.param5 == kHalf && buff->Layer == 1)) return;
    const bool forced = desc.param6 >= 1;
    // The flag is read from the carried buff itself, not from the first level row that the other
    // effects look up.
    if (buff->notDispelling != 0 && !forced) return;

    // Halving rounds down, so 5 layers lose 2. Any other param5 is handed on as it stands.
    const int32_t layers = desc.param5 == kHalf ? buff->Layer / 2 : desc.param5;
    SpellBuffSvc::RemoveBuffObj(context.battle, target, *buff, layers, BuffRemoveEvent::SpellRemove,
                                context.castParam.SpellId(), context.hitIdx);
    BATTLE_TRACE(context.battle,
                 "SpellEffectConditionRemoveBuff.DoEffectInner target {0}-{1} buffId {2} removeLayer {3}", target.objId,
                 target.DescId, buff->DescId, layers);
  }
};
BRASK_EFFECT(SpellEffectConditionRemoveBuff);

}  // namespace Brask
