// Effects of single heroes that come down to adding buffs.
#include <algorithm>
#include <array>

#include "battle/buff/rules/buff_creator.h"
#include "battle/buff/rules/buff_queries.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/effect/buff/add_buff.h"
#include "battle/effect/spell_steps.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/hero/state/hero_enums.h"
#include "battle/host/battle_log.h"
#include "battle/host/rules/battle_map_svc.h"
#include "battle/host/rules/sign_svc.h"
#include "battle/host/state/battle_const.h"
#include "battle/host/state/host_enums.h"
#include "battle/spell/effect/effect.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/cast_param.h"
#include "battle/spell/target/shapes.h"
#include "battle/spell/target/target_list.h"
#include "config/battle/spell_effect_desc.h"
#include "core/base/arith.h"
#include "core/math/int_position.h"

namespace Brask {

using namespace SpellSteps;

// A buff that lasts longer for each step of hit points that the caster has lost in the battle.
class SpellEffectTJSGin : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    BattleHero& caster = context.caster;
    // param1 is the size of a step in thousandths of the caster's maximum hit points. With a
    // maximum of 10000, 3000 lost, PerMille at 1000 and param1 at 100, this gives 3000000 /
    // 1000000 = 3 steps. Multiplying before dividing keeps the fraction from being lost early.
    const int64_t steps = Div(caster.lostHp * PerMille, BattleHeroExt::GetHpMax(caster) * desc.param1);
    const int32_t shortest = desc.param5;
    // With param3 at 2000, param4 at 500 and 3 steps the buff lasts 3500. param5 is the lower
    // bound, so a param5 of 4000 would raise that to 4000. There is no upper bound here.
    const int32_t duration = std::max(static_cast<int32_t>(desc.param3 + steps * desc.param4), shortest);

    // The buff takes nothing over from the running cast but its number.
    const auto cast = MakeShared<SpellCastParam>(context.castParam.CastSeq);
    cast->caster = &caster;
    SpellBuffCreator::CreateBuff(context.battle, caster, target, desc.param2, 1, 1, duration, cast.get(),
                                 context.hitIdx);
    BATTLE_TRACE(context.battle,
                 "SpellEffectTJSGout.DealBuffEffect hero:{0}-{1} param:{1}-{2}-{3}-{4}-{5}-{6} bufftime:{7}",
                 caster.objId, target.objId, desc.param2, desc.param3, desc.param4, desc.param5, desc.param6, duration);
  }
};
BRASK_EFFECT(SpellEffectTJSGin);

// The same, for targets outside a circle around the aim.
class SpellEffectTJSGout : public SpellEffectTJSGin {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    // The cast must carry a selected position, because it is dereferenced here. The base class
    // only logs param6, so this class is free to use it as the radius.
    const Shape::Circle spared{*context.castParam.selectPosition, context.desc.param6};
    if (!spared(target)) SpellEffectTJSGin::DoEffectInner(context, target);
  }
};
BRASK_EFFECT(SpellEffectTJSGout);

// One buff on every hit, and a second one once, when the target is low on hit points. A sign remembers that.
class SpellEffectGravityScherm : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    BattleHero& caster = context.caster;
    // The first buff and the sign share this time, so a hit that renews the sign gives it the same
    // time as the buff created with that hit.
    const int32_t markTime = desc.param3;
    CreateBuff(context, caster, target, desc.param2, 1, 1, markTime);
    BATTLE_TRACE(context.battle, "BuffEffectGravityScherm.DealBuffEffect hero:{0}-{1} param:{1}-{2}-{3}-{4}-{5}-{6}",
                 caster.objId, target.objId, desc.param2, desc.param3, desc.param4, desc.param5, desc.param6);

    const int32_t secondBuffId = desc.param5;
    // Without a second buff there is nothing to remember, so no sign is looked up or placed.
    if (secondBuffId < 1) return;
    const int32_t markId = context.castParam.SpellId();
    // The sign is looked up by caster and spell, so two casters hitting the same target keep
    // separate signs. While the sign is there, a hit renews its time and stops before the second
    // buff.
    if (const auto mark = BattleSignSvc::GetSign(target, caster.objId, markId)) {
      mark->remainTime = markTime;
      return;
    }
    // Both sides are multiplied out, so no division rounds the share. With a maximum of 10000 and
    // param4 at 300, a target at exactly 3000 gets no second buff, while one at 2999 does.
    if (BattleHeroExt::GetHp(target) * PerMille >= BattleHeroExt::GetHpMax(target) * desc.param4) return;

    // The sign lasts for markTime and the second buff for param6, so the two can end at different
    // moments. The sign is already in place while the second buff is being created.
    BattleSignSvc::AddSign(target, SignCreateType::Caster, caster.objId, markId, markTime, 1);
    CreateBuff(context, caster, target, secondBuffId, 1, 1, desc.param6);
    BATTLE_TRACE(context.battle, "BuffEffectGravityScherm.DealBuffEffect hero add buff2:{0} time:{1}", secondBuffId,
                 desc.param6);
  }
};
BRASK_EFFECT(SpellEffectGravityScherm);

// Spends one to three layers of the caster's charge for a buff on the target.
class SpellEffectCetaceanKingWaterPipe : public SpellEffectBase {
 public:
  void DoEffect(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    const int32_t chargeId = desc.param1;
    const int32_t charge = SpellBuffSvc::GetBuffLayer(context.caster, chargeId);
    // param2 caps how many layers are spent, and 0 means no cap.
    const int32_t spent = desc.param2 != 0 ? std::min(charge, desc.param2) : charge;
    const std::array buffsByLayers{desc.param3, desc.param4, desc.param5};
    // Too many layers stop the effect instead of being cut down to three. With 5 layers and no
    // cap, spent is 5 and nothing happens, not even a loss of charge. With param2 at 3, spent is 3
    // and the effect goes on.
    if (spent < 1 || spent > Count(buffsByLayers)) return;

    const int32_t buffId = buffsByLayers[spent - 1];
    // A row may leave a buff id at 0. The target then gets nothing, but the layers are still taken
    // below.
    if (buffId > 0) {
      SpellEffectAddBuff::AddBuff(context.battle, context.caster, target, buffId, 1, 1, RowDuration, &context.castParam,
                                  /*hitIdx=*/0);
    }
    // The charge is taken after the buff is added, so the full count is still on the caster while
    // AddBuff runs.
    TakeLayers(context, context.caster, chargeId, spent, 0);
  }
};
BRASK_EFFECT(SpellEffectCetaceanKingWaterPipe);

// Each marked ally gets a buff; so do the enemies between it and the target, and the caster for each of those.
class SpellEffectYTSWSuckEnergy : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const int32_t side = context.caster.initSide;
    // The side picks a hero list that is dereferenced next, so a caster on neither of the two
    // sides has to stop here.
    if (side != BattleSide::SideA && side != BattleSide::SideB) return;

    const HeroList& allies = *BattleHeroSvc::GetHeroBySide(context.battle, side);
    const int32_t markerId = context.desc.param1;
    // Buffs are handed out inside this loop. Going by index and reading the count again on each
    // pass copes with a list that grows meanwhile, where a range loop could be left with stale
    // iterators.
    for (int32_t i = 0; i < Count(allies); ++i) {
      BattleHero& ally = *allies[i];
      if (ally.heroType != HeroType::MagicField && SpellBuffSvc::GetBuff(ally, markerId))
        DrawBand(context, ally, target);
    }
  }

 private:
  static void DrawBand(const EffectContext& context, BattleHero& ally, BattleHero& target) {
    const NewSpellEffectDesc& desc = context.desc;
    // The target is passed as the giver of this buff and the ally as the one who receives it. This
    // comes before the band is looked at, so the ally gets its buff even when no enemy stands in
    // between.
    SpellEffectAddBuff::AddBuff(context.battle, target, ally, desc.param4, 1, 1, RowDuration, &context.castParam,
                                context.hitIdx);

    const HeroList band =
        GetRectHero(BattleHeroSvc::GetAliveEnemy(context.battle, context.caster), ally, target, desc.param2);
    if (band.empty()) return;
    const int32_t level = context.castParam.SpellLevel();
    for (const auto enemy : band) GiveBuff(context, *enemy, desc.param3, level);
    // This runs once per marked ally with a filled band, passing the number of enemies in it. With
    // bands of 3 and 2 enemies the caster is served twice, with 3 and then with 2, and an enemy
    // standing in both bands gets its buff twice.
    GiveBuff(context, context.caster, desc.param5, level, Count(band));
  }

  // The list is taken by value, so KeepIf thins out a copy that belongs to this method. The
  // rectangle starts at the ally, points at the target and is as long as the distance between
  // them, with any fraction cut off.
  static HeroList GetRectHero(HeroList creatures, const BattleHero& start, const BattleHero& end, int32_t width) {
    const Vector3IntFloat from = BattleHeroExt::GetPosition(start);
    const int32_t angle = Shape::AngleTo(from, BattleHeroExt::GetPosition(end));
    const auto length = static_cast<int32_t>(BattleMapSvc::GetDistance(start, end));
    KeepIf(creatures, Shape::Rect::StartingAt(from, angle, width, length));
    return creatures;
  }
};
BRASK_EFFECT(SpellEffectYTSWSuckEnergy);

}  // namespace Brask
