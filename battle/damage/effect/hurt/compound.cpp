// Effects of single heroes that combine damage, heals, buffs and bullets.
#include <algorithm>
#include <vector>

#include "battle/ai/state/movement.h"
#include "battle/damage/effect/bullet/bullet_steps.h"
#include "battle/damage/effect/effect_geometry.h"
#include "battle/damage/effect/effect_log.h"
#include "battle/damage/effect/hurt_steps.h"
#include "battle/damage/state/bullet.h"
#include "battle/effect/buff/add_buff.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/rules/resource/rage_svc.h"
#include "battle/host/record/hurt_data.h"
#include "battle/spell/book/spell_queries.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"
#include "battle/spell/target/filter_type.h"
#include "battle/spell/target/target_filter.h"
#include "battle/spell/target/target_list.h"
#include "config/battle/spell_desc.h"
#include "config/battle/spell_effect_desc.h"

namespace Brask {

using namespace BulletSteps;
using namespace EffectGeometry;
using namespace EffectLog;
using namespace HurtSteps;

// Damage by the target's maximum hit points, of which the caster's friends near the target get a share as a heal.
class SpellEffectSFHWAutoSpell : public SpellEffectOnTarget {
 public:
  // The target is hurt first, and the friends are listed afterwards, so the list reflects who is
  // alive once the hit is done. Without a living friend the damage stands and the heal is dropped.
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    BattleHero& caster = context.caster;
    const NewSpellEffectDesc& desc = context.desc;
    TracePair("SpellEffectSFHWAutoSpell.DoEffectInner caster {0}-{1} target {2}-{3}", caster, target);
    int32_t damage = Share32(BattleHeroExt::GetHpMax(target), desc.param1);
    // A `param2` of 0 or less means no cap. With an attack of 3000 and a `param2` of 2000 the cap
    // is 6000, so a share of 10000 comes down to 6000.
    if (desc.param2 > 0)
      damage = std::min(damage, Share32(BattleHeroExt::GetProp(caster, CSPropIDType::Atk), desc.param2));
    ApplyDamage(context, target, *FixedDamage(context, target, damage));

    HeroList friends = BattleHeroSvc::GetAliveFriend(context.battle, caster);
    if (friends.empty())
      return ErrorOne("SpellEffectSFHWAutoSpell.DoEffectInner no alive friend caster:{0}-{1}", caster);
    // Held in 64 bits because it is squared below: a radius of 50000 gives 2500000000, too much
    // for 32 bits.
    const int64_t radius = desc.param3;
    // The distance runs from the target, not from the caster, and a friend exactly on the radius
    // is left out.
    KeepIf(friends,
           [&](const BattleHero& hero) { return BattleMapSvc::GetDistanceSqr(hero, target) < radius * radius; });

    // Each friend near the target gets this whole amount; it is not divided among them. Damage of
    // 6000 with a `param4` of 300 heals each one for 1800.
    const int64_t amount = int64_t{damage} * desc.param4 / PerMille;
    for (int32_t i = Count(friends) - 1; i >= 0; --i) HealFriend(context, *friends[i], target, amount);
  }

 private:
  // Cut to 32 bits; recorded battles depend on it.
  static int32_t Share32(int64_t value, int32_t rate) { return static_cast<int32_t>(value * rate / PerMille); }

  // `amount` is this call's own copy, so the bonus worked out for one friend does not carry over
  // to the next.
  static void HealFriend(const EffectContext& context, BattleHero& hero, const BattleHero& victim, int64_t amount) {
    const bool withBonus = context.desc.param5 == 1;
    const int32_t buffId = context.desc.param6;
    if (withBonus) amount = WithHealBonus(context, hero, amount);
    const auto heal = FixedHeal(context, hero, amount);
    // The heal names the damaged hero as its `attackId`. It has to be set before ApplyHeal takes
    // the record.
    heal->attackId = victim.objId;
    ApplyHeal(context, hero, *heal);

    if (buffId > 0) {
      SpellEffectAddBuff::AddBuff(context.battle, context.caster, hero, buffId, /*buffLevel=*/1, /*addLayer=*/1,
                                  /*duration=*/0, &context.castParam, context.hitIdx);
    }
    TracePair("SpellEffectSFHWAutoSpell.DoEffectInner caster {0}-{1} friend {2}-{3} heal {4}", context.caster, hero,
              amount);
  }
};
BRASK_EFFECT(SpellEffectSFHWAutoSpell);

// Damage raised by the caster's rage. A bullet then carries the amount from the target to a friend.
class SpellEffectSFHWManualSpell : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    BattleHero& caster = context.caster;
    const NewSpellEffectDesc& desc = context.desc;
    TracePair("SpellEffectSFHWManualSpell.DoEffectInner caster {0}-{1} target {2}-{3}", caster, target);
    // The rage adds to the base rate instead of multiplying it. A `param1` of 1000, a rage rate of
    // 500 and a `param2` of 800 give 1000 + 400 = 1400.
    const int32_t rate = desc.param1 + BattleRageSvc::GetRageRate(caster, RageType::ZhenQi) * desc.param2 / PerMille;
    const auto hurt = Calculate(context, target, {.rate = rate});
    // Read before ApplyDamage gets the record, so the bullet carries the formula's result whatever
    // is done to the record there.
    const int64_t dealt = hurt->damage;
    ApplyDamage(context, target, *hurt);

    HeroList friends = BattleHeroSvc::GetAliveFriend(context.battle, caster);
    if (friends.empty())
      return ErrorOne("SpellEffectSFHWManualSpell.DoEffectInner no alive friend caster:{0}-{1}", caster);
    // The bullet goes to the friend that is first in the list after this call, so the filter
    // decides who receives it.
    TargetFilterSvc::FilterTarget(context.battle, caster, context.castParam.spellObj.get(),
                                  TargetFliterType::PositionByCaster, 0, friends, nullptr);

    const auto spell =
        RequireSpell(context, "SpellEffectSFHWManualSpell.DoEffectInner caster {0}-{1} need BattleSpell");
    // The damage is already dealt by now; without a spell just the bullet is missing.
    if (!spell) return;
    // The fields are written to the spell itself, and Fire reads its bullet from that spell, so
    // this must come first.
    SetBulletFields(*spell, desc.param4, desc.param5, /*createDis=*/0, /*createAngle=*/0);
    const auto bullet = Fire(context, *spell, Pos(target), HeroTarget(*At(friends, 0)), /*hitIndex=*/desc.param6,
                             {.notifyId = desc.param3});
    bullet->_createValue = dealt;
  }
};
BRASK_EFFECT(SpellEffectSFHWManualSpell);

// The side's swords fly back to the caster as bullets, and lengthen the running cast.
class SpellEffectPMZRAbsorbSword : public SpellEffectOnTarget {
 public:
  // The target plays no part. The swords are listed once, and that one count sets both the number
  // of bullets and the number of extra hits.
  void DoEffectInner(const EffectContext& context, BattleHero&) const override {
    BattleHero& caster = context.caster;
    const NewSpellEffectDesc& desc = context.desc;
    const int32_t swordsPerHit = desc.param4;
    const auto casting = caster.spellCastingInst._castingSpell;
    // The effect must belong to the spell being cast at this moment. Otherwise SpreadHits would
    // change the hits of some other spell.
    if (!context.castParam.spellObj || !casting || context.castParam.SpellId() != casting->DescId) return;

    const HeroList swords = Swords(context.battle, caster.initSide, desc.param1);
    if (desc.param2 > 0) BuffBearers(context, swords, desc.param2);
    // If the caster lacks this spell no bullet flies, but the cast is still lengthened below.
    const auto returnSpell = BattleSpellSvc::GetHeroSpell(caster, desc.param3);
    if (returnSpell && !swords.empty()) FireInward(context, *returnSpell, Count(swords));

    // Seven swords at three per hit give two extra hits; the rest of the division is dropped. A
    // `param4` below 1 adds none, yet the intervals are still rewritten.
    SpreadHits(context, *casting, swordsPerHit >= 1 ? Count(swords) / swordsPerHit : 0);
    BATTLE_TRACE(context.battle, "SpellEffectPMZRAbsorbSword.DoEffectInner swords {0} param4 {1}", Count(swords),
                 swordsPerHit);
  }

 private:
  static HeroList Swords(const BattleObj& battle, int32_t side, int32_t descId) {
    HeroList swords;
    for (const Ptr<BattleHero> hero : battle.creatures) {
      if (hero->initSide == side && hero->DescId == descId && !BattleHeroExt::IsDead(*hero)) swords.push_back(hero);
    }
    return swords;
  }

  // Each creature that carries swords gets the buff once.
  static void BuffBearers(const EffectContext& context, const HeroList& swords, int32_t buffId) {
    // The ids are gathered before any buff is given. Two swords on creature 7 and one on creature
    // 9 leave the list 7, 9; a sword without ride data adds nothing.
    std::vector<uint32_t> bearerIds;
    for (const Ptr<BattleHero> sword : swords) {
      const auto& ride = sword->aiData._vehicleData;
      if (ride && !Contains(bearerIds, ride->vehicle->objId)) bearerIds.push_back(ride->vehicle->objId);
    }
    for (const uint32_t id : bearerIds) {
      // Looked up just before its buff, so a bearer that has died by then, even through an earlier
      // buff of this loop, is passed over.
      const auto bearer = BattleHeroSvc::GetHeroByObjID(context.battle, id, /*needAlive=*/true);
      if (!bearer) continue;
      SpellEffectAddBuff::AddBuff(context.battle, context.caster, *bearer, buffId, /*buffLevel=*/1, /*addLayer=*/1,
                                  /*duration=*/0, &context.castParam, /*hitIdx=*/1);
    }
  }

  // From points spread evenly around the caster.
  static void FireInward(const EffectContext& context, BattleSpell& spell, int32_t count) {
    BattleHero& caster = context.caster;
    // One target object serves all the bullets: the point where the caster stands now.
    const auto target = MakeShared<EffectTarget>(EffectTargetType::None, &caster, caster.posX, caster.posZ);
    for (int32_t i = 0; i < count; ++i) {
      // The step is a whole number of degrees. Five swords stand 72 apart; seven stand 51 apart,
      // which leaves a wider last gap of 54.
      const int32_t facing = caster.facing + spell.bulletCreateAngle + i * (360 / count);
      Fire(context, spell, AIBody::OffsetPoint(Pos(caster), facing % 360, spell.bulletCreateDis), target,
           /*hitIndex=*/1);
    }
  }

  // The spell keeps the new intervals for the rest of the battle; recorded battles depend on it.
  static void SpreadHits(const EffectContext& context, BattleSpell& casting, int32_t extraHits) {
    const int32_t firstHit = context.desc.param5;
    const int32_t totalMs = context.desc.param6;
    const auto row = SpellDescMgr::Instance().GetConfig(casting.DescId, casting.Level);
    if (!row || firstHit < 0) return;
    // The count starts from the configured row and not from the running cast, so a repeated effect
    // does not pile up extra hits.
    const int32_t hitCount = row->hitCount + extraHits;
    // This also keeps the divisor below at 1 or more.
    if (firstHit >= hitCount) return;

    context.caster.spellCastingInst._needHitCount = hitCount;
    // With a `param6` of 3000, twelve hits and a `param5` of 2, ten hits share the time: 300 each,
    // less one logic frame, and not below 0.
    const int32_t interval = std::max(0, totalMs / (hitCount - firstHit) - BattleConst::LogicFrameMs);
    // Hits before `firstHit` keep their interval. The loop ends with the list, whatever the new
    // hit count is.
    for (int32_t i = firstHit; i < Count(casting.everyHitInterval); ++i) casting.everyHitInterval[i] = interval;
    BATTLE_TRACE(context.battle, "SpellEffectPMZRAbsorbSword.DoEffectInner hitCount {0} interval {1}", hitCount,
                 interval);
  }
};
BRASK_EFFECT(SpellEffectPMZRAbsorbSword);

}  // namespace Brask
