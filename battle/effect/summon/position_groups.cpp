// The seven rules by which a position group places summons.
#include <algorithm>
#include <utility>

#include "battle/ai/body.h"
#include "battle/ai/move/walking.h"
#include "battle/effect/summon/summon.h"
#include "battle/effect/summon/summon_steps.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/host/battle_log.h"
#include "battle/host/setup/line_pos_svc.h"
#include "battle/host/state/battle_const.h"
#include "config/battle/mainland_pos_group_desc.h"
#include "core/math/fixed64.h"
#include "core/math/fixed64_vector3.h"
#include "core/math/game_utils.h"
#include "core/math/il_math.h"

namespace Brask {
namespace {

using namespace SummonSteps;

// The values are those of `type` in the configuration, counted from 1 up to 7 for FreePoints. A
// new rule belongs at the end, or the existing numbers shift.
enum class PosGroupRule {
  Points = 1,
  SectorAhead,
  PointsWithFacing,
  SectorBehind,
  AroundCaster,
  AroundSideCenter,
  FreePoints
};

// Gives one place per configured point, in the configured order, however many summons are wanted.
// `posR` is read for each point even when the rule ignores it, so `posZ` and `posR` must be at
// least as long as `posX`.
template <class PlaceOf>
SummonPosList MapPoints(const MainlandPosGroupDesc& posG, PlaceOf placeOf) {
  SummonPosList places;
  for (size_t i = 0; i < posG.posX.size(); ++i)
    places.push_back(placeOf(SummomPosObj(posG.posX[i], posG.posZ[i]), posG.posR[i]));
  return places;
}

// Without the flag the place keeps whatever facing it had, and the choice is left to FacingAt in
// DoSummon.
SummomPosObj WithCasterFacing(SummomPosObj place, const BattleHero& caster, const MainlandPosGroupDesc& posG) {
  return posG.isCasterFacing == 1 ? SummomPosObj(place.x, place.z, caster.facing) : place;
}

SummonPosList GetPosListPointPos(const MainlandPosGroupDesc& posG) {
  return MapPoints(posG, [](SummomPosObj point, int32_t) { return point; });
}

SummonPosList GetPosListPointPosAndFacing(const MainlandPosGroupDesc& posG) {
  return MapPoints(posG, [](SummomPosObj point, int32_t facing) { return SummomPosObj(point.x, point.z, facing); });
}

// Walks rays from the caster through the sector, collects the spots where a body can stand, and
// hands them to DrawPlaces. The wanted count matters only in that last step. An inner radius
// beyond the outer one gives no candidates at all.
SummonPosList GetPosListSectorRandom(BattleHero& caster, const MainlandPosGroupDesc& posG, int32_t facingOffset,
                                     int32_t modelRadius, int32_t count) {
  constexpr int32_t kAngleStep = 30;
  constexpr Fixed64 kRadiusStep = Fixed64::FromThousandths(500);
  // A living caster's body pushes the inner edge outward; a dead one's does not. With a minimum of
  // 500 and a model radius of 800, the edge lies at 800 in life and at 500 after death.
  const int32_t ownRadius = BattleHeroExt::IsDead(caster) ? posG.randomMinRadius : caster.ModelRadius;
  const Fixed64 inner = Fixed64::FromThousandths(std::max(posG.randomMinRadius, ownRadius));
  const Fixed64 outer = Fixed64::FromThousandths(posG.randomMaxRadius);
  // Two bodies of equal radius touch at twice that radius, and the comparison is between squares:
  // a radius of 500 gives 1000000. The product fits 32 bits up to a radius of 23170.
  const int32_t spacingSqr = 4 * modelRadius * modelRadius;
  const Fixed64Vector3 center = AIBody::Pos(caster);

  SummonPosList candidates;
  // The angle is a half width: 45 gives rays at -45, -15, 15 and 45 degrees.
  for (int32_t offset = -posG.randomAngle; offset <= posG.randomAngle; offset += kAngleStep) {
    // Adding 360 keeps the remainder from going negative: a caster facing 10 with an offset of -45
    // gives 325.
    const Fixed64Vector3 direction = GameUtils::FacingToVec3((facingOffset + offset + caster.facing + 360) % 360);
    for (Fixed64 radius = inner; radius <= outer; radius += kRadiusStep) {
      const Fixed64Vector3 point = center + direction * radius;
      if (!AIHeroMoveSvc::PosValidCanStand(*caster.Battle, modelRadius, point)) continue;
      const SummomPosObj place = WithCasterFacing(PlaceAt(point), caster, posG);
      // Tested against the candidates already kept, so earlier rays and smaller radii win a
      // contested spot. Places that just touch are allowed.
      if (NearestDistanceSqr(candidates, place) >= spacingSqr) candidates.push_back(place);
    }
  }
  return DrawPlaces(*caster.Battle, std::move(candidates), count);
}

// Turns each configured offset with the caster. Sine and cosine are in thousandths, hence the
// division. At a facing of 90 they are -1000 and 0, so the offset (0, 2000) becomes (2000, 0).
SummonPosList GetPosListRelativeToCasterOffset(const BattleHero& caster, const MainlandPosGroupDesc& posG) {
  const int32_t sin = ILMath::Sin(360 - caster.facing);
  const int32_t cos = ILMath::Cos(360 - caster.facing);
  return MapPoints(posG, [&](SummomPosObj offset, int32_t) {
    const int32_t x = caster.posX + (cos * offset.x - sin * offset.z) / PerMille;
    const int32_t z = caster.posZ + (sin * offset.x + cos * offset.z) / PerMille;
    return WithCasterFacing({x, z}, caster, posG);
  });
}

// Offsets are added to the centre slot of the caster's side without rotation, so neither the
// caster's position nor its facing matters.
SummonPosList GetPosListSideCenterOffset(const BattleHero& caster, const MainlandPosGroupDesc& posG) {
  const auto center = BattleLinePosSvc::GetLinePos(*caster.Battle, caster.initSide, CenterSlot);
  if (!center) {
    BattleLogExtension::Error(caster.Battle, "SpellEffectSummon.GetPosListSideCenterOffset error posInfo {0}",
                              caster.initSide);
    return {};
  }
  return MapPoints(posG, [&](SummomPosObj offset, int32_t) {
    return SummomPosObj(center->PosX + offset.x, center->PosZ + offset.z);
  });
}

SummonPosList GetPosListPointPosBlock(const BattleObj& battle, const MainlandPosGroupDesc& posG, int32_t modelRadius) {
  return MapPoints(posG, [&](SummomPosObj wanted, int32_t) {
    // Cut to whole map units; recorded battles depend on it.
    const Fixed64Vector3 point(wanted.x / 1000, 0, wanted.z / 1000);
    // The search starts from the cut point: a wanted x of 2750 becomes 2 whole units, and -2750
    // becomes -2.
    return PlaceAt(FreePointAround(battle, point, modelRadius, 0));
  });
}

}  // namespace

SummonPosList SpellEffectSummon::GetPosListByDesc(BattleHero& caster, Ptr<const MainlandPosGroupDesc> posG,
                                                  int32_t modelRadius, int32_t count) {
  // No group is a normal case, not an error: the empty list makes DoSummon use the position in its
  // order. The same happens after a rule that fails or finds no room.
  if (!posG || count <= 0) return {};
  switch (PosGroupRule{posG->type}) {
    case PosGroupRule::Points: return GetPosListPointPos(*posG);
    case PosGroupRule::SectorAhead: return GetPosListSectorRandom(caster, *posG, 0, modelRadius, count);
    case PosGroupRule::PointsWithFacing: return GetPosListPointPosAndFacing(*posG);
    // The same sector search, turned by half a circle.
    case PosGroupRule::SectorBehind: return GetPosListSectorRandom(caster, *posG, 180, modelRadius, count);
    case PosGroupRule::AroundCaster: return GetPosListRelativeToCasterOffset(caster, *posG);
    case PosGroupRule::AroundSideCenter: return GetPosListSideCenterOffset(caster, *posG);
    case PosGroupRule::FreePoints: return GetPosListPointPosBlock(*caster.Battle, *posG, modelRadius);
    default:
      BattleLogExtension::Error(caster.Battle, "SpellEffectSummon.GetPosListByDesc error rule {0}", posG->type);
      return {};
  }
}

}  // namespace Brask
