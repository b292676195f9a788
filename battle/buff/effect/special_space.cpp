/*
 * Opens and closes spaces on the battle map and works out how far a creature may move toward a
 * wanted point. A running effect builds a space from its row and stores it in the battle under the
 * buff's id; removal marks it closed and takes it out. A movement query tests the wanted point
 * against the stored spaces, and where a hostile one holds the creature out, the shape steps back
 * toward the creature until its body no longer counts as inside. The same query raises events for
 * hostile lines touched at the wanted point, so asking has side effects.
 */
#include "battle/buff/effect/special_space.h"

#include "battle/buff/rules/buff_event.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/buff/state/buff_enums.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/host/battle_log.h"
#include "battle/host/battle_obj_ext.h"
#include "battle/host/rules/battle_map_svc.h"
#include "battle/host/state/battle_obj.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/cast_param.h"
#include "battle/world/map/ai_map_actor.h"
#include "config/battle/spell_effect_desc.h"

namespace Brask {
namespace {

// Compared with param1 of the row. A space of another type is stored as well but does not stop
// movement here.
constexpr int32_t kKeepsEnemiesOut = 1;

enum class SpaceCenter : int32_t { Caster = 2, Owner = 3 };

// A param3 other than 2 or 3 falls to the default, a fixed map point with param4 as x and param5
// as z.
Vector3IntFloat CenterOf(const BuffEffectContext& context) {
  switch (SpaceCenter{context.desc.param3}) {
    case SpaceCenter::Caster: return BattleHeroExt::GetPosition(*context.buff.caster);
    case SpaceCenter::Owner: return BattleHeroExt::GetPosition(*context.buff.owner);
    default: return {context.desc.param4, 0, context.desc.param5};
  }
}

// None unless the creature of that id lives and is hostile.
Ptr<BattleHero> LivingEnemy(const BattleHero& hero, uint32_t objId) {
  const auto other = BattleObjExt::GetHeroByObjId(*hero.Battle, objId);
  return other && !BattleHeroExt::IsDead(*other) && !BattleHeroSvc::CheckIsFriend(hero, *other) ? other : nullptr;
}

// Whoever is inside already moves freely.
bool HoldsOut(const SpecialSpaceData& space, const BattleHero& hero, const Fixed64Vector3& pos) {
  // casterObjectId holds the buff's owner, so the space stops nobody once that owner is dead, even
  // while it is still open.
  if (!space.open || space.type != kKeepsEnemiesOut || !LivingEnemy(hero, space.casterObjectId)) return false;
  // Both ends count: the body must be outside now and inside at the wanted point. A path that
  // crosses the space and ends beyond it is not held.
  return !space.shape->InArea(hero.posX, hero.posZ, hero.ModelRadius, space.shapeType) &&
         space.shape->InArea(pos, hero.ModelRadius, space.shapeType);
}

// Tests the body at the end point, not along the way there. Each line that passes gets its own
// trigger, because the caster differs from line to line, and the event is raised on the creature
// that touches it.
void RaiseLineEvents(BattleHero& hero, const Fixed64Vector3& pos) {
  BattleObj& battle = *hero.Battle;
  for (const auto& entry : battle.specialLineMap) {
    const auto line = entry.second;
    const auto caster = LivingEnemy(hero, line->casterObj);
    if (!caster) continue;
    if (!BattleMapSvc::CircleAtABLine(pos, Fixed64::FromThousandths(hero.ModelRadius), line->startPos, line->endPos)) {
      continue;
    }
    const auto trigger = MakeShared<EffectTrigger>();
    trigger->triggerCaster = caster;
    trigger->triggerTarget = &hero;
    SpellBuffEvent::ActiveBuffOnEvent(battle, hero, BuffEffectEvent::OnSpecialLine, line->buffId, trigger.get());
  }
}

}  // namespace

// `radius` serves as the size along x for a rectangle. An unknown shape contains no point, so such
// a space never holds a creature out.
bool SpecialSpaceRound::InArea(int32_t x, int32_t z, int32_t bodyRadius, SpaceType shapeType) const {
  switch (shapeType) {
    case SpaceType::Round: return BattleMapSvc::CirclePositionalRelation(centerX, centerZ, radius, x, z, bodyRadius);
    case SpaceType::Rectangle:
      return BattleMapSvc::RectangleCircleIntersection(centerX, centerZ, radius, lenght, x, z, bodyRadius);
    default: return false;
  }
}

Fixed64Vector3 SpecialSpaceRound::GetSpaceBorder(const Fixed64Vector3& worldPos, int32_t x, int32_t z,
                                                 int32_t bodyRadius, const Fixed64Vector3& pos,
                                                 SpaceType shapeType) const {
  constexpr int32_t kStep = 500;
  const Fixed64Vector3 direction = (pos - worldPos).Normalized();
  const int32_t distance = BattleMapSvc::GetDistance(x, z, pos.x.AsThousandths(), pos.z.AsThousandths());
  // Starts one step short, as the wanted point is already known to be inside. At a distance of
  // 2200 it tries 1700, 1200, 700 and 200. The result can lie up to a step before the true border.
  for (int32_t length = distance - kStep; length > 0; length -= kStep) {
    // `length` is in thousandths, hence the division by 1000.
    const Fixed64Vector3 point = worldPos + direction * length / 1000;
    if (!InArea(point, bodyRadius, shapeType)) return point;
  }
  // No step lay outside, or the distance was too short for one, so the body stays where it is.
  return worldPos.OnlyXZ();
}

Vec3Ref BuffEffectSpecialSpace::GetSpaceBorderWithType(BattleHero& hero, const Vec3Ref& pos) {
  // Each space starts from the wanted point, so the last one that holds the creature out decides.
  Vec3Ref reached = pos;
  for (const auto& [buffId, space] : hero.Battle->specialSpaceMap) {
    if (!HoldsOut(*space, hero, *pos)) continue;
    reached = Vec3Ref(space->shape->GetSpaceBorder(*hero.MapActor->WorldPos(), hero.posX, hero.posZ, hero.ModelRadius,
                                                   *pos, space->shapeType));
  }
  // Uses the wanted point rather than `reached`, so a creature stopped short by a space still sets
  // off the lines there.
  RaiseLineEvents(hero, *pos);
  return reached;
}

void BuffEffectSpecialSpace::DoEffectInner(const BuffEffectContext& context, SpellCastParam&, int32_t) const {
  const NewSpellEffectDesc& desc = context.desc;
  // The centre is read once, so the space does not follow a caster or owner who moves later.
  const Vector3IntFloat center = CenterOf(context);
  const SpecialSpaceData space{.type = desc.param1,
                               .shapeType = SpaceType{desc.param2},
                               .open = true,
                               .centerX = center.x,
                               .centerZ = center.z,
                               .casterObjectId = context.buff.owner->objId,
                               .shape = MakeShared<SpecialSpaceRound>(center.x, center.z, /*radiusOrWidth=*/desc.param6,
                                                                      /*length=*/desc.param7)};

  // A space that the same buff id has opened stays as it is.
  context.battle.specialSpaceMap.Add(context.buff.DescId, MakeShared<SpecialSpaceData>(space));
}

void BuffEffectSpecialSpace::RemoveEffectInner(const BuffEffectContext& context) const {
  const int32_t buffId = context.buff.DescId;
  // The key is the buff's id, not the single buff. If two buffs of one id ran, the first removal
  // takes the entry and the second finds none.
  const auto space = context.battle.specialSpaceMap.Find(buffId);
  if (!space) {
    BattleLogExtension::Error(
        context.battle,
        "BuffEffectSpecialSpace.RemoveEffectInner:【ERROR】 this buff.DescId:{0} ,specialSpaceMap Not Found! ", buffId);
    return;
  }
  (*space)->open = false;
  BATTLE_TRACE(context.battle, "BuffEffectSpecialSpace.RemoveEffectInner buff {0} closes its space", buffId);
  // The data is shared, so `open` is cleared first for whoever still holds it after the entry is
  // gone.
  context.battle.specialSpaceMap.Remove(buffId);
}

BRASK_EFFECT(BuffEffectSpecialSpace);

}  // namespace Brask
