// Effects that fire several straight bullets at once: over a sector, in a fan, in a line and in lanes.
#include <algorithm>
#include <numeric>
#include <vector>

#include "battle/ai/move/walking.h"
#include "battle/damage/bullet/bullet_fan.h"
#include "battle/damage/effect/bullet/bullet_steps.h"
#include "battle/damage/effect/bullet/create_bullet.h"
#include "battle/damage/effect/effect_geometry.h"
#include "battle/damage/effect/effect_log.h"
#include "battle/damage/state/bullet.h"
#include "battle/host/setup/line_pos_svc.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/spell_effect_desc.h"
#include "core/base/arith.h"
#include "core/containers/list.h"

namespace Brask {

using namespace BulletSteps;
using namespace EffectGeometry;
using namespace EffectLog;

namespace {

// The directions of `BattleLinePosSvc::OffsetZByPointToCenter`.
enum class Shift : int32_t { TowardEnemy = 1, AwayFromEnemy = 2, LessX = 3, MoreX = 4 };

// `pos` is taken by value and moved in place, so the caller's vector stays as it was. The enum
// goes through as a plain number, so its values must stay in step with the directions of that
// function.
Fixed64Vector3 Shifted(Fixed64Vector3 pos, int32_t side, Shift direction, Fixed64 distance) {
  BattleLinePosSvc::OffsetZByPointToCenter(side, distance, pos, ToInt(direction));
  return pos;
}

// Unlike `Advance`, it scales first and divides afterwards, which rounds differently.
Fixed64Vector3 AdvanceScaled(const Fixed64Vector3& from, const Fixed64Vector3& direction, int32_t distance) {
  // Distances are in thousandths of a unit: 2500 multiplies the direction by 2500 and then divides
  // by 1000.
  return from + direction * distance / 1000;
}

}  // namespace

// Bullets to free points drawn from a sector in front of the caster.
class SpellEffectSectorRandomCreateBullet : public SpellEffectCreateBullet {
 public:
  // Only the caster's position and facing matter; the target hero is ignored. Candidates are
  // collected, some are drawn, and each drawn point gets one bullet from the caster's live
  // position.
  void DoEffect(const EffectContext& context, BattleHero&) const override {
    BattleHero& caster = context.caster;
    const int32_t count = context.desc.param1;
    const int32_t speed = context.desc.param2;
    const int32_t hitIndex = context.desc.param3;
    if (count < 1) return ErrorOne("SpellEffectSectorRandomCreateBullet.DoEffect caster {0}-{1} count error", caster);

    // The draws happen before the spell is looked up. Moving that check above them would change
    // how many random numbers a cast without a spell takes, and so every later draw in the battle.
    const Points chosen = Choose(context.battle.Random, FreePoints(caster, context.desc), count);
    // Too few free points is logged but does not stop the volley: the points that were found still
    // get their bullets.
    if (Count(chosen) < count) {
      ErrorOne("SpellEffectSectorRandomCreateBullet.DoEffect caster {0}-{1} count:{2}-{3} less", caster, Count(chosen),
               count);
    }

    const auto spell =
        RequireSpell(context, "SpellEffectSectorRandomCreateBullet.DoEffect caster {0}-{1} need BattleSpell");
    if (!spell) return;
    // `CreateBulletToPos` leaves the spell's bullet fields as they are, so type and speed have to
    // be written here first.
    spell->bulletType = SpellBulletType::SingleToTarget;
    spell->bulletSpeed = speed;
    for (const Vector3IntFloat& point : chosen) {
      CreateBulletToPos(context.battle, caster, spell->bulletType, speed, LivePos(caster), point.x, point.z,
                        context.castParam, hitIndex);
    }
  }

 private:
  using Points = std::vector<Vector3IntFloat>;

  // Candidates run from one edge of the sector to the other, near to far in each direction. A half
  // angle of 60 and a reach of 3000 give 5 directions and 6 distances, at most 30 points. A reach
  // below 500 gives none. `Choose` draws by index, so the order of these loops affects the result.
  static Points FreePoints(const BattleHero& caster, const NewSpellEffectDesc& desc) {
    constexpr int32_t kAngleStep = 30;
    constexpr Fixed64 kDistanceStep = Fixed64::FromThousandths(500);
    const int32_t checkRadius = desc.param4;
    const int32_t halfAngle = desc.param5;
    const Fixed64 reach = Fixed64::FromThousandths(desc.param6);

    Points points;
    for (int32_t angle = -halfAngle; angle <= halfAngle; angle += kAngleStep) {
      const Fixed64Vector3 direction = Turned(Forward(caster), angle);
      for (Fixed64 distance = kDistanceStep; distance <= reach; distance += kDistanceStep) {
        const Fixed64Vector3 point = Pos(caster) + distance * direction;
        // Keeps only points where something of `checkRadius` can stand at the moment of the cast.
        if (AIHeroMoveSvc::PosValidCanStand(*caster.Battle, checkRadius, point)) {
          points.push_back(GameUtils::FixedToIntFloat(point));
        }
      }
    }
    return points;
  }

  // The last candidate is never drawn; recorded battles depend on it.
  static Points Choose(SRandom& random, Points candidates, int32_t count) {
    // When there are no more candidates than wanted, all are returned in their order and no random
    // number is taken. Past this line there is at least one more candidate than `count`, so the
    // argument of `Next` below never falls under 1.
    if (count >= Count(candidates)) return candidates;
    Points chosen;
    while (Count(chosen) < count) {
      const int32_t index = random.Next(Count(candidates) - 1);
      chosen.push_back(candidates[index]);
      RemoveAt(candidates, index);
    }
    return chosen;
  }
};
BRASK_EFFECT(SpellEffectSectorRandomCreateBullet);

// A fan around the line to the target, from one starting point.
class SpellEffectMultiBullet : public SpellEffectOnTarget {
 public:
  // The fan is built by turning one far aim point about the common start. The bullets are aimed at
  // positions, so `target` gives only the direction of the middle line.
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    constexpr int32_t kFlightDistance = 20000;
    const BattleHero& caster = context.caster;
    const NewSpellEffectDesc& desc = context.desc;
    const int32_t count = desc.param3;
    const int32_t createDistance = desc.param4;
    const int32_t angleStep = desc.param5;
    TracePair("SpellEffectMultiBullet.DoEffectInner caster {0}-{1} target {2}-{3} hitIdx {4}", caster, target,
              context.hitIdx);
    const auto spell = RequireSpell(context, "SpellEffectMultiBullet.DoEffectInner caster {0}-{1} need BattleSpell");
    if (!spell) return;
    // The spell's own angle is passed back in, so that field keeps its value while the other three
    // change.
    SetBulletFields(*spell, desc.param1, desc.param2, createDistance, spell->bulletCreateAngle);

    const Fixed64Vector3 direction = Direction(caster, target);
    const Fixed64Vector3 start = AdvanceScaled(Pos(caster), direction, createDistance);
    BATTLE_TRACE(context.battle,
                 "SpellEffectMultiBullet.DoEffectInner casterPos {0} create dir {1} dist {2} create pos {3}",
                 Pos(caster), direction, createDistance, start);

    // The aim points lie 20 units from the start, not from the caster.
    const Fixed64Vector3 ahead = AdvanceScaled(start, direction, kFlightDistance);
    // The first bullet is turned by half of the whole fan. Five bullets 10 degrees apart stand at
    // 20, 10, 0, -10 and -20. The halving is in integers, so four bullets 15 apart start at 22 and
    // end at -23.
    const Fixed64Vector3 first = GameUtils::RotateAboutPoint2DDegrees(ahead, start, angleStep * (count - 1) / 2);
    for (int32_t i = 0; i < count; ++i) {
      // Each aim is turned from the first one and not from its neighbour, so rounding does not add
      // up across the fan.
      const Fixed64Vector3 aim = i == 0 ? first : GameUtils::RotateAboutPoint2DDegrees(first, start, -angleStep * i);
      Fire(context, *spell, start, PositionTarget(aim), /*hitIndex=*/desc.param6);
    }
  }
};
BRASK_EFFECT(SpellEffectMultiBullet);

// A fan of as many bullets as a buff has recorded on the caster.
class SpellEffectCreateBulletByRecord : public SpellEffectBase {
 public:
  void DoEffect(const EffectContext& context, BattleHero& target) const override {
    DoEffect(context, target.posX, target.posZ);
  }

  // Type, speed and creation distance are used as the spell has them, since nothing here writes
  // them. A spell without a bullet type is logged as an error, whereas a record of 0 or a `param3`
  // other than 1 ends the effect quietly.
  void DoEffect(const EffectContext& context, int32_t posX, int32_t posZ) const override {
    const BattleHero& caster = context.caster;
    const NewSpellEffectDesc& desc = context.desc;
    const auto spell = context.castParam.Spell();
    if (!spell || spell->bulletType == SpellBulletType::None) {
      return ErrorOne("SpellEffectCreateBulletByRecord.DoEffect caster {0}-{1} need BattleSpell {2}", caster,
                      context.castParam.SpellId());
    }
    const int32_t count = caster.spellCastingInst.bulletNum;
    const bool enabled = desc.param3 == 1;
    if (count < 1 || !enabled) return;

    // `BulletFan` gives each bullet its facing from the count, the aimed position and the total
    // angle.
    const BulletFan fan(count, posX, posZ, /*totalAngle=*/desc.param4, caster);
    for (int32_t i = 0; i < count; ++i) {
      const Fixed64Vector3 direction = GameUtils::FacingToVec3(fan.Facing(i));
      // Start and aim lie on one ray from the caster, and both distances are measured from the
      // caster: `bulletCreateDis` for the start and `param2` for the aim.
      Fire(context, *spell, AdvanceScaled(Pos(caster), direction, spell->bulletCreateDis),
           PositionTarget(AdvanceScaled(Pos(caster), direction, desc.param2)), /*hitIndex=*/desc.param1);
    }
  }
};
BRASK_EFFECT(SpellEffectCreateBulletByRecord);

// A line of bullets abreast, which appear in the next frame and end at the edge of the map.
class SpellEffectCreateBulletDiy : public SpellEffectOnTarget {
 public:
  // `CalcRootPos` gives the middle of the line and the flight direction, and the bullets are then
  // placed from one end to the other. Type and speed go into the creation parameters, so the
  // spell's own fields are not touched.
  void DoEffectInner(const EffectContext& context, BattleHero&) const override {
    constexpr int32_t kLineLayout = 0;
    BattleHero& caster = context.caster;
    const NewSpellEffectDesc& desc = context.desc;
    const int32_t count = desc.param6;
    const int32_t spacing = desc.param9;
    // The span counts the gaps, not the bullets: 5 bullets 2000 apart cover 8000. One bullet gives
    // a span of 0, and nothing is fired.
    const int32_t span = spacing * (count - 1);
    const auto spell = context.castParam.Spell();
    if (span < 1 || desc.param5 != kLineLayout || !spell) return;

    const Root root = CalcRootPos(caster, desc);
    // Adding 270 points to one side and adding 450 to the opposite one. With a span of 8000 the
    // line starts 4000 out on the first side, and steps of 2000 bring it through the middle to
    // 4000 on the other.
    const Fixed64Vector3 first = Advance(root.pos, Unit((root.facing + 270) % 360), span / 2);
    const Fixed64Vector3 step = Unit((root.facing + 450) % 360) * Fixed64::FromThousandths(spacing);
    // The first bullet is made even where a negative count and spacing give a span.
    for (int32_t i = 0; i < std::max(count, 1); ++i) {
      const Fixed64Vector3 start = first + step * i;
      // Each target lies straight ahead of its own start, so the paths stay parallel.
      const auto target = PositionTarget(Advance(start, Unit(root.facing), desc.param3));
      target->targetType = EffectTargetType::Position;
      const BulletCreateParam bullet{.bulletType = SpellBulletType{desc.param10},
                                     .bulletSpeed = desc.param7,
                                     .createPos = Vec3Ref(start),
                                     .attackTarget = target,
                                     .spell = spell,
                                     .castParam = Share(context.castParam),
                                     .hitIndex = desc.param8,
                                     .notOutSideOfMap = true};
      // No creation time is set here, unlike in the meteor rain below, which draws one for each
      // bullet.
      BattleSpellBulletControl::CreateDelayBullet(caster, bullet, &caster);
    }
  }

 private:
  // `param1` is cast straight to these values, so 0, 1 and 2 must keep their meaning. Any other
  // number ends up in the default case and acts like 0.
  enum class RootMode : int32_t { AtCaster, BehindCaster, OnMiddleLine };

  // The middle of the line, and the way in which it flies.
  struct Root {
    Fixed64Vector3 pos;
    int32_t facing = 0;
  };

  // Normalized so that a distance multiplied by it comes out at its true length.
  static Fixed64Vector3 Unit(int32_t facing) { return GameUtils::FacingToVec3(facing).Normalized(); }

  static Root CalcRootPos(const BattleHero& caster, const NewSpellEffectDesc& desc) {
    const int32_t offset = desc.param2;
    switch (RootMode{desc.param1}) {
      case RootMode::BehindCaster:
        // Only the position moves back by `param2`; the bullets still fly the way the caster
        // faces.
        return {Advance(Pos(caster), Unit((caster.facing + 180) % 360), offset), caster.facing};
      case RootMode::OnMiddleLine: {
        const BattleObj& battle = *caster.Battle;
        const LinePos centre = BattleLinePosSvc::OffsetLinePosByCenterPos(
            BattleLinePosSvc::GetMainlandLinePosCfg(battle).GetSideCenterPosClone(), battle.mainlandLineposDescId);
        // Takes x from the centre of the line and the rest from the caster, then moves back from
        // the enemy by `param2`. The bullets fly along the facing the caster started with, not the
        // present one.
        Fixed64Vector3 pos = Pos(caster);
        pos.x = centre.IntFloatToFixedPos().x;
        return {Shifted(pos, caster.fightSide, Shift::AwayFromEnemy, Fixed64::FromThousandths(offset)),
                caster.initFacing};
      }
      default: return {Pos(caster), caster.facing};
    }
  }
};
BRASK_EFFECT(SpellEffectCreateBulletDiy);

// The meteor rain: delayed bullets in drawn lanes of the enemy's side, wherever the row is aimed.
class SpellEffectSpellEffectOnTarget : public SpellEffectBase {
 public:
  void DoEffect(const EffectContext& context, BattleHero& target) const override {
    DoEffect(context, target.posX, target.posZ);
  }

  // The aimed position is ignored, as the lanes come from the enemy's side and the row's values.
  // All lanes are drawn first, then one delay per bullet in the order of the lanes; that order
  // decides which random number goes where.
  void DoEffect(const EffectContext& context, int32_t, int32_t) const override {
    BattleObj& battle = context.battle;
    BattleHero& caster = context.caster;
    const NewSpellEffectDesc& desc = context.desc;
    if (!CheckRow(battle, desc)) return;
    // A copy of `param5`, because the next call may raise it. `CheckRow` has seen only the
    // configured number, so the raised one can pass 20 or the number of lanes; `LineRandom` then
    // stops at one bullet per lane.
    int32_t count = desc.param5;
    const Ptr<BattleHero> changedCaster = ChangeHitCountByProp(caster, desc, count);

    const auto spell = desc.param10 == 1 ? context.castParam.Spell() : context.castParam.SrcSpell();
    if (!spell) {
      BattleLogExtension::Error(battle,
                                "SpellEffectSpellEffectOnTarget.DoEffect:【ERROR】：this bullet spell is Not found "
                                "caster:{0}-{1},param10:{2}",
                                caster.DescId, caster.objId, desc.param10);
      return;
    }

    const int32_t side = caster.initSide == BattleSide::SideA ? BattleSide::SideB : BattleSide::SideA;
    const Fixed64Vector3 edge = EdgeOfLanes(battle, side, desc);
    // `CheckRow` has made sure that the divisor is at least 1. The division drops the remainder: a
    // width of 10000 in 3 lanes gives 3333, and the last lane lies 9999 from the edge.
    const int32_t laneWidth = desc.param2 / desc.param3;
    for (const int32_t lane : LineRandom(battle.Random, desc.param3, count)) {
      // Lane numbers start at 1, so no bullet starts on the edge itself. A width of 12000 in 6
      // lanes puts them 2000 to 12000 away from it.
      const Fixed64Vector3 start = Shifted(edge, side, Shift::LessX, Fixed64::FromThousandths(laneWidth * lane));
      const auto target =
          PositionTarget(Shifted(start, side, Shift::AwayFromEnemy, Fixed64::FromThousandths(desc.param4)));
      target->targetType = EffectTargetType{desc.targetType};
      // Each bullet waits from 0 up to just under `param6` milliseconds, which spreads out the
      // rain.
      const int32_t delayMs = battle.Random.Next(desc.param6);
      const BulletCreateParam bullet{.createTimeMs = delayMs,
                                     .bulletType = spell->bulletType,
                                     .bulletSpeed = spell->bulletSpeed,
                                     .createPos = Vec3Ref(start),
                                     .attackTarget = target,
                                     .spell = spell,
                                     .castParam = Share(context.castParam),
                                     .hitIndex = desc.param7};
      // `changedCaster` is null unless a shadow's creator stands in for it; the caster is passed
      // in either case.
      BattleSpellBulletControl::CreateDelayBullet(caster, bullet, changedCaster);
    }
  }

 private:
  // Checks the configured values before anything is drawn. There must be at least as many lanes as
  // bullets, since each bullet takes a lane of its own: 8 lanes for 10 bullets fails with the
  // second message.
  static bool CheckRow(const BattleObj& battle, const NewSpellEffectDesc& desc) {
    constexpr int32_t kMostBullets = 20;
    const int32_t lanes = desc.param3;
    const int32_t fallLength = desc.param4;
    const int32_t count = desc.param5;
    if (lanes < 1 || fallLength < 1 || count < 1 || count > kMostBullets) {
      BattleLogExtension::Error(battle, "SpellEffectSpellEffectOnTarget.DoEffect: 【Error】 please check 1 config");
      return false;
    }
    if (lanes >= count) return true;
    BattleLogExtension::Error(
        battle, "SpellEffectSpellEffectOnTarget.DoEffect: 【Error】 please check 2 config param3 {0};param5 {1}", lanes,
        count);
    return false;
  }

  // Adds a bullet for each `param9` of the property `param8`. A shadow's creator then takes its place, and is returned.
  static Ptr<BattleHero> ChangeHitCountByProp(const BattleHero& caster, const NewSpellEffectDesc& desc,
                                              int32_t& count) {
    // Without a property or a divisor there is no bonus, and no creator is returned even for a
    // shadow.
    if (desc.param8 < 1 || desc.param9 < 1) return nullptr;
    const bool isShadow = caster.heroType == HeroType::Summon && caster.specialType == HeroSpecialType::Shadow;
    const Ptr<BattleHero> creator = isShadow ? caster.creator : nullptr;
    // A shadow that has no creator falls back to its own property.
    const int64_t value = BattleHeroExt::GetProp(creator ? *creator : caster, CSPropIDType{desc.param8});
    // Only whole multiples count: a value of 2500 with `param9` at 1000 adds 2 bullets. A negative
    // value leaves the count alone rather than lowering it.
    if (value >= 0) count += static_cast<int32_t>(value / desc.param9);
    return creator;
  }

  // Lanes are counted from here toward -x.
  static Fixed64Vector3 EdgeOfLanes(const BattleObj& battle, int32_t side, const NewSpellEffectDesc& desc) {
    // Starts at the centre of the given side, goes `param1` toward that side's enemy and then half
    // the width toward +x. A width of 12000 puts the edge 6000 from the middle.
    const Fixed64Vector3 rear = BattleLinePosSvc::GetCenterBySide(battle, side).IntFloatToFixedPos();
    const Fixed64Vector3 middle = Shifted(rear, side, Shift::TowardEnemy, Fixed64::FromThousandths(desc.param1));
    return Shifted(middle, side, Shift::MoreX, Fixed64::FromThousandths(desc.param2) / 2);
  }

  // Up to `num` distinct numbers from 1 to `max`.
  static std::vector<int32_t> LineRandom(SRandom& random, int32_t max, int32_t num) {
    // `max` becomes the size of the pool and must not be negative. The result keeps the order of
    // the draws and is not sorted.
    std::vector<int32_t> pool(max);
    std::iota(pool.begin(), pool.end(), 1);
    std::vector<int32_t> drawn;
    while (!pool.empty() && Count(drawn) < num) {
      const int32_t index = random.Next(Count(pool));
      drawn.push_back(pool[index]);
      // The last number fills the gap, so nothing has to move up and no number comes twice.
      // Drawing index 1 from 1 2 3 4 5 yields 2 and leaves 1 5 3 4.
      pool[index] = pool.back();
      pool.pop_back();
    }
    return drawn;
  }
};
BRASK_EFFECT(SpellEffectSpellEffectOnTarget);

}  // namespace Brask
