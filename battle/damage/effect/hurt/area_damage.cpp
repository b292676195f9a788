// Formula damage to victims that the effect chooses itself.
#include <algorithm>

#include "battle/buff/rules/buff_creator.h"
#include "battle/buff/rules/buff_queries.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/damage/effect/effect_geometry.h"
#include "battle/damage/effect/effect_log.h"
#include "battle/damage/effect/hurt_steps.h"
#include "battle/hero/rules/death.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/rules/hurt/heal.h"
#include "battle/host/record/hurt_data.h"
#include "battle/spell/cast/effect_dispatch.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/cast_param.h"
#include "battle/spell/target/area_select.h"
#include "config/battle/spell_effect_desc.h"
#include "core/containers/list.h"

namespace Brask {

using namespace EffectLog;
using namespace HurtSteps;

namespace {

// Deals formula damage to creatures that each effect picks for itself from the living enemies of a
// creature. EnemiesAround narrows that list to a circle, whose centre may be someone other than
// the creature whose enemies are wanted. SpellEffectCNZD and SpellEffectAreaDmg run Calculate and
// ApplyDamage for one victim after another, and use the record between or after the two calls.
// SpellEffectSpecialDmgYRDMNK stops after Calculate and leaves the record on a mark buff. In all
// three the victim list is complete before the first hit.
HeroList EnemiesAround(BattleHero& hero, const BattleHero& centre, int32_t radius) {
  HeroList enemies = BattleHeroSvc::GetAliveEnemy(*hero.Battle, hero);
  TargetSelectSvc::SelectCircle(BattleHeroExt::GetPosition(centre), radius, enemies);
  return enemies;
}

}  // namespace

// A summon blows up: its creator damages the enemies around it, and it dies.
class SpellEffectCNZD : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    BattleHero& bomb = context.caster;
    const NewSpellEffectDesc& desc = context.desc;
    // Without a spell object or a creator nothing happens at all: no blast, and no death of the
    // summon here.
    if (!context.castParam.spellObj || !bomb.creator) return;
    const auto buff = context.castParam.Buff();
    // A missing buff or a negative value counts as 0.
    const int64_t eventValue = buff ? std::max<int64_t>(buff->createEventParam, 0) : 0;
    TracePair("SpellEffectCNZD.DoEffectInner caster {0}-{1} target {2}-{3} event {4}", bomb, target, eventValue);

    // The creator becomes the caster, so the choice of enemies and the damage go by the creator,
    // while the circle stays centred on the bomb.
    const EffectContext blast = CastBy(*bomb.creator, context);
    HeroList victims = EnemiesAround(blast.caster, bomb, /*radius=*/desc.param5);
    Remove(victims, &bomb);
    for (const Ptr<BattleHero> victim : victims) {
      const auto hurt = Calculate(blast, *victim, RowDamage(desc, desc.param3));
      // Added after the formula, so it does not pass through the rate: 300 per mille of an event
      // value of 2000 adds 600.
      hurt->damage += desc.param4 * eventValue / PerMille;
      ApplyDamage(blast, *victim, *hurt);
    }
    // Comes after the blast, which takes its creator and its centre from the bomb. The bomb fills
    // both creature arguments, so the creator is not named here.
    BattleHeroSvc::OnHeroDie(context.battle, bomb, bomb, &context.castParam, context.hitIdx, /*skipKillEnergy=*/true);
  }
};
BRASK_EFFECT(SpellEffectCNZD);

// Three hits on enemies around the caster. Each is computed now and stored in a mark, which deals it later.
class SpellEffectSpecialDmgYRDMNK : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    BattleHero& caster = context.caster;
    const HeroList victims = Victims(caster, context.desc);
    if (victims.empty()) return;
    TracePair("SpellEffectSpecialDmgYRDMNK.DoEffectInner caster {0}-{1} target {2}-{3} victims {4}", caster, target,
              Count(victims));

    // Sums what critical hits have added to the caster's damage rate, so that it can be taken off
    // again: two of them at 100 each leave 200 to subtract.
    int64_t critBonus = 0;
    for (int32_t hit = 0; hit < HitCount; ++hit) {
      // With fewer than three victims the last one takes the remaining hits: two victims are
      // struck in the order 0, 1, 1. Each hit has its own mark id, from 18600300 to 18600302.
      if (Mark(context, *victims[std::min(hit, Count(victims) - 1)], FirstMarkBuffId + hit, critBonus)) continue;
      // A mark that fails ends the whole series. The earlier marks stay; only the raised rate is
      // undone.
      if (critBonus != 0) AddDamageRate(caster, -critBonus);
      return;
    }
    if (critBonus > 0) AddDamageRate(caster, -critBonus);
  }

 private:
  static constexpr int32_t HitCount = 3;
  static constexpr int32_t FirstMarkBuffId = 18600300;

  // One that collects critical hits takes all three.
  static HeroList Victims(BattleHero& caster, const NewSpellEffectDesc& desc) {
    constexpr int32_t kAroundCaster = 1;
    if (desc.param4 != kAroundCaster) return {};
    HeroList enemies = EnemiesAround(caster, caster, /*radius=*/desc.param7);
    for (const Ptr<BattleHero> enemy : enemies) {
      if (SpellBuffSvc::CheckHaveBuffType2(enemy->buffList, BuffType2::CriticalHits)) return {enemy};
    }
    if (Count(enemies) > HitCount) enemies.resize(HitCount);
    return enemies;
  }

  static void AddDamageRate(BattleHero& caster, int64_t change) {
    BattleHeroExt::AddProp(caster, CSPropIDType::TotalDmgRate, change);
  }

  // False when the victim does not get the mark. A critical hit raises the later ones, and `critBonus` with them.
  static bool Mark(const EffectContext& context, BattleHero& victim, int32_t markBuffId, int64_t& critBonus) {
    BattleHero& caster = context.caster;
    const NewSpellEffectDesc& desc = context.desc;
    const bool exhausted = desc.param5 == 1 && BattleHeroExt::GetProp(victim, CSPropIDType::Energy) < desc.param8;
    const int64_t exhaustedBonus = desc.param9;
    // Lent for this one calculation. It has to be subtracted again below whether or not the mark
    // is created, or it would stay on the caster.
    if (exhausted) AddDamageRate(caster, exhaustedBonus);

    const auto hurt = Calculate(context, victim, RowDamage(desc, desc.param3));
    const auto mark =
        SpellBuffCreator::CreateBuff(context.battle, caster, victim, markBuffId, /*buffLevel=*/1,
                                     /*addLayer=*/1, BattleBuff::Endless, &context.castParam, /*hitIdx=*/1);
    if (mark) {
      mark->YRDMNKHurtData = hurt;
      // The raise comes after this hit is calculated, so it helps only the later ones: with 100
      // per critical hit, two in a row put the third hit at 200 more.
      if (desc.param6 == 1 && hurt->isCrit == 1) {
        AddDamageRate(caster, desc.param10);
        critBonus += desc.param10;
      }
    } else {
      ErrorPair("SpellEffectSpecialDmgYRDMNK.DoEffectInner caster {0}-{1} target {2}-{3} add buff {4} failed", caster,
                victim, markBuffId);
    }

    if (exhausted) AddDamageRate(caster, -exhaustedBonus);
    return static_cast<bool>(mark);
  }
};
BRASK_EFFECT(SpellEffectSpecialDmgYRDMNK);

// Damage to the enemies in a circle around the target or a rectangle toward it; for any other shape, to all of them.
class SpellEffectAreaDmg : public SpellEffectBase {
 public:
  // The target places the area and is not hit for its own sake: the circle leaves it out, while
  // the other shapes hit it if it is among the selected enemies.
  void DoEffect(const EffectContext& context, BattleHero& target) const override {
    BattleHero& caster = context.caster;
    const NewSpellEffectDesc& desc = context.desc;
    const int32_t buffId = desc.param8;
    const int32_t stealRate = desc.param10;
    const HeroList victims = Victims(context, target);
    TracePair("SpellEffectAreaDmg.DoEffect caster {0}-{1} target {2}-{3} victims {4}", caster, target, Count(victims));

    for (const Ptr<BattleHero> victim : victims) {
      const auto hurt = Calculate(context, *victim, RowDamage(desc, desc.param3, /*canCrit=*/desc.param9 == 0));
      ApplyDamage(context, *victim, *hurt);
      if (buffId > 0) {
        SpellBuffCreator::CreateBuff(context.battle, caster, *victim, buffId, /*buffLevel=*/1, /*addLayer=*/1,
                                     /*duration=*/0, &context.castParam, context.hitIdx);
      }
      // Runs once for each victim: at 200 per mille, a hit of 1500 returns 300 to the caster.
      if (stealRate > 0) {
        BattleHeroSvc::SendDamageDeal(context.battle, caster, caster, context.castParam,
                                      stealRate * hurt->damage / PerMille, context.hitIdx, /*healShow=*/1);
      }
    }
  }

 private:
  enum class AreaShape : int32_t { Rectangle = 1, Circle = 2 };
  enum class RectangleMode : int32_t { Fixed = 1, AlternatingHalves = 2 };

  static HeroList Victims(const EffectContext& context, BattleHero& target) {
    BattleHero& caster = context.caster;
    const NewSpellEffectDesc& desc = context.desc;
    const AreaShape shape{desc.param4};
    const int32_t size = desc.param5;
    if (shape == AreaShape::Circle) {
      HeroList enemies = EnemiesAround(caster, target, size);
      Remove(enemies, &target);
      return enemies;
    }

    HeroList enemies = BattleHeroSvc::GetAliveEnemy(context.battle, caster);
    if (shape != AreaShape::Rectangle) return enemies;
    const RectangleMode mode{desc.param7};
    if (mode == RectangleMode::Fixed) {
      // A size of 0 makes the rectangle as long as the distance from the caster to the target.
      KeepInRectangle(context, caster, target, size != 0 ? size : EffectGeometry::Apart(caster, target), enemies);
    } else if (mode == RectangleMode::AlternatingHalves) {
      // A mode that is neither of the two leaves the list unfiltered, so all living enemies are
      // hit.
      KeepInNextHalf(context, target, enemies);
    }
    return enemies;
  }

  // `arg1` says whose half of the line is next: 0 the caster's, 1 the target's.
  static void KeepInNextHalf(const EffectContext& context, BattleHero& target, HeroList& enemies) {
    // Belongs to the spell object, by the effect's number and type, so the turn carries over to
    // the next run with that object. The cast must have a spell object.
    const auto args = BattleSpellSvc::CreateEffectArgsIfNull(context.battle, *context.castParam.spellObj,
                                                             context.desc.effectNo, context.desc.effectType);
    // Both turns use half the distance, measured from opposite ends: at 9000 apart, each covers
    // 4500.
    const int32_t length = EffectGeometry::Apart(context.caster, target) / 2;
    if (args->arg1 == 0) {
      KeepInRectangle(context, context.caster, target, length, enemies);
      args->arg1 = 1;
    } else if (args->arg1 == 1) {
      KeepInRectangle(context, target, context.caster, length, enemies);
      args->arg1 = 0;
    }
  }

  static void KeepInRectangle(const EffectContext& context, BattleHero& from, const BattleHero& toward, int32_t length,
                              HeroList& enemies) {
    TargetSelectSvc::SelectRect(context.battle, from, context.castParam.spellObj.get(),
                                GameUtils::FixedToIntFloat(EffectGeometry::Pos(toward)), /*width=*/context.desc.param6,
                                length, enemies, EffectAreaType::Rect);
  }
};
BRASK_EFFECT(SpellEffectAreaDmg);

}  // namespace Brask
