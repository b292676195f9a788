/*
 * Turns one effect row into one or more magic fields and gives them their buff. Both DoEffect
 * methods first settle a centre and a starting point, one from a target and the other from a
 * position on the map. SummonSomeMagicFieldInInitPos then turns that point around the centre, lets
 * BirthPointOf replace it where the row asks for another place, and has DoSummonMagicField create
 * the field. The same order object serves the whole series, with just the place and the index
 * changing between fields. A point that cannot be used is mostly replaced by a fallback, so that a
 * cast still yields its fields.
 */
#include "battle/effect/field/magic_field.h"

#include <algorithm>
#include <optional>

#include "battle/ai/body.h"
#include "battle/ai/move/position_search.h"
#include "battle/ai/state/ai_enums.h"
#include "battle/buff/rules/buff_queries.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/buff/state/buff_enums.h"
#include "battle/effect/field/field_monsters.h"
#include "battle/effect/spell_steps.h"
#include "battle/effect/summon/summon_steps.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/host/battle_log.h"
#include "battle/host/setup/line_pos_svc.h"
#include "battle/host/state/battle_obj.h"
#include "battle/host/state/host_enums.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/cast_param.h"
#include "battle/world/map/ai_map_actor.h"
#include "battle/world/map/ai_map_svc.h"
#include "config/battle/mainland_pos_group_desc.h"
#include "config/battle/spell_buff_desc.h"
#include "config/battle/spell_effect_desc.h"
#include "core/base/arith.h"
#include "core/base/maybe.h"
#include "core/math/fixed64_vector3.h"
#include "core/math/game_utils.h"
#include "core/math/vec3_ref.h"
#include "core/record/record_type.h"

namespace Brask {
namespace {

using Move = MagicFieldMoveType;
using BirthPoint = MagicFieldBirthPointType;

// The order of the names matters, because param7 is cast to this type and counts from 0.
enum class BuffCaster { Caster, Field, Target, CastersCreator, BuffOwner };

// Null means that the spell's caster gives the buff, and the method that calls this puts it in.
// That covers Caster itself, unknown values, and a creator, buff owner or target that does not
// exist.
Ptr<BattleHero> NamedBuffCaster(const EffectContext& context, BattleHero& field, Ptr<BattleHero> target) {
  switch (BuffCaster{context.desc.param7}) {
    case BuffCaster::Field: return &field;
    case BuffCaster::Target: return target;
    case BuffCaster::CastersCreator: return context.caster.creator;
    case BuffCaster::BuffOwner: return SpellSteps::BuffOwner(context.castParam);
    default: return nullptr;
  }
}

// The polygon is not asked, and a caster that is off the map may place a field anywhere.
bool IsOffTheGrid(const EffectContext& context, const Fixed64Vector3& point) {
  return context.caster.MapActor->IsInMap() && !AIMapSvc::IsValidPos(*context.battle._game, point, nullptr);
}

// Gives the configured birth point for the field with this index, or none after logging the
// reason. The side is the one the caster started on, while BirthPointOf uses its fightSide for the
// slots.
Maybe<Fixed64Vector3> GroupPoint(const EffectContext& context, int32_t index) {
  constexpr int32_t kAroundSideCenter = 6;
  const int32_t monsterId = context.desc.param1;
  const int32_t side = context.caster.initSide;
  const int32_t groupId = FieldMonster::PosGroupId(monsterId);
  const auto group = MainlandPosGroupDescMgr::Instance().GetConfig(groupId, side);
  if (!group) {
    BattleLogExtension::Error(
        context.battle,
        "SpellEffectMagicField.SummonSomeMagicFieldInInitPos invalid monster descId {0} groupPosId {1} no config desc",
        monsterId, groupId);
    return std::nullopt;
  }
  // There is no falling back to another point here. When a row asks for 5 fields and the group has
  // 3 points, the last two fields are not created.
  if (index >= Count(group->posX)) {
    BattleLogExtension::Error(
        context.battle,
        "SpellEffectMagicField.SummonSomeMagicFieldInInitPos invalid monster descId {0}  summonNumIndex {1} too large",
        monsterId, index);
    return std::nullopt;
  }

  // Groups of type 6 hold offsets from the centre slot of the side, so a slot at x = 500 and a
  // posX of 200 give x = 700. Other groups are added to a default LinePos.
  Maybe<LinePos> origin = LinePos{};
  if (group->type == kAroundSideCenter)
    origin = BattleLinePosSvc::GetLinePos(context.battle, side, SummonSteps::CenterSlot);
  if (!origin) {
    BattleLogExtension::Error(context.battle,
                              "SpellEffectMagicField.SummonSomeMagicFieldInInitPos error sideCenterPos {0}", side);
    return std::nullopt;
  }
  return GameUtils::IntFloatToFixedPos(origin->PosX + group->posX[index], origin->PosZ + group->posZ[index]);
}

// param9 names the slot. A slot that is not found is logged and the fallback used, so the field is
// still created.
Fixed64Vector3 SlotPointOr(const EffectContext& context, int32_t side, const Fixed64Vector3& fallback) {
  const int32_t slot = context.desc.param9;
  if (const auto point = BattleLinePosSvc::GetLinePos(context.battle, side, slot)) return point->IntFloatToFixedPos();
  BattleLogExtension::Error(
      context.battle, "SpellEffectMagicField.SummonSomeMagicFieldInInitPos【ERROR】-> Not Found Pos Point:{0}", slot);
  return fallback;
}

// None when this field is not to be created.
Maybe<Fixed64Vector3> BirthPointOf(const EffectContext& context, const Fixed64Vector3& spread,
                                   const Fixed64Vector3& center, int32_t index) {
  const NewSpellEffectDesc& desc = context.desc;
  const int32_t side = context.caster.fightSide;
  // param8 decides first. The movement type in param3 has a say in the birth point only while
  // param8 is None.
  switch (BirthPoint{desc.param8}) {
    case BirthPoint::None:
      if (Move{desc.param3} == Move::InitPosGroup) return GroupPoint(context, index);
      if (Move{desc.param3} != Move::InitMapCenterPos) return spread;
      return SpellEffectMagicField::MapCenter(context.battle).IntFloatToFixedPos();
    case BirthPoint::RandomAround:
      return *AIHeroMoveSvc::CalcRandomValidPos(context.battle, Vec3Ref(center), desc.param2);
    case BirthPoint::BuffListenTargetPos: {
      const auto buff = context.castParam.Buff();
      // The point is taken from the running buff, and only if that buff uses the effect target. In
      // other cases the field keeps its place in the spread.
      return buff && buff->targetType == BuffCastTargetType::UseEffectTarget ? buff->triggerTargetPos : spread;
    }
    case BirthPoint::DefinePos: return SlotPointOr(context, side, spread);
    case BirthPoint::TargetDefinePos:
      // The slot is looked up on the opposite side. Any side other than SideA is answered with
      // SideA.
      return SlotPointOr(context, side == BattleSide::SideA ? BattleSide::SideB : BattleSide::SideA, spread);
    default: return spread;
  }
}

}  // namespace

// A negative addBuff is the switch that makes the row's own level and time count. The two are
// replaced together, so a row that sets the switch has to fill in both.
FieldBuffTerms FieldBuffTerms::Of(const NewSpellEffectDesc& desc, FieldBuffTerms byDefault) {
  return desc.addBuff < 0 ? FieldBuffTerms{desc.addBuffLv, desc.addBuffTime} : byDefault;
}

LinePos SpellEffectMagicField::MapCenter(const BattleObj& battle) {
  const LinePos center = BattleLinePosSvc::GetMainlandLinePosCfg(battle).GetSideCenterPosClone();
  return BattleLinePosSvc::OffsetLinePosByCenterPos(center, battle.mainlandLineposDescId);
}

Fixed64Vector3 SpellEffectMagicField::DirectionTo(const BattleHero& caster, const BattleHero& target) {
  // The difference of a position with itself has no direction to normalise, so a caster aiming at
  // itself uses its facing.
  if (target.objId == caster.objId) return GameUtils::FacingToVec3(caster.facing);
  return (AIBody::Pos(target) - AIBody::Pos(caster)).Normalized();
}

// Does nothing when there is no field, no buff id or no row for the buff, so the result of a
// failed creation can be passed straight in. The buff is created at the level of the row that was
// found, which need not be the level asked for.
void SpellEffectMagicField::GiveFieldBuff(const EffectContext& context, Ptr<BattleHero> field, int32_t buffId,
                                          FieldBuffTerms terms) {
  if (!field || buffId < 1) return;
  const auto row = SpellBuffSvc::GetBuffDescDynamicLevel(buffId, terms.level);
  if (row) SpellSteps::CreateBuff(context, context.caster, *field, buffId, row->level, 1, terms.duration);
}

void SpellEffectMagicField::GetSummonPos(const EffectContext& context, BattleHero& target, Fixed64Vector3& centerPos,
                                         Fixed64Vector3& summonPos) {
  constexpr int32_t kDefaultDistance = 800;
  const BattleHero& caster = context.caster;
  const int32_t monsterId = context.desc.param1;

  // A negative distance counts from the target.
  int32_t distance = context.desc.param2;
  // The sign of the distance is read here, before it is dropped below. At -1500 the centre is the
  // target and the distance becomes 1500. At 0 the centre is the caster and the distance becomes
  // 800.
  centerPos = AIBody::Pos(distance < 0 ? target : caster);
  if (distance < 0) distance = -distance;
  if (distance == 0) distance = kDefaultDistance;
  const auto buffOwner = SpellSteps::BuffOwner(context.castParam);
  // This replaces the centre chosen by the sign. Without a running buff's owner the earlier centre
  // stands.
  if (monsterId == FieldMonster::AtBuffOwner && buffOwner) centerPos = AIBody::Pos(*buffOwner);

  // The direction has length 1 and the distance is in thousandths, so 1500 moves the point by 1.5.
  // The offset runs from caster to target, so with the target as centre the field lands beyond it.
  const Fixed64Vector3 offset = DirectionTo(caster, target) * distance / 1000;
  summonPos = monsterId == FieldMonster::Behind ? centerPos - offset : centerPos + offset;
  // This overrides the point worked out above but leaves centerPos as it is.
  if (monsterId == FieldMonster::AcrossTheMap) summonPos = {0, 0, AIBody::Pos(caster).z};

  if (IsOffTheGrid(context, summonPos)) {
    BATTLE_TRACE(context.battle, "SpellEffectMagicField.GetSummonPos summonPos invalid {0}, use caster pos {1}",
                 summonPos, centerPos);
    // The fallback is the centre, which can also be the target or the owner of the buff, depending
    // on the steps above.
    summonPos = centerPos;
  }
}

// Creates the whole series of fields. target may be null, and then a field that should move to it
// stays in place and a buff that it should give comes from the caster.
void SpellEffectMagicField::SummonSomeMagicFieldInInitPos(const EffectContext& context,
                                                          const Fixed64Vector3& summonInitPos,
                                                          const Fixed64Vector3& centerPos, Ptr<BattleHero> target) {
  constexpr int32_t kFanStep = 30;
  const NewSpellEffectDesc& desc = context.desc;
  BattleHero& caster = context.caster;
  // param2 serves as the radius for circling here and as the distance in GetSummonPos, so changing
  // it in a row affects both.
  MagicFieldOrder order{.monsterId = desc.param1,
                        .centerPos = centerPos,
                        .target = target,
                        .moveType = Move{desc.param3},
                        .survieTime = desc.param4,
                        .moveRoundRadius = desc.param2};

  const int32_t buffId = desc.param5;
  // Unless the row sets its own terms, the buff has the level of the spell and does not run out.
  const auto terms = FieldBuffTerms::Of(desc, {context.castParam.SpellLevel(), BattleBuff::Endless});
  const auto buffRow = buffId >= 1 ? SpellBuffSvc::GetBuffDescDynamicLevel(buffId, terms.level) : nullptr;
  // A missing buff row is logged but does not stop the series. The fields are created without the
  // buff.
  if (buffId >= 1 && !buffRow) {
    BattleLogExtension::Error(context.battle, "SpellEffectMagicField.SummonSomeMagicFieldInInitPos no buff info {0}",
                              buffId);
  }

  const int32_t count = std::max(desc.param6, 1);
  const bool fullCircle = order.moveType == Move::MoveRoundOwner || order.moveType == Move::CommonMoveRoundOwner ||
                          order.monsterId == FieldMonster::FullCircle;
  // A full circle is shared out evenly, so 4 fields stand 90 degrees apart. Otherwise they form a
  // fan with 30 degrees between neighbours.
  const int32_t step = fullCircle && count >= 2 ? Div(360, count) : kFanStep;
  // The first field is turned by this angle and the later ones step back from it, which centres
  // the series on the starting point. Three fields in a fan stand at 30, 0 and -30 degrees, and
  // four at 45, 15, -15 and -45.
  const int32_t startAngle = step * (count / 2) - (count % 2 == 0 ? step / 2 : 0);

  Fixed64Vector3 spread = GameUtils::RotateAboutPoint2DDegrees(summonInitPos, centerPos, startAngle);
  for (int32_t i = 0; i < count; ++i) {
    // A fan point off the map is swapped for the starting point. spread itself is not changed, so
    // the next field is still turned from the right angle. Circles are exempt and keep their
    // shape.
    const bool outside = !fullCircle && caster.MapActor->IsInMap() && !AIBody::IsOnMap(context.battle, spread);
    const auto birthPoint = BirthPointOf(context, outside ? summonInitPos : spread, centerPos, i);
    // Skipping the turn of spread does no harm here. No point comes back only from GroupPoint, and
    // a row that uses it takes none of its places from spread.
    if (!birthPoint) continue;

    order.summonPos = *birthPoint;
    order.summonNumIndex = i;
    const auto field = DoSummonMagicField(context.battle, caster, context.castParam, order);
    // The turn comes before the check of the field, so a field that could not be created leaves a
    // gap and the others keep their angles.
    spread = GameUtils::RotateAboutPoint2DDegrees(spread, centerPos, -step);
    if (!field || !buffRow) continue;

    const auto named = NamedBuffCaster(context, *field, target);
    SpellSteps::CreateBuff(context, named ? *named : caster, *field, buffId, buffRow->level, 1, terms.duration);
  }
}

void SpellEffectMagicField::DoEffect(const EffectContext& context, BattleHero& target) const {
  Fixed64Vector3 center;
  Fixed64Vector3 point;
  GetSummonPos(context, target, center, point);
  SummonSomeMagicFieldInInitPos(context, point, center, &target);
}

// Cast on a position, the effect has no target. The caster is the centre around which the fields
// are spread, and it is also the place used when the point is off the grid. param2 does not move
// the point here, and the rules for special monsters in GetSummonPos do not apply.
void SpellEffectMagicField::DoEffect(const EffectContext& context, int32_t posX, int32_t posZ) const {
  const Fixed64Vector3 center = AIBody::Pos(context.caster);
  Fixed64Vector3 point = GameUtils::IntFloatToFixedPos(posX, posZ);
  if (IsOffTheGrid(context, point)) {
    BATTLE_TRACE(context.battle, "SpellEffectMagicField.DoEffect summonPos invalid {0}, use caster pos {1}", point,
                 center);
    point = center;
  }
  SummonSomeMagicFieldInInitPos(context, point, center, nullptr);
}
BRASK_EFFECT(SpellEffectMagicField);

}  // namespace Brask
