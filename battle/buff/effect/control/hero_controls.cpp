// Control effects of single heroes, which work by giving further buffs.
#include <algorithm>

#include "battle/ai/select/target_select.h"
#include "battle/buff/effect/buff_effect_base.h"
#include "battle/buff/effect/effect_trace.h"
#include "battle/buff/rules/buff_creator.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/host/state/battle_obj.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/spell_effect_desc.h"

namespace Brask {
namespace {

// Acts in the name of the running buff's caster, who must be set because it is passed on by
// reference; BuffEffectSpecialStun1 tests for that before it gets here. The cast goes along by
// address, so the new buff is created with the same cast and hit index as the effect that gives
// it.
void Give(const BuffEffectContext& context, BattleHero& target, int32_t buffId, int32_t duration,
          SpellCastParam& castParam, int32_t hitIdx) {
  SpellBuffCreator::CreateBuff(context.battle, *context.buff.caster, target, buffId, /*buffLevel=*/1, /*addLayer=*/1,
                               duration, &castParam, hitIdx);
}

}  // namespace

// A stun that is likelier and longer for each enemy around the caster.
class BuffEffectSpecialStun1 : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t hitIdx) const override {
    const auto& [battle, buff, args, desc] = context;
    BATTLE_TRACE(battle, "BuffEffectSpecialStun1.DoEffectInner buff {0}", buff.DescId);
    if (!buff.caster || !buff.owner) {
      BATTLE_TRACE(battle, "BuffEffectSpecialStun1.DoEffectInner caster or owner is null {0}", buff.DescId);
      return;
    }

    // The count feeds both sums below. With two enemies, param1 300 and param4 100 make a chance
    // of 500, and param2 1000 and param5 500 make a duration of 2000. A draw of 500 then stuns and
    // one of 501 does not.
    const int32_t enemies = CountEnemiesAround(*buff.caster, /*radius=*/desc.param3);
    const int32_t chance = desc.param1 + enemies * desc.param4;
    const int32_t duration = desc.param2 + enemies * desc.param5;
    // Unlike other chances, it always draws, and a draw equal to it succeeds.
    const int32_t draw = battle.Random.Next(PerMille);
    if (chance >= draw) Give(context, *buff.owner, kStunBuffId, duration, castParam, hitIdx);
    BATTLE_TRACE(battle, "BuffEffectSpecialStun1.RemoveEffectInner odds:{0} random:{1} time:{2}", chance, draw,
                 duration);
  }

  // The stun is a buff of its own with its own duration, so the end of this buff does not take it
  // back.
  void RemoveEffectInner(const BuffEffectContext& context) const override {
    TraceBuffEffect(context, "BuffEffectSpecialStun1.RemoveEffectInner");
  }

 private:
  static constexpr int32_t kStunBuffId = 101;

  // The selection sets no range, it only leaves out the dead, the moribund and the hero itself.
  // The range comes from the circle test, which takes the enemy with its model radius and not as a
  // point, and looks at x and z alone.
  static int32_t CountEnemiesAround(BattleHero& hero, int32_t radius) {
    const HeroList enemies = AIHeroTargetSelect::HeroSelectNearHero(
        hero, /*isEnemy=*/true, /*isAlive=*/true, /*isCanSelectMoribund=*/false, /*includeSelf=*/false);
    return static_cast<int32_t>(std::ranges::count_if(enemies, [&](Ptr<BattleHero> enemy) {
      return ILMath::IsCollisionCircleCircle(hero.posX, hero.posZ, radius, enemy->posX, enemy->posZ,
                                             enemy->ModelRadius);
    }));
  }
};
BRASK_EFFECT(BuffEffectSpecialStun1);

// Its first runs give the owner and the caster a buff each. The owner's death speeds the caster up for good.
class BuffEffectShenXingNingZhi : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t hitIdx) const override {
    const auto& [battle, buff, args, desc] = context;
    // This comes before the limit on runs, so the owner's death still counts when the first runs
    // are used up. It returns early, so a death run gives no buffs.
    if (castParam.effectTrigger && castParam.effectTrigger->isDeathTrigger) {
      BattleHeroExt::AddProp(*buff.caster, CSPropIDType::TotalAtkSpeedRate, desc.param4);
      BATTLE_TRACE(battle,
                   "BuffEffectShenXingNingZhi.DoEffectInner hero {0} buff {1} caster {2}, owner is die, addSpeedRate "
                   "{3} to caster",
                   buff.owner->objId, buff.DescId, buff.caster->objId, desc.param4);
      return;
    }
    // With param3 2, the runs that find execCount 0 or 1 give buffs, and from 2 on nothing is
    // given. A param3 of 0 gives none at all.
    if (buff.execCount >= desc.param3) return;

    TraceBuffEffect(context, "BuffEffectShenXingNingZhi.DoEffectInner", "execCount", buff.execCount);
    // Owner and caster are tested apart, so the death of one does not cost the other its buff.
    if (!BattleHeroExt::IsDead(*buff.owner)) Give(context, *buff.owner, desc.param1, /*duration=*/0, castParam, hitIdx);
    if (!BattleHeroExt::IsDead(*buff.caster)) {
      Give(context, *buff.caster, desc.param2, /*duration=*/0, castParam, hitIdx);
    }
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    TraceBuffEffect(context, "BuffEffectShenXingNingZhi.RemoveEffectInner");
  }
};
BRASK_EFFECT(BuffEffectShenXingNingZhi);

}  // namespace Brask
