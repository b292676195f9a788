// Effects that are one particular jump: a retreat, a roll, a strike from afar and a swap.
#include <vector>

#include "battle/ai/move/position_search.h"
#include "battle/damage/effect/effect_geometry.h"
#include "battle/damage/effect/effect_log.h"
#include "battle/damage/effect/move/move_steps.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/host/rules/battle_map_svc.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/spell_effect_desc.h"

namespace Brask {

using namespace EffectGeometry;
using namespace EffectLog;
using namespace MoveSteps;

// A jump to the chosen point. When the AI casts it, the row can make it a retreat from the AI target instead.
class SpellEffectForceMoveByCastMode : public SpellEffectBase {
 public:
  void DoEffect(const EffectContext& context, int32_t posX, int32_t posZ) const override {
    BattleHero& caster = context.caster;
    const NewSpellEffectDesc& desc = context.desc;
    TraceOne("SpellEffectForceMoveByCastMode.DoEffectInner caster {0}-{1} pos {2} {3}", caster, posX, posZ);

    const Ptr<BattleHero> aiTarget = caster.aiData._targetInView;
    // All three conditions must hold. A manual cast, a param1 other than 1 or an empty AI target
    // falls back to the point that was passed in.
    const bool retreats = !context.castParam.isManualCast && desc.param1 == 1 && aiTarget;
    const Vec3Ref wanted(retreats ? GetPosStayAwayFromTarget(caster, Pos(*aiTarget), desc.param2)
                                  : GameUtils::IntFloatToFixedPos(posX, posZ));
    // The wanted point is a request: SelectJumpValidPos has the last word on where the jump lands.
    // param3 is the jump time in milliseconds.
    Jump(caster, context.castParam, caster, AIHeroMoveSvc::SelectJumpValidPos(caster, nullptr, wanted), desc.param3);
  }

 private:
  // Takes a point on the line through target and caster, and accepts it only if it is no nearer to
  // the target than the caster already is. If the caster stands 5 units off and the point lies 3
  // units off, 9 < 25 and the caster's own position is returned, so a retreat never closes the
  // gap. Squared lengths spare a root.
  static Fixed64Vector3 GetPosStayAwayFromTarget(const BattleHero& caster, const Fixed64Vector3& targetPos,
                                                 int32_t dist) {
    const Fixed64Vector3 own = Pos(caster);
    const Fixed64Vector3 pos = BattleMapSvc::GetPosAlongLine(*caster.Battle, targetPos, own, dist);
    if ((pos - targetPos).SqrMagnitude() >= (own - targetPos).SqrMagnitude()) return pos;
    BATTLE_TRACE(caster.Battle, "SpellEffectForceMoveByCastMode.GetPosStayAwayFromTarget target pos {0} new pos {1}",
                 targetPos, pos);
    return own;
  }
};
BRASK_EFFECT(SpellEffectForceMoveByCastMode);

// The caster rolls, never the target, which just shapes the direction. The row gives the rule in
// param2, the distance in param3, the time in param4 and the turn in param5.
class SpellEffectRoll : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    BattleHero& caster = context.caster;
    const NewSpellEffectDesc& desc = context.desc;
    const bool turns = desc.param5 > 0;
    TracePair("SpellEffectRoll.DoEffectInner caster {0}-{1} target {2}-{3}", caster, target);

    Vec3Ref pos = GetJumpPos(caster, target, RollType{desc.param2}, /*rollDist=*/desc.param3);
    // A roll that would end off the map is not cancelled: the error is logged and the jump still
    // starts, with the caster's own position as its destination.
    if (!IsOnMap(context.battle, *pos)) {
      BattleLogExtension::Error(context.battle, "SpellEffectRoll.DoEffectInner ValidPos");
      pos = LivePos(caster);
    }
    // Done after the fallback above, so that the facing belongs to the final destination, and
    // before the jump starts.
    if (turns && BattleHeroExt::NeedTurnOnMoveAttack(caster)) TurnTo(caster, FacingOf(*pos - Pos(caster)), *pos);
    Jump(caster, context.castParam, caster, pos, /*timeMs=*/desc.param4, {.showSpell = desc.param1});
  }

 private:
  enum class RollType : int32_t { KeepInReach = 1, AlongTargetLine = 2 };
  using Points = std::vector<Fixed64Vector3>;

  static Vec3Ref GetJumpPos(BattleHero& caster, const BattleHero& target, RollType dircalType, int32_t rollDist) {
    switch (dircalType) {
      // The row's number is cast unchecked to RollType, so the default branch catches values
      // outside the enum and keeps the caster in place.
      case RollType::KeepInReach: return GetBoomTzbRollPos(caster, target, rollDist);
      case RollType::AlongTargetLine: return GetTargetReversePos(caster, target, rollDist);
      default: return LivePos(caster);
    }
  }

  // Whatever its name says, this leads toward the target.
  static Vec3Ref GetTargetReversePos(BattleHero& caster, const BattleHero& target, int32_t rollDist) {
    // Direction runs from its first argument to its second, here from target to caster; the minus
    // sign turns it round.
    return AIHeroMoveSvc::CalcValidFlyJumpTargetPos(caster, -Direction(RoundedPos(target), Pos(caster)), rollDist);
  }

  // Closes in on a target out of reach; otherwise rolls to a quiet spot from which it is still in reach.
  static Vec3Ref GetBoomTzbRollPos(BattleHero& caster, const BattleHero& target, int32_t rollDist) {
    // The target's radius is added so that reach is measured to its edge rather than its centre.
    // Being 64-bit, the square cannot overflow at map distances: 50000 squared is 2.5 billion,
    // already too much for 32 bits.
    const int64_t reach = BattleHeroSvc::GetHeroAttackDist(caster) + target.ModelRadius;
    if (BattleMapSvc::GetDistanceSqr(caster, target) > reach * reach) {
      return Vec3Ref(Advance(Pos(caster), Direction(caster, target), rollDist));
    }

    const Points drawn = DrawAllButOne(caster.Battle->Random, PointsInReach(caster, target, rollDist, reach));
    // Empty with no point in reach, and also with exactly one, because the draw leaves one out.
    // The caster then stays where it is.
    if (drawn.empty()) return LivePos(caster);
    const Vec3Ref pos(LeastCrowded(caster, drawn));
    return CanStand(caster, *pos) ? pos : AIHeroMoveSvc::SelectJumpValidPos(caster, nullptr, pos);
  }

  // Tries the eight directions around the caster. Normalizing gives diagonals the same roll length
  // as straight ones: (1, 0, 1) would otherwise go about 1.41 times as far. The loop order fixes
  // the index of each point, which the random draw relies on, so changing it changes the outcome
  // of a battle.
  static Points PointsInReach(const BattleHero& caster, const BattleHero& target, int32_t rollDist, int64_t reach) {
    Points points;
    for (int32_t x = -1; x <= 1; ++x) {
      for (int32_t z = -1; z <= 1; ++z) {
        if (x == 0 && z == 0) continue;
        const Fixed64Vector3 point = Advance(Pos(caster), Fixed64Vector3(x, 0, z).Normalized(), rollDist);
        const Vector3IntFloat at = GameUtils::FixedToIntFloat(point);
        if (BattleMapSvc::GetDistanceSqr(at.x, at.z, target.posX, target.posZ) <= reach * reach)
          points.push_back(point);
      }
    }
    return points;
  }

  // One candidate is never drawn; recorded battles depend on it.
  static Points DrawAllButOne(SRandom& random, Points pool) {
    Points drawn;
    // Next(last) yields an index below last, and the point at last then fills the gap, so no slot
    // is drawn twice. From A, B, C: index 0 draws A and leaves C, B; the next round can only draw
    // C, and B is left out. The number of random calls, one less than the pool, is part of the
    // battle's random sequence.
    for (int32_t last = Count(pool) - 1; last > 0; --last) {
      const int32_t index = random.Next(last);
      drawn.push_back(pool[index]);
      pool[index] = pool[last];
    }
    return drawn;
  }

  // Picks the point with the fewest enemies around it. On a tie the earlier one in `points` wins,
  // so the random order decides: counts 2, 1, 1 give the second point. The list must not be empty,
  // or `best` is never assigned.
  static Fixed64Vector3 LeastCrowded(BattleHero& caster, const Points& points) {
    constexpr int32_t kCrowdRadius = 3000;
    Fixed64Vector3 best;
    int32_t fewest = INT32_MAX;
    for (const Fixed64Vector3& point : points) {
      const Vector3IntFloat at = GameUtils::FixedToIntFloat(point);
      const int32_t enemies = BattleHeroSvc::GetEnemyAroundPos(*caster.Battle, caster, at.x, at.z, kCrowdRadius);
      if (enemies >= fewest) continue;
      fewest = enemies;
      best = point;
    }
    return best;
  }
};
BRASK_EFFECT(SpellEffectRoll);

// The caster appears on the point, and jumps back to where it stood.
class SpellEffectSpecialFlash : public SpellEffectBase {
 public:
  void DoEffect(const EffectContext& context, BattleHero& target) const override {
    DoEffect(context, target.posX, target.posZ);
  }

  void DoEffect(const EffectContext& context, int32_t posX, int32_t posZ) const override {
    BattleHero& caster = context.caster;
    const int32_t returnMs = context.desc.param1;
    // Copied before the caster is moved; read afterwards, it would be the arrival point and the
    // jump back would go nowhere.
    const Vec3Ref home(Pos(caster));
    BattleMapSvc::ForceSetPosition(caster, Vec3Ref(GameUtils::IntFloatToFixedPos(posX, posZ)));
    // Without a return time the caster simply stays on the point, and its jump settings are left
    // untouched.
    if (returnMs < 1) return;

    // It holds for all later jumps of the caster too.
    EnsureJumpInfo(caster).OnJumpEvent = context.desc.param2 == 1;
    Jump(caster, context.castParam, caster, home, returnMs);
  }
};
BRASK_EFFECT(SpellEffectSpecialFlash);

// Caster and target swap places.
class SpellEffectTransposition : public SpellEffectBase {
 public:
  void DoEffect(const EffectContext& context, BattleHero& target) const override {
    BattleHero& caster = context.caster;
    if (&target == &caster) {
      TracePair("SpellEffectTransposition.DoEffectInner caster {0}-{1} target {2}-{3} is can't change places with self",
                caster, target);
      return;
    }
    TracePair("SpellEffectTransposition.DoEffectInner caster {0}-{1} target {2}-{3}", caster, target);

    const int32_t timeMs = context.desc.param3;
    // Both places are read before either jump starts, so the second jump cannot pick up a position
    // the first has changed. Each is an object of its own, because a jumping creature keeps the
    // one it is given as its destination.
    const Vec3Ref casterPos(Pos(caster));
    const Vec3Ref targetPos(Pos(target));
    // The first argument is the caster in both calls; the third is the one who moves. Both jumps
    // take the same time.
    Jump(caster, context.castParam, target, casterPos, timeMs, {.notifyClient = false});
    Jump(caster, context.castParam, caster, targetPos, timeMs, {.notifyClient = false});
  }
};
BRASK_EFFECT(SpellEffectTransposition);

}  // namespace Brask
