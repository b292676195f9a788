/*
 * Supplies the stages that summoning effects put together: finding free or drawn places, choosing
 * a facing, creating a plain monster and bringing it into the battle. A monster from
 * CreatePlainMonster has no creator until Link sets one and appends it to the creator's `summons`,
 * the list that LivingSummons reads. Linking before Enter lets the passives cast there find the
 * creator.
 */
#include "battle/effect/summon/summon_steps.h"

#include <algorithm>
#include <limits>

#include "battle/ai/move/position_search.h"
#include "battle/ai/move/walking.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_casting.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/host/frame/battle_control.h"
#include "battle/host/hero_entry.h"
#include "battle/host/record/hero_info.h"
#include "battle/host/rules/battle_map_svc.h"
#include "battle/host/setup/creation_steps.h"
#include "battle/host/setup/monster_creation.h"
#include "battle/host/state/battle_obj.h"
#include "battle/host/state/host_enums.h"
#include "battle/io/view_outputs.h"
#include "core/containers/list.h"
#include "core/math/fixed64_vector3.h"
#include "core/math/vec3_ref.h"

namespace Brask::SummonSteps {

HeroList LivingSummons(const BattleHero& creator, int32_t descId) {
  HeroList living;
  for (const auto summon : creator.summons) {
    // Link appends, so list order is age order. Dead summons can still be in the list and must not
    // count toward a cap.
    if (summon->DescId == descId && !BattleHeroExt::IsDead(*summon)) living.push_back(summon);
  }
  return living;
}

int32_t DefaultFacing(const BattleHero& caster) {
  return caster.initSide == BattleSide::SideB ? BattleInitSvc::FacingOfSideB : 0;
}

int32_t FacingAt(const SummomPosObj& place, const BattleHero& caster) {
  // The flag decides, since an `r` of 0 is a valid facing as well as the default.
  return place.setRatation ? place.r : DefaultFacing(caster);
}

SummomPosObj PlaceAt(const Fixed64Vector3& point) { return {point.x.AsThousandths(), point.z.AsThousandths()}; }

Fixed64Vector3 FreePointAround(const BattleObj& battle, const Fixed64Vector3& point, int32_t radius,
                               int32_t startAngle) {
  if (AIHeroMoveSvc::PosValidCanStand(battle, radius, point)) return point;
  return *AIHeroMoveSvc::CalcValidPosAround(battle, Vec3Ref(point), radius, startAngle);
}

// A limit has to be squared before it is compared with the result.
int64_t NearestDistanceSqr(const SummonPosList& places, const SummomPosObj& place) {
  int64_t nearest = std::numeric_limits<int64_t>::max();
  for (const SummomPosObj& other : places) {
    nearest = std::min(nearest, BattleMapSvc::GetDistanceSqr(other.x, other.z, place.x, place.z));
  }
  return nearest;
}

SummonPosList DrawPlaces(BattleObj& battle, SummonPosList candidates, int32_t count) {
  if (count >= Count(candidates)) return candidates;

  // Each pass removes what it drew, so no candidate is drawn twice. For 5 candidates and a count
  // of 4 the bounds are 4, 3, 2 and 1; the return above keeps the bound from reaching 0.
  SummonPosList drawn;
  for (int32_t i = 0; i < count; ++i) {
    // The last candidate is never drawn; recorded battles depend on it.
    const int32_t index = battle.Random.Next(Count(candidates) - 1);
    drawn.push_back(candidates[index]);
    RemoveAt(candidates, index);
  }
  return drawn;
}

// A facing held by `place` is not read here; pass the result of FacingAt as `facing`.
Ptr<BattleHero> CreatePlainMonster(BattleHero& caster, int32_t monsterId, const SummomPosObj& place, int32_t facing) {
  return BattleInitSvc::CreateMonster(*caster.Battle, {.monsterId = monsterId,
                                                       .featureId = PlainFeatureId,
                                                       .propId = PlainPropId,
                                                       .side = caster.initSide,
                                                       .posX = place.x,
                                                       .posZ = place.z,
                                                       .facing = facing,
                                                       .caster = &caster});
}

void Link(BattleHero& summon, BattleHero& creator) {
  summon.creator = &creator;
  // A creator without a record leaves the summon its own slot; with one, the summon must have a
  // record too.
  if (creator.heroInfo) summon.heroInfo->LineupPos = creator.heroInfo->LineupPos;
  creator.summons.push_back(&summon);
}

void Enter(BattleObj& battle, BattleHero& summon) {
  // Entering the map comes first, so the passives and buffs work on a creature that is already
  // there.
  BattleControl::HeroEnterMap(battle, summon);
  BattleIOSvc::OnHeroEnterOne(battle, summon);
  BattleHeroSvc::HeroCastPassiveSpell(battle, summon);
  BattleControl::AddMainlandBuff(summon);
}

}  // namespace Brask::SummonSteps
