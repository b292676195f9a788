// Bullets that fly on a curve, and bullets that bounce on to the next creature.
#include <vector>

#include "battle/buff/rules/buff_queries.h"
#include "battle/buff/rules/buff_removal.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/damage/bullet/bullet_curve.h"
#include "battle/damage/effect/bullet/bullet_steps.h"
#include "battle/damage/effect/effect_geometry.h"
#include "battle/damage/effect/effect_log.h"
#include "battle/damage/state/bullet.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"
#include "battle/spell/target/area_select.h"
#include "battle/spell/target/target_filter.h"
#include "battle/spell/target/target_list.h"
#include "config/battle/spell_effect_desc.h"

namespace Brask {

using namespace BulletSteps;
using namespace EffectGeometry;
using namespace EffectLog;

namespace {

// `v` turned about the unit axis `n`.
Fixed64Vector3 RotationForAxis(const Fixed64Vector3& v, const Fixed64Vector3& n, int32_t angle) {
  // Rodrigues' rotation formula: the part of `v` along `n` is kept and the rest is turned. `n`
  // must have length 1, or the middle term would grow with the square of its length. The integer
  // cosine and sine are read as thousandths.
  const Fixed64 cos = Fixed64::FromThousandths(ILMath::Cos(angle));
  const Fixed64 sin = Fixed64::FromThousandths(ILMath::Sin(angle));
  return v * cos + (Fixed64Vector3::Dot(v, n) * n) * (1 - cos) + Fixed64Vector3::Cross(n, v) * sin;
}

// It swings out to the right of the line and back, turned about the line by `angleOffset`. It takes one draw.
Shared<BulletBezierCurve> CreateBezierCurve(BattleObj& battle, const Fixed64Vector3& sPos, const Fixed64Vector3& ePos,
                                            int32_t angleOffset) {
  constexpr int32_t kLargestSize = 5000;
  const Fixed64Vector3 way = ePos - sPos;
  const Fixed64Vector3 axis = way.Normalized();
  // The bend scales with this size, so it grows with the distance up to 5 units and no further: a
  // shot over 3 units has size 3000, one over 12 units has 5000.
  const int32_t size = std::min(way.Magnitude().AsThousandths(), kLargestSize);

  // 450 is a quarter turn plus a full one, which keeps the sum positive for small negative
  // facings: -30 gives 60, and 350 gives 80.
  const Fixed64Vector3 right = GameUtils::FacingToVec3((FacingOf(way) + 450) % 360) * size;
  // The first control point lies beside the line and a third of `size` behind the start. At size
  // 5000 the factors are 2.5 sideways and about 1.67 back.
  const Fixed64Vector3 control1 = RotationForAxis(right / 2000, axis, angleOffset) + sPos - axis * size / 3000;
  // The draw stays below its argument, so size 5000 gives 1666 to 3331. After the step back above,
  // the second control point lies between level with the start and about 1.67 units ahead of it.
  const int32_t advance = size / 3 + battle.Random.Next(size / 3);

  // The curve holds the start and both control points but not the end, which has to be passed in
  // when a point on it is worked out, as `FireCurved` does.
  const auto curve = MakeShared<BulletBezierCurve>(Vec3Ref(sPos), control1, control1 + axis * advance / 1000);
  curve->rate = 45;
  curve->addRateBeginProgress = 200;
  curve->addRate = 4;
  curve->maxRate = 90;
  return curve;
}

// Only x and z of the muzzle survive. The height is replaced by 2.5 units, not raised by that
// much.
Fixed64Vector3 RaisedMuzzle(const BattleSpell& spell, const BattleHero& caster) {
  Fixed64Vector3 start = Muzzle(spell, Pos(caster), Forward(caster));
  start.y = Fixed64::FromThousandths(2500);
  return start;
}

// Odd bullets swing to the other side.
constexpr int32_t Mirrored(int32_t angleOffset, int32_t number) {
  // Taking the offset from 180 flips the sign of its cosine and keeps its sine, so the swing
  // changes sides but not height: 30 stays 30 for number 0 and becomes 150 for number 1.
  return number % 2 == 1 ? 180 - angleOffset : angleOffset;
}

// The type is forced to the curved one, while the speed comes from the spell. The aim point is
// read once, at the moment of firing, to lay out the curve. Each call takes one random draw,
// through `CreateBezierCurve`.
void FireCurved(const EffectContext& context, BattleSpell& spell, const Fixed64Vector3& start,
                const Shared<EffectTarget>& target, int32_t angleOffset, int32_t hitIndex) {
  constexpr int32_t kAimProgress = 33;
  const Fixed64Vector3 end = BattleSpellBulletControl::GetAimPos(*target);
  const auto curve = CreateBezierCurve(context.battle, start, end, angleOffset);
  // A curved bullet does not set off straight at its target, so it is faced from the start toward
  // the curve's point at progress 33.
  const Fixed64Vector3 facing = BulletCurve::GetPosByTwoControl(*curve, end, kAimProgress) - start;
  const auto bullet = BattleSpellBulletControl::CreateBullet(
      context.battle, context.caster, SpellBulletType::CurveToTaget, spell.bulletSpeed, curve->starPos, *target, spell,
      context.castParam, hitIndex, {.facingPos = facing});
  // The curve can only be attached once the bullet exists. Each bullet gets its own, so changing
  // one curve leaves the others alone.
  bullet->_bezierCurve = curve;
}

}  // namespace

// One bullet, from the caster's right and left in turn.
class SpellEffectAiMaCreateBullet : public SpellEffectBase {
 public:
  // The parity of `hitIdx` picks the side, so successive hits alternate. The log lines here carry
  // the name SpellEffectForwardCreateBullet, which is the one to search for.
  void DoEffect(const EffectContext& context, BattleHero& target) const override {
    BattleHero& caster = context.caster;
    const NewSpellEffectDesc& desc = context.desc;
    const int32_t hitIndex = desc.param3;
    const bool turns = desc.param6 == 1;
    TracePair("SpellEffectForwardCreateBullet.DoEffect caster {0}-{1} target {2}-{3} hitIdx {4}", caster, target,
              context.hitIdx);
    const auto spell =
        RequireSpell(context, "SpellEffectForwardCreateBullet.DoEffectInner caster {0}-{1} need BattleSpell");
    if (!spell) return;
    // The turn comes before `Forward(caster)` is read for the muzzle below.
    if (turns) caster.MapActor->SetAlignWithTarget(Pos(target));
    // These values are written to the spell itself, so they must be set before the type is tested
    // and the muzzle is worked out. With `param5` at 30, hit 0 gets -30 and hit 1 gets 30.
    SetBulletFields(*spell, desc.param1, desc.param2, desc.param4,
                    context.hitIdx % 2 != 0 ? desc.param5 : -desc.param5);

    if (spell->bulletType == SpellBulletType::CurveToTaget) {
      FireCurved(context, *spell, RaisedMuzzle(*spell, caster), HeroTarget(target),
                 Mirrored(desc.param7, context.hitIdx), hitIndex);
    } else {
      Fire(context, *spell, Muzzle(*spell, Pos(caster), Forward(caster)), HeroTarget(target), hitIndex);
    }
  }
};
BRASK_EFFECT(SpellEffectAiMaCreateBullet);

// Showers a circle with curved bullets: at the enemies in it, or else at drawn points.
class SpellEffectKXZYCurveBullet : public SpellEffectBase {
 public:
  // The bullet count is `param1` plus the layers of a buff that is used up here: 5 with 3 layers
  // gives 8 bullets. A single enemy in the circle is enough to send all of them at enemies, and
  // points are used only when there is none.
  void DoEffect(const EffectContext& context, int32_t posX, int32_t posZ) const override {
    BattleHero& caster = context.caster;
    const int32_t radius = context.desc.param4;
    TraceOne("SpellEffectKXZYCurveBullet.DoEffect caster {0}-{1} targetPos {2}-{3} hitIdx {4}", caster, posX, posZ,
             context.hitIdx);
    const int32_t count = context.desc.param1 + ConsumeBonusLayers(context);
    HeroList enemies = BattleHeroSvc::GetAliveEnemy(context.battle, caster);
    TargetSelectSvc::SelectCircle({posX, 0, posZ}, radius, enemies);

    const auto spell = RequireSpell(context, "SpellEffectKXZYCurveBullet.DoEffect caster {0}-{1} need BattleSpell");
    if (!spell) return;
    if (!enemies.empty()) return FireAtEnemies(context, *spell, enemies, count);
    FireAtPoints(context, *spell, GridInCircle(posX, posZ, radius), count);
    TraceOne("SpellEffectKXZYCurveBullet.DoEffect caster {0}-{1} targetPos {2}-{3} area no target", caster, posX, posZ);
  }

 private:
  using Points = std::vector<Vector3IntFloat>;

  static int32_t ConsumeBonusLayers(const EffectContext& context) {
    // A `param2` of 0 or less means that no buff adds bullets.
    const int32_t buffId = context.desc.param2;
    const auto buff = buffId > 0 ? SpellBuffSvc::GetBuff(context.caster, buffId) : nullptr;
    if (!buff) return 0;
    // Read before the removal below, which takes off all layers.
    const int32_t layers = buff->Layer;
    SpellBuffSvc::RemoveBuffObj(context.battle, context.caster, *buff, SpellBuffSvc::AllLayers,
                                BuffRemoveEvent::SpellRemove, context.castParam.SpellId(), /*spellStage=*/0);
    return layers;
  }

  // Bullets go round the list in turn, so 8 bullets at 3 enemies land as 3, 3 and 2. `enemies`
  // must not be empty, because its size is the divisor; `DoEffect` checks that first.
  static void FireAtEnemies(const EffectContext& context, BattleSpell& spell, const HeroList& enemies, int32_t count) {
    constexpr int32_t kSpread = 60;
    const Fixed64Vector3 start = RaisedMuzzle(spell, context.caster);
    for (int32_t i = 0; i < count; ++i) {
      // Six bullets get the offsets 0, 10, 20, 30, 40 and 50, and mirroring turns the odd ones
      // into 170, 150 and 130.
      FireCurved(context, spell, start, HeroTarget(*enemies[i % Count(enemies)]), Mirrored(kSpread * i / count, i),
                 /*hitIndex=*/context.desc.param3);
    }
  }

  // `points` is a copy that shrinks with each shot, so no grid point is used twice, and the volley
  // ends early when they run out. Each bullet draws its point first and its curve second; swapping
  // them would change the results for a given seed.
  static void FireAtPoints(const EffectContext& context, BattleSpell& spell, Points points, int32_t count) {
    constexpr int32_t kSpread = 90;
    const Fixed64Vector3 start = RaisedMuzzle(spell, context.caster);
    for (int32_t i = 0; i < count && !points.empty(); ++i) {
      const int32_t index = context.battle.Random.Next(Count(points));
      const auto target = PositionTarget(points[index].x, points[index].z);
      // The target is made before this, since `index` no longer names the same point afterwards.
      RemoveAt(points, index);
      FireCurved(context, spell, start, target, Mirrored(kSpread * i / count, i), /*hitIndex=*/context.desc.param5);
    }
  }

  // A map unit apart, over the square that fits into the circle.
  static Points GridInCircle(int32_t posX, int32_t posZ, int32_t radius) {
    // A radius of 5000 gives a half side of 3536, so each axis runs from -3536 to 3464 in 8 steps,
    // 64 points in all. Radius 0 leaves just the centre. The product fits an int32_t up to a
    // radius of 2147483.
    constexpr int32_t kRootOfTwo = 1414;
    const int32_t half = radius * 1000 / kRootOfTwo;
    Points points;
    for (int32_t x = -half; x <= half; x += 1000) {
      for (int32_t z = -half; z <= half; z += 1000) points.emplace_back(posX + x, 0, posZ + z);
    }
    return points;
  }
};
BRASK_EFFECT(SpellEffectKXZYCurveBullet);

// Run by the hit of a bullet: a new bullet flies on from the creature that was hit.
class SpellEffectBulletRebound : public SpellEffectOnTarget {
 public:
  // The chain lives on the bullets: each new one carries the count and the hit list of the one
  // before, and this method reads them from the bullet that has just hit. Every early return ends
  // the chain.
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const BattleHero& caster = context.caster;
    const int32_t mostRebounds = context.desc.param3;
    const int32_t searchRadius = context.desc.param6;
    TracePair("SpellEffectBulletRebound.DoEffectInner caster {0}-{1} target {2}-{3} hitIdx {4}", caster, target,
              context.hitIdx);
    const auto spell = RequireSpell(context, "SpellEffectBulletRebound.DoEffectInner caster {0}-{1} need BattleSpell");
    if (!spell) return;
    const auto last = context.castParam.bullet;
    if (!last || !last->_attackTarget || !last->_attackTarget->hero) {
      return TraceOne("SpellEffectBulletRebound.DoEffectInner caster {0}-{1} need last bullet target", caster);
    }

    // Without a search radius the bullet goes for `target` itself, and the list of creatures
    // already hit is not consulted.
    const Ptr<BattleHero> next = searchRadius > 0 ? ChangeTargetWithBullet(context, *last, target) : &target;
    if (!next) {
      BATTLE_TRACE(context.battle, "SpellEffectBulletRebound.DoEffectInner：Not Found None Hit Enemy");
      return;
    }
    // This can come up when the search falls back to `target` and that is the creature just
    // struck.
    if (next->objId == last->_attackTarget->hero->objId) {
      return TraceOne("SpellEffectBulletRebound.DoEffectInner caster {0}-{1} srcHero and target are the same", caster);
    }
    // A `param3` below 1 sets no limit. With 3, a bullet whose count has reached 3 does not bounce
    // again.
    if (mostRebounds >= 1 && last->_reboundNums >= mostRebounds) {
      return TraceOne("SpellEffectBulletRebound.DoEffectInner caster:{0}-{1} Rebound:{2}-{3} enough", caster,
                      last->_reboundNums, mostRebounds);
    }
    Rebound(context, *spell, *last, *next);
  }

 private:
  // The best enemy near the bullet, or else `target`. None when the chain has been there already.
  static Ptr<BattleHero> ChangeTargetWithBullet(const EffectContext& context, BattleBulletObj& last,
                                                BattleHero& target) {
    const NewSpellEffectDesc& desc = context.desc;
    // The centre is cut to whole map units; recorded battles depend on it.
    const Vector3IntFloat centre(last._pos->x.AsInt() * 1000, 0, last._pos->z.AsInt() * 1000);
    HeroList enemies = BattleHeroSvc::GetAliveEnemy(context.battle, context.caster);
    KeepIf(enemies, [](const BattleHero& hero) { return !HeroStateSvc::IsInState(hero, HeroStateID::NoSelected); });
    TargetSelectSvc::SelectCircle(centre, /*radius=*/desc.param6, enemies);

    // Set before the filter runs, because the filter receives this same cast parameter. It stays
    // set afterwards.
    context.castParam.selectTarget = last._attackTarget->hero;
    TargetFilterSvc::FilterTarget(context.battle, context.caster, last._spell, TargetFliterType{desc.param7},
                                  desc.param8, enemies, &context.castParam);
    // Only the first creature in the filtered order counts. If it has been hit before, the chain
    // stops, even when others further down the list have not.
    const Ptr<BattleHero> best = enemies.empty() ? &target : enemies[0];
    if (!last._hadHitObjList.contains(best->objId)) return best;
    // Marks the bounces of this bullet as used up, so with a limit set, another run for the same
    // bullet stops at the count check.
    last._reboundNums = desc.param3;
    return nullptr;
  }

  static void Rebound(const EffectContext& context, BattleSpell& spell, const BattleBulletObj& last, BattleHero& next) {
    const NewSpellEffectDesc& desc = context.desc;
    BattleHero& struck = *last._attackTarget->hero;
    // Distance and angle are zero because the new bullet starts at the struck creature, not at a
    // muzzle.
    SetBulletFields(spell, desc.param1, desc.param2, /*createDis=*/0, /*createAngle=*/0);
    // The notify id appends a 1 to the spell's id: 1203 becomes 12031.
    const auto bullet = Fire(context, spell, Pos(struck), HeroTarget(next), /*hitIndex=*/desc.param4,
                             {.notifyId = spell.DescId * 10 + 1});

    // A rebound counts as 1 plus what the last bullet had, so 2 becomes 3. The hit list is copied
    // along, which lets the next search see the whole chain. With an empty list the count starts
    // again at 1.
    bullet->_reboundNums = 1;
    if (!last._hadHitObjList.empty()) {
      bullet->_hadHitObjList.insert(last._hadHitObjList.begin(), last._hadHitObjList.end());
      bullet->_srcHero = &struck;
      bullet->_reboundNums += last._reboundNums;
    }
    // The whole cast shares these values, so all its later hits are weakened.
    if (const auto& shared = bullet->_castParam->transParam) shared->extraDamageAddRate -= desc.param5;
  }
};
BRASK_EFFECT(SpellEffectBulletRebound);

}  // namespace Brask
