// Effects that size, lengthen, shorten or refresh the time of a buff, in milliseconds.
#include <algorithm>

#include "battle/buff/rules/buff_queries.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/buff/state/buff_enums.h"
#include "battle/effect/spell_steps.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/host/battle_log.h"
#include "battle/host/rules/battle_map_svc.h"
#include "battle/host/state/battle_const.h"
#include "battle/spell/effect/effect.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/spell_buff_desc.h"
#include "config/battle/spell_effect_desc.h"

namespace Brask {

using namespace SpellSteps;

// Lengthens a running buff by `param2`, or shortens it by that much for each layer of another buff
// on the target. The buff is either one named by the row or the one that the trigger points to.
class SpellEffectAddBuffRemainTime : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    const int32_t time = desc.param2;
    const auto buff = FindBuff(context, target);
    // A negative time marks an endless buff, which has to be left alone: adding 5000 to -1 would
    // make it end after 4999.
    if (time < 1 || !buff || buff->remainTime < 0) return;

    const bool shortensByLayers = desc.param4 == 1;
    // With a time of 500 and 3 layers of the buff in `param5` the change is -1500. Without layers
    // it is 0.
    const int32_t change = shortensByLayers ? -time * SpellBuffSvc::GetBuffLayer(target, desc.param5) : time;
    // The floor matters because a negative time would read as endless: 1000 less 1500 must give 0
    // and not -500.
    buff->remainTime = std::max(buff->remainTime + change, 0);
    BATTLE_TRACE(context.battle, "SpellEffectAddBuffRemainTime.DoEffectInner buff {0}-{1} add time {2}", buff->objId,
                 buff->DescId, change);
  }

 private:
  enum class Which { OfTrigger = 1, OnTarget };

  static Shared<BattleBuff> FindBuff(const EffectContext& context, const BattleHero& target) {
    const Which which{context.desc.param1};
    // Here the row names the buff in `param3`. The other way takes the id from the trigger and
    // looks on the trigger's target instead.
    if (which == Which::OnTarget) return SpellBuffSvc::GetBuff(target, context.desc.param3);
    const auto owner = TriggerTarget(context.castParam);
    // The trigger is read below only after it has given a creature. An unknown value of `param1`
    // finds no buff.
    if (which != Which::OfTrigger || !owner) return nullptr;
    return SpellBuffSvc::GetBuff(*owner, context.castParam.effectTrigger->extraParam1);
  }
};
BRASK_EFFECT(SpellEffectAddBuffRemainTime);

// The duration grows with the layers of another buff.
class SpellEffectAddBuffTimeByCond : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    if (BattleHeroExt::IsDead(target)) return;

    const NewSpellEffectDesc& desc = context.desc;
    // The row is needed before the buff exists, because its duration is the base that the layers
    // add to.
    const auto row = SpellBuffDescMgr::Instance().GetConfig(desc.param4, desc.param5);
    if (!row) {
      BattleLogExtension::Error(
          context.battle,
          "SpellEffectAddBuffTimeByCond.DoEffectInner caster {0}-{1} target {2}-{3} buff {4} lv {5} not exist",
          context.caster.objId, context.caster.DescId, target.objId, target.DescId, desc.param4, desc.param5);
      return;
    }
    const int32_t timePerLayer = desc.param6;
    // A row of 3000 with 500 for each layer and 4 layers gives 5000.
    const int32_t duration = row->duration + timePerLayer * CountedLayers(context, target);
    BATTLE_TRACE(context.battle,
                 "SpellEffectAddBuffTimeByCond.DoEffectInner caster {0}-{1} target {2}-{3} buff {4} duration {5}",
                 context.caster.objId, context.caster.DescId, target.objId, target.DescId, row->id, duration);
    // A result of 0 or less must not be passed on, since adding a buff reads 0 as the row's own
    // duration and -1 as endless.
    if (duration > 0) GiveBuff(context, target, row->id, row->level, 1, duration);
  }

 private:
  enum class AddBuffTimeCondType { CasterBuffLayer = 1, TargetBuffLayer = 2 };

  static int32_t CountedLayers(const EffectContext& context, const BattleHero& target) {
    const int32_t buffId = context.desc.param2;
    switch (AddBuffTimeCondType{context.desc.param1}) {
      case AddBuffTimeCondType::CasterBuffLayer: return SpellBuffSvc::GetBuffLayer(context.caster, buffId);
      case AddBuffTimeCondType::TargetBuffLayer: return SpellBuffSvc::GetBuffLayer(target, buffId);
      // An unknown condition counts no layers, so the buff gets its row's duration unchanged.
      default: return 0;
    }
  }
};
BRASK_EFFECT(SpellEffectAddBuffTimeByCond);

// The duration grows with the distance to the target.
class SpellEffectAddBuffTimeByDist : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    if (BattleHeroExt::IsDead(target)) return;

    const NewSpellEffectDesc& desc = context.desc;
    const int64_t shortest = desc.param3;
    const int64_t longest = desc.param4;
    // `param5` is a factor in thousandths: a distance of 4000 with 500 gives 2000.
    const int64_t byDistance = BattleMapSvc::GetDistance(context.caster, target) * desc.param5 / PerMille;
    // The upper limit is applied last, so it wins if a row has the two limits the wrong way round.
    // Both are applied in 64 bits, before the result is narrowed.
    const auto duration = static_cast<int32_t>(std::min(longest, std::max(shortest, byDistance)));
    BATTLE_TRACE(context.battle,
                 "SpellEffectAddBuffTimeByDist.DoEffectInner caster {0}-{1} target {2}-{3} buff {4} duration {5}",
                 context.caster.objId, context.caster.DescId, target.objId, target.DescId, desc.param1, duration);
    GiveBuff(context, target, desc.param1, /*level=*/desc.param2, 1, duration);
  }
};
BRASK_EFFECT(SpellEffectAddBuffTimeByDist);

// Sets or refreshes the remaining time of buffs on the target, either of the one with the id in
// `param2` or of all that carry the tag in `param2`. Other modes change nothing.
class SpellEffectFlushBuffTime : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    const Mode mode{desc.param1};
    if (mode == Mode::ById) {
      if (const auto buff = SpellBuffSvc::GetBuff(target, desc.param2)) FlushBuffTime(*buff, desc.param3);
    } else if (mode == Mode::ByTag) {
      for (const auto& buff : target.buffList) {
        // The list is walked directly, so buffs that are marked for removal have to be skipped
        // here.
        if (buff->needRemove || !SpellBuffSvc::CheckIsPointBuffType2(*buff, BuffType2{desc.param2})) continue;
        FlushBuffTime(*buff, desc.param3);
      }
    }
    BATTLE_TRACE(context.battle, "SpellEffectFlushBuffTime.DoEffectInner hero:{0}-{1} param:{2}-{3}",
                 context.caster.objId, target.objId, desc.param1, desc.param2);
  }

 private:
  enum class Mode { ById = 1, ByTag };

  // A time of 0 refreshes the buff to its row's duration, and never shortens it.
  static void FlushBuffTime(BattleBuff& buff, int32_t setTime) {
    // Any other time is set as it stands, so it may shorten the buff, and a negative one makes it
    // endless.
    if (setTime != 0) {
      buff.remainTime = setTime;
      return;
    }
    const auto row = SpellBuffDescMgr::Instance().GetConfig(buff.DescId, buff.Level);
    // An endless buff is already longer than any row could make it.
    if (!row || buff.remainTime < 0) return;
    // Endless is tested separately because its negative value would lose the comparison. A row of
    // 5000 lifts a remaining 2000 to 5000 and leaves 8000 as it is.
    if (row->duration == BattleBuff::Endless || row->duration > buff.remainTime) buff.remainTime = row->duration;
  }
};
BRASK_EFFECT(SpellEffectFlushBuffTime);

}  // namespace Brask
