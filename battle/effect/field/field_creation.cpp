// Creating one magic field, and setting up what its behaviour reads in every frame.
#include "battle/ai/body.h"
#include "battle/ai/select/target_select.h"
#include "battle/ai/state/ai_data.h"
#include "battle/ai/state/ai_enums.h"
#include "battle/effect/field/field_monsters.h"
#include "battle/effect/field/magic_field.h"
#include "battle/effect/spell_steps.h"
#include "battle/effect/summon/summon_steps.h"
#include "battle/hero/rules/hero_casting.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/host/battle_log.h"
#include "battle/host/rules/magic_field_svc.h"
#include "battle/host/state/battle_const.h"
#include "battle/spell/state/cast_param.h"
#include "battle/world/map/ai_map_actor.h"
#include "config/battle/mainland_pos_group_desc.h"
#include "config/battle/monster_base_desc.h"
#include "core/math/fixed64_vector3.h"
#include "core/math/game_utils.h"
#include "core/math/int_position.h"
#include "core/math/vec3_ref.h"

namespace Brask {
namespace {

using Move = MagicFieldMoveType;

// The rules are tried in order, with those of special monsters before those of the movement type.
// Directions are measured from the point where the field will appear, so order.summonPos has to be
// set before this is called.
int32_t InitialFacing(const BattleHero& caster, const SpellCastParam& cast, const MagicFieldOrder& order) {
  const auto toward = [&](const Fixed64Vector3& point) {
    return GameUtils::Vec3ToFacing(point - order.summonPos).AsInt();
  };
  // 90 is the facing along +x.
  if (order.monsterId == FieldMonster::AcrossTheMap) return 90;
  if (order.monsterId == FieldMonster::FacesOwnersTarget) {
    const auto owner = SpellSteps::BuffOwner(cast);
    // An owner without a target in view does not end the search. The movement type below then
    // decides, and after it the default facing.
    if (owner && owner->aiData._targetInView) return toward(AIBody::Pos(*owner->aiData._targetInView));
  }
  if (order.moveType == Move::MoveToCenterPos) return toward(order.centerPos);
  if (order.moveType == Move::MoveToTarget && order.target) return toward(AIBody::Pos(*order.target));
  return SummonSteps::DefaultFacing(caster);
}

// These two give the movement type that the field is left with.

Move AimAtTarget(BattleHero& field, const MagicFieldOrder& order) {
  // Sets both the AI target and a point to move to, which is where the target stands at creation.
  // Without a target the field stays in the battle but gets the type None, so a missing target
  // costs the movement and not the field.
  if (!order.target) {
    BattleLogExtension::Error(field.Battle,
                              "SpellEffectMagicField.DoSummonMagicField monster descId {0} no target to move to",
                              order.monsterId);
    return Move::None;
  }
  AIHeroBehavior::SetAITarget(field, order.target);
  field.aiData._targetMovePos = Vec3Ref(AIBody::Pos(*order.target));
  return Move::MoveToTarget;
}

// The points belong to the monster and to the side the caster started on. Monster 10035, for
// example, uses group 1003501. A missing group leaves the field without movement.
Move AimAtGroupPoint(BattleHero& field, const BattleHero& caster, const MagicFieldOrder& order) {
  const int32_t groupId = FieldMonster::PosGroupId(order.monsterId);
  const auto group = MainlandPosGroupDescMgr::Instance().GetConfig(groupId, caster.initSide);
  if (!group) {
    BattleLogExtension::Error(
        field.Battle,
        "SpellEffectMagicField.DoSummonMagicField invalid monster descId {0} groupPosId {1} no config desc",
        order.monsterId, groupId);
    return Move::None;
  }
  int32_t index = order.summonNumIndex;
  if (index >= Count(group->posX)) {
    BattleLogExtension::Error(
        field.Battle,
        "SpellEffectMagicField.DoSummonMagicField invalid monster descId {0}  summonNumIndex {1} too large",
        order.monsterId, index);
    // An index past the end falls back to the first point, so with 3 points a fourth field heads
    // for the same place as the first. GroupPoint in magic_field.cpp gives up in that case
    // instead.
    index = 0;
  }
  // posX and posZ are read with the same index, so the two lists of a group have to match in
  // length.
  field.aiData._targetMovePos = Vec3Ref(GameUtils::IntFloatToFixedPos(At(group->posX, index), At(group->posZ, index)));
  return Move::MoveToTarget;
}

void SetUpMovement(BattleHero& field, const BattleHero& caster, const MagicFieldOrder& order) {
  BattleHeroAIData& ai = field.aiData;
  // The ordered type is the starting value. Branches that cannot carry it out, or have nothing
  // left to do in later frames, replace it.
  ai._magicFieldMoveType = order.moveType;
  switch (order.moveType) {
    case Move::MoveToTarget: ai._magicFieldMoveType = AimAtTarget(field, order); break;
    case Move::MoveToPosGroup: ai._magicFieldMoveType = AimAtGroupPoint(field, caster, order); break;
    case Move::MoveRoundOwner:
    case Move::CommonMoveRoundOwner:
      ai._moveRoundRadius = order.moveRoundRadius;
      // This is the direction from the caster to the field, the angle at which the circling
      // begins. It needs the field's place on the map, so the field must have been created by
      // then.
      ai._moveDirType =
          GameUtils::Vec2ToFacing((field.MapActor->WorldPos2() - caster.MapActor->WorldPos2()).Normalized()).AsInt();
      break;
    case Move::NoMoveSetAiTarget:
      // The target is set for the field's AI to use, while the type becomes None so that the field
      // does not travel.
      AIHeroBehavior::SetAITarget(field, order.target);
      ai._magicFieldMoveType = Move::None;
      break;
    case Move::MoveToCenterPos:
      // order.target is null when the effect was cast on a position. The movement itself goes by
      // centerPos and does not need it.
      AIHeroBehavior::SetAITarget(field, order.target);
      ai._targetMovePos = Vec3Ref(order.centerPos);
      break;
    case Move::MoveRoundPos:
      ai._moveRoundRadius = order.moveRoundRadius;
      ai._targetMovePos = Vec3Ref(order.centerPos);
      break;
    // These two types matter for where a field appears, which is settled before it is created. No
    // movement is left to do afterwards.
    case Move::InitPosGroup:
    case Move::InitMapCenterPos: ai._magicFieldMoveType = Move::None; break;
    default: break;
  }
}

}  // namespace

// Creates the field in a fixed order: look up the monster, create it, run its passives, then write
// the values of the order. Returns null when the monster is not configured or cannot be created,
// after logging which of the two it was, so callers have to check the result.
Ptr<BattleHero> SpellEffectMagicField::DoSummonMagicField(BattleObj& battle, BattleHero& caster,
                                                          const SpellCastParam& castParam,
                                                          const MagicFieldOrder& order) {
  const auto monster = MonsterBaseDescMgr::Instance().GetConfig(order.monsterId);
  if (!monster) {
    BattleLogExtension::Error(battle, "SpellEffectMagicField.DoSummonMagicField invalid monster descId {0}",
                              order.monsterId);
    return nullptr;
  }
  const Vector3IntFloat place = GameUtils::FixedToIntFloat(order.summonPos);
  const auto field =
      BattleMagicFieldSvc::CreateMonster(battle, caster, *monster, CommDefine::MagicFeatureId, CommDefine::MagicPropId,
                                         place.x, place.z, InitialFacing(caster, castParam, order));
  if (!field) {
    BattleLogExtension::Error(
        battle, "SpellEffectMagicField.DoSummonMagicField CreateMonster monster descId {0} failed, spell {1}",
        order.monsterId, castParam.SpellId());
    return nullptr;
  }

  // The passives run first, so what follows overwrites whatever they change of it.
  BattleHeroSvc::HeroCastPassiveSpell(battle, *field);
  field->creator = &caster;
  // How long the field lives comes from the order, while the rules for its destruction below come
  // from the monster's row.
  field->survieTime = order.survieTime;
  field->aiData._destoryOnOwnerDie = monster->destroyOnOwnerDie;
  // Movement is set up on the finished field, since it writes to the field's aiData and reads its
  // place on the map.
  SetUpMovement(*field, caster, order);
  field->aiData._magicFieldDestroyEvent = MagicFieldDestroyEvent{monster->magicFieldDestroyEvent};
  field->aiData._magicFieldDestroyEventParam1 = monster->destroyEventParam1;
  return field;
}

}  // namespace Brask
