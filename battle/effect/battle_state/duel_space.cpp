// A duel: everybody but the caster and the target leaves the battle for a while.
#include <algorithm>

#include "battle/buff/state/battle_buff.h"
#include "battle/effect/field/magic_field.h"
#include "battle/effect/spell_steps.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/hero/state/hero_enums.h"
#include "battle/host/battle_log.h"
#include "battle/host/setup/line_pos_svc.h"
#include "battle/host/state/battle_obj.h"
#include "battle/spell/effect/effect.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/effect/effect_mgr.h"
#include "battle/spell/state/cast_param.h"
#include "battle/spell/state/effect_type.h"
#include "config/battle/spell_buff_desc.h"
#include "config/battle/spell_effect_desc.h"
#include "core/base/arith.h"

namespace Brask {

class SpellEffectDuelSpace : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    BattleObj& battle = context.battle;
    // A filled DuelHero means a duel is running, and a second one is dropped.
    // SpellEffectLeaveBattle clears it when a creature that waits on DuelHeroDie comes back.
    if (!battle.DuelHero.empty()) return;
    // Both ids go in before anyone is sent away, since an absence that waits on DuelHeroDie has
    // its condition met as soon as DuelHero is empty.
    battle.DuelHero.Add(context.caster.objId);
    battle.DuelHero.Add(target.objId);

    // Walked by index with the count read anew, so creatures appended by the effects run here do
    // not break the loop.
    for (int32_t i = 0; i < Count(battle.creatures); ++i) {
      BattleHero& hero = *battle.creatures[i];
      if (&hero != &context.caster && &hero != &target && hero.heroType != HeroType::MagicField) KeepOut(context, hero);
    }
    if (context.desc.param7 >= 1) CreateArena(context);
  }

 private:
  static void SendAway(const EffectContext& context, BattleHero& hero) {
    const NewSpellEffectDesc& desc = context.desc;
    // The first six columns mean the same as in a LeaveBattle row and pass straight through.
    // param7 is left out: here it asks for an arena, while there a 1 would make the creature play
    // dead.
    const NewSpellEffectDesc row{.effectType = ToInt(EffectType::LeaveBattle),
                                 .param1 = desc.param1,
                                 .param2 = desc.param2,
                                 .param3 = desc.param3,
                                 .param4 = desc.param4,
                                 .param5 = desc.param5,
                                 .param6 = desc.param6};
    EffectMgr::GetEffect(row.effectType)
        ->DoEffect({context.battle, context.caster, context.castParam, context.hitIdx, row}, hero);

    const auto buff = desc.param9 > 0 ? SpellBuffDescMgr::Instance().GetConfig(desc.param9, 1) : nullptr;
    if (buff) SpellSteps::GiveBuff(context, hero, buff->id, 1, 1, buff->duration);
  }

  static void KeepOut(const EffectContext& context, BattleHero& hero) {
    if (hero.isLeave) {
      // Somebody already absent may come back sooner than the duel's time but is not kept longer:
      // with param1 at 5000, 8000 left becomes 5000 and 3000 stays.
      hero.leaveBattleData->leaveTimeMs = std::min(hero.leaveBattleData->leaveTimeMs, context.desc.param1);
    } else {
      SendAway(context, hero);
    }
    // SpellEffectLeaveBattle refuses a dead creature or a param1 of 0 or less, and then there is
    // no absence to write to.
    if (!hero.leaveBattleData) {
      BATTLE_TRACE(context.battle,
                   "SpellEffectDuelSpace.DoEffectInner:【ERROR】 -> hero:{0}-{1}, Fail to Leave, LeaveBattle is lose",
                   hero.objId, hero.DescId);
      return;
    }
    // Keeps the cast for the return: GiveReturnBuff takes the buff's caster from SrcSpell and
    // gives nothing without it.
    hero.leaveBattleData->SrcSpell = Share(context.castParam);
    hero.leaveBattleData->returnLeaveBuffId = context.desc.param10;
  }

  static void CreateArena(const EffectContext& context) {
    // Added to param4 alone: a duel of 10000 makes param4 12000, while param8 and addBuffTime stay
    // at 10000.
    constexpr int32_t kLingerTime = 2000;
    const NewSpellEffectDesc& desc = context.desc;
    const int32_t duelTime = desc.param1;
    // The time is passed as the birth point type too; recorded battles depend on it.
    const NewSpellEffectDesc row{.effectType = ToInt(EffectType::MagicField),
                                 .param1 = desc.param7,
                                 .param4 = duelTime + kLingerTime,
                                 .param5 = desc.param8,
                                 .param8 = duelTime,
                                 .addBuff = -1,
                                 .addBuffLv = 1,
                                 .addBuffTime = duelTime};
    const LinePos center = SpellEffectMagicField::MapCenter(context.battle);
    EffectMgr::GetEffect(row.effectType)
        ->DoEffect({context.battle, context.caster, context.castParam, 1, row}, center.PosX, center.PosZ);
  }
};
BRASK_EFFECT(SpellEffectDuelSpace);

}  // namespace Brask
