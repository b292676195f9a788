/*
 * Answers questions about where creatures stand: who is inside a circle, rectangle or sector, how
 * far apart two are, and which half or line one is in. The area tests build a `Shape` from a
 * creature's position and use it as the predicate over the living friends or enemies that
 * `AnyLiving` and `CountLiving` go through. Distances are compared squared, which needs no root.
 * No result is kept between calls, so an answer holds for the positions at that moment.
 */
#include "battle/spell/condition/position_conditions.h"

#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/hero/rules/living.h"
#include "battle/host/battle_log.h"
#include "battle/host/rules/battle_map_svc.h"
#include "battle/host/setup/line_pos_svc.h"
#include "battle/spell/book/spell_queries.h"
#include "battle/spell/condition/buff_conditions.h"
#include "battle/spell/condition/comparison.h"
#include "battle/spell/condition/spell_condition.h"
#include "battle/spell/target/shapes.h"
#include "config/world/mainland_linepos_desc.h"
#include "core/math/game_utils.h"

namespace Brask::SpellConditionSvc {
namespace {

using BattleHeroExt::GetPosition;
using BattleHeroSvc::AnyLiving;
using BattleHeroSvc::CountLiving;
using BattleHeroSvc::Living;

constexpr int32_t kFullTurn = 360;

// Adds a turn before taking the remainder, which keeps the sign of a negative dividend in C++: -90
// becomes 270, and 450 becomes 90. The input must be at least -360.
int32_t Wrapped(int32_t degrees) { return (degrees + kFullTurn) % kFullTurn; }
// The rectangle wants an angle counted the other way round from a facing: 0 becomes 90, 90 becomes
// 0, and 180 becomes 270.
int32_t AngleOf(int32_t facing) { return Wrapped(90 - facing); }
Shape::Circle Around(const BattleHero& hero, int32_t radius) { return {GetPosition(hero), radius}; }

// The 64-bit distance keeps the square from overflowing: 50000 squared is 2500000000, too much for
// 32 bits. The border counts as within.
bool IsWithin(const BattleHero& a, const BattleHero& b, int64_t distance) {
  return BattleMapSvc::GetDistanceSqr(a, b) <= distance * distance;
}

}  // namespace

bool CheckNoFriendAround(BattleHero& hero, int32_t radius, bool ignoreStealthed) {
  return !AnyLiving(Living::Friends, hero, [&](const BattleHero& ally) {
    // The creature is among its own friends at distance 0, so without the id test it would be
    // found every time.
    if (ally.objId == hero.objId || (ignoreStealthed && HeroStateSvc::IsInState(ally, HeroStateID::Stealth))) {
      return false;
    }
    return Around(hero, radius)(ally);
  });
}

int32_t CountEnemiesAround(BattleHero& hero, int32_t radius) {
  return CountLiving(Living::Enemies, hero, Around(hero, radius));
}

int32_t CountFriendsAround(BattleHero& hero, int32_t radius) {
  if (radius >= 1) return CountLiving(Living::Friends, hero, Around(hero, radius));
  // A radius of -3 counts the living friends whose type has the value 3.
  return CountLiving(Living::Friends, hero, [&](const BattleHero& ally) { return ally.heroType == HeroType{-radius}; });
}

// The creature's own model radius comes off the reach: with a radius of 3000 and a model radius of
// 500, centres may be 2500 apart.
bool CheckRadiusHasBuffFriend(BattleHero& hero, int32_t radius, int32_t buffId) {
  return AnyLiving(Living::OtherFriends, hero, [&](const BattleHero& ally) {
    return HasBuff(ally, buffId) && IsWithin(hero, ally, radius - hero.ModelRadius);
  });
}

bool CheckTargetAroundHaveEnemy(BattleHero& caster, const BattleHero& target, int32_t distance) {
  return AnyLiving(Living::Enemies, caster, [&](const BattleHero& enemy) { return IsWithin(target, enemy, distance); });
}

// The circle sits on the target in both modes; the flag only picks whose attack distance becomes
// its radius.
bool CheckInTargetAtkRange(BattleHero& caster, BattleHero& target, bool byCastersRange) {
  return Around(target, BattleHeroSvc::GetHeroAttackDist(byCastersRange ? caster : target))(caster);
}

bool CheckNormalSpellRangeHaveEnemy(BattleHero& caster) {
  return caster.normalSpell && AnyLiving(Living::Enemies, caster, [&](const BattleHero& enemy) {
           return BattleSpellSvc::TargetInSpellRange(caster, enemy, *caster.normalSpell);
         });
}

bool CheckCasterFacingNoAliveEnemy(BattleHero& caster, int32_t width, int32_t length) {
  return !AnyLiving(Living::Enemies, caster,
                    Shape::Rect::StartingAt(GetPosition(caster), AngleOf(caster.facing), width, length));
}

// Here and behind, the facing serves as an angle unconverted, so the sector is mirrored about the diagonal x = z.
// Recorded battles depend on it.
bool CheckTargetInFrontOfCaster(const BattleHero& caster, const BattleHero& target, int32_t opening, int32_t radius) {
  return Shape::Sector{GetPosition(caster), caster.facing, radius, opening}(target);
}

bool CheckTargetInBackOfCaster(const BattleHero& caster, const BattleHero& target, int32_t opening, int32_t radius) {
  // A facing of 270 gives 90 behind.
  const int32_t behind = (caster.facing + kFullTurn / 2) % kFullTurn;
  return Shape::Sector{GetPosition(caster), behind, radius, opening}(target);
}

bool CheckCasterWithTargetFacingOffsetAngle(Ptr<BattleHero> caster, Ptr<BattleHero> target, int32_t left,
                                            int32_t right) {
  if (!caster || !target) return false;
  // An empty or reversed range is reported and fails, because the wrap below would read it as a
  // range across 0.
  if (left >= right) {
    BattleLogExtension::Error(
        caster->Battle, "SpellConditionSvc.CheckCasterWithTargetFacingOffsetAngle error param {0} {1}", left, right);
    return false;
  }
  const Fixed64Vector3 toCaster =
      GameUtils::IntFloatToFixedPos(caster->posX - target->posX, caster->posZ - target->posZ);
  const int32_t from = Wrapped(target->facing + left);
  const int32_t to = Wrapped(target->facing + right);
  int32_t bearing = Wrapped(GameUtils::Vec3ToFacing(toCaster).AsInt());
  // Lifts the bearing into the turn that starts at `from`. Facing 350 with -30 to 30 gives 320 to
  // 20; a bearing of 10 becomes 370, below 380, and passes. The upper end is excluded.
  if (bearing < from) bearing += kFullTurn;
  return bearing >= from && bearing < (from < to ? to : to + kFullTurn);
}

bool CheckDistance(Ptr<const BattleHero> from, const BattleHero& to, int32_t relation, int64_t distance) {
  return from && CompareValue(relation, BattleMapSvc::GetDistanceSqr(*from, to), distance * distance);
}

bool CheckInSide(const BattleHero& hero, bool ownHalf) {
  const auto lineUp = hero.Battle->lineposDesc;
  if (!lineUp) return false;
  // How far the creature is below the middle. With A's centre at 1000 and B's 8000 further, the
  // middle is 5000; at 4000 this is 1000, the own half for side A and the other half for side B.
  const int32_t below = lineUp->InitACenterZ + lineUp->sideBCenterDistance / 2 - hero.posZ;
  const int32_t depth = hero.initSide == BattleSide::SideA ? below : -below;
  return ownHalf ? depth > 0 : depth < 0;
}

int32_t CountEnemiesInOwnHalf(BattleHero& hero) {
  const BattleObj& battle = *hero.Battle;
  const LinePos centre = BattleLinePosSvc::GetMainlandLinePosCfg(battle).GetSideCenterPosClone();
  const int32_t middle = BattleLinePosSvc::OffsetLinePosByCenterPos(centre, battle.mainlandLineposDescId).PosZ;
  return CountLiving(Living::Enemies, hero, [&](const BattleHero& enemy) {
    return hero.initSide == BattleSide::SideA ? enemy.posZ <= middle : enemy.posZ >= middle;
  });
}

bool CheckPropIsMaxInOwnHalf(BattleHero& hero, CSPropIDType prop) {
  if (hero.heroType != HeroType::Hero || !CheckInSide(hero, /*ownHalf=*/true)) return false;
  // The comparison is strict, so friends who tie for the highest value both pass.
  return !AnyLiving(Living::OtherFriends, hero, [&](const BattleHero& ally) {
    return CheckInSide(ally, /*ownHalf=*/true) &&
           BattleHeroExt::GetProp(ally, prop) > BattleHeroExt::GetProp(hero, prop);
  });
}

bool CheckPointLine(const BattleHero& caster, Ptr<const BattleHero> target, int32_t who, int32_t line, bool wanted) {
  const auto hero = who != 0 ? target : &caster;
  if (!hero) return false;
  switch (HeroLineType{line}) {
    case HeroLineType::Front: return BattleLinePosSvc::IsFrontLine(*hero) == wanted;
    case HeroLineType::Middle: return BattleLinePosSvc::IsMidLine(*hero) == wanted;
    case HeroLineType::Back: return BattleLinePosSvc::IsBackLine(*hero) == wanted;
    default:
      BattleLogExtension::Error(caster.Battle,
                                wanted ? "SpellConditionSvc.CheckIsPointLine erroe param caster:{0} param:{1}-{2}"
                                       : "SpellConditionSvc.CheckNotPointLine erroe param caster:{0} param:{1}-{2}",
                                caster.DescId, who, line);
      return false;
  }
}

}  // namespace Brask::SpellConditionSvc
